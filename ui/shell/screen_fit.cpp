#include "ui/shell/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kScrollAreaName = QStringLiteral("WindowScrollArea");

QScrollArea* ContentScrollArea(QMainWindow* window) {
    auto* area = qobject_cast<QScrollArea*>(window->centralWidget());
    return area != nullptr && area->objectName() == kScrollAreaName ? area : nullptr;
}

// The height a bar of the window takes in its layout.
int BarHeight(const QWidget* bar) {
    if (bar == nullptr || bar->isHidden()) return 0;
    return std::clamp(bar->sizeHint().height(), bar->minimumHeight(), bar->maximumHeight());
}

// Moves a shown window's frame back onto the free area where its new size took it off.
void KeepFrameOn(QWidget* window, const QRect& available, const QSize& frameSize) {
    const QPoint at = window->frameGeometry().topLeft();
    // The top-left corner wins, with the title bar and its buttons, where both cannot stay.
    const int x = std::max(available.left(), std::min(at.x(), available.right() + 1 - frameSize.width()));
    const int y = std::max(available.top(), std::min(at.y(), available.bottom() + 1 - frameSize.height()));
    if (QPoint(x, y) != at) window->move(x, y);
}

// Refits the window when what it is fitted to changes.
class ScreenFitter : public QObject {
public:
    explicit ScreenFitter(QMainWindow* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        // Whatever brings a control the focus (Tab, a shortcut, a click half out of view), the
        // content scrolls it into view, so the keyboard never works somewhere unseen.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!WindowAlive()) return;
            QScrollArea* area = ContentScrollArea(window_);
            QWidget* content = area != nullptr ? area->widget() : nullptr;
            if (now == nullptr || content == nullptr || !content->isAncestorOf(now)) return;
            // The whole control where the view has room for it, not just its caret (which is all
            // that QScrollArea::ensureWidgetVisible shows of a list).
            const QRect whole(now->mapTo(content, QPoint(0, 0)), now->size());
            area->ensureVisible(whole.center().x(), whole.center().y(), whole.width() / 2 + 1,
                                whole.height() / 2 + 1);
        });
    }

    // While the window is being destroyed (its QWidget part closes it and moves the focus)
    // it is a main window no more, and its main-window parts are gone.
    bool WindowAlive() const { return qobject_cast<const QMainWindow*>(static_cast<const QObject*>(window_)) != nullptr; }

    void Fit() {
        if (!WindowAlive()) return;
        QScreen* screen = window_->screen();
        if (screen == nullptr) return;
        if (screen != watched_) {
            if (watched_ != nullptr) disconnect(watched_, nullptr, this, nullptr);
            watched_ = screen;
            connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFitter::Fit);
        }
        const QWindow* handle = window_->windowHandle();
        margins_ = handle != nullptr ? handle->frameMargins() : QMargins();
        FitWindowToArea(window_, screen->availableGeometry(), margins_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || !WindowAlive()) return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!followsScreens_ && window_->windowHandle() != nullptr) {
                followsScreens_ = true;
                connect(window_->windowHandle(), &QWindow::screenChanged, this, &ScreenFitter::Fit);
            }
            Fit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // The window manager frames a window only once it is shown (X11): then the frame
            // takes room of its own, which the content must give up.
            if (window_->isVisible() && window_->windowHandle() != nullptr &&
                window_->windowHandle()->frameMargins() != margins_)
                Fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QMainWindow* window_;
    QPointer<QScreen> watched_;
    QMargins margins_;
    bool followsScreens_ = false;
};

} // namespace

QSize FittedClientSize(const QSize& natural, const QRect& available, const QMargins& frame,
                       int scrollBarExtent) {
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    bool scrollsDown = natural.height() > room.height();
    bool scrollsAcross = natural.width() > room.width();
    if (!scrollsDown && !scrollsAcross) return natural;
    QSize size = natural;
    // A bar takes its breadth from the content's view; the window grows by it where it can, so
    // that the content need not scroll the other way too.
    if (scrollsDown) size.rwidth() += scrollBarExtent;
    if (scrollsAcross) size.rheight() += scrollBarExtent;
    if (!scrollsAcross && size.width() > room.width()) {
        scrollsAcross = true;
        size.rheight() += scrollBarExtent;
    }
    if (!scrollsDown && size.height() > room.height()) size.rwidth() += scrollBarExtent;
    // Too small a screen to show anything at all still leaves a window to move and close.
    constexpr int kLeast = 120;
    return {std::max(kLeast, std::min(size.width(), room.width())),
            std::max(kLeast, std::min(size.height(), room.height()))};
}

void FitWindowToArea(QMainWindow* window, const QRect& available, const QMargins& frame) {
    QScrollArea* area = ContentScrollArea(window);
    QWidget* content = area != nullptr ? area->widget() : window->centralWidget();
    if (content == nullptr) return;
    const QSize natural(content->width(), BarHeight(window->menuWidget()) + content->height() +
                                              BarHeight(window->findChild<QStatusBar*>()));
    const int extent = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    const QSize size = FittedClientSize(natural, available, frame, extent);
    const bool fits = size == natural;

    if (fits != (area == nullptr)) {
        // Taking the content out of the window moves the focus out of it; it is put back.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        const bool focusInside = focus != nullptr && content->isAncestorOf(focus);
        // Under a style sheet a widget moved to another parent takes the application's font, not
        // the new parent's; each control keeps the one it had (the window's, from the form).
        std::vector<std::pair<QPointer<QWidget>, QFont>> fonts{{content, content->font()}};
        for (QWidget* w : content->findChildren<QWidget*>()) fonts.emplace_back(w, w->font());
        if (fits) {
            window->setCentralWidget(area->takeWidget()); // the area goes
        } else {
            window->takeCentralWidget();
            area = new QScrollArea(window);
            area->setObjectName(kScrollAreaName);
            // Nothing of its own to see or to stop at: a frame would take room, and the Tab key
            // goes from control to control as before, the area scrolling each into view.
            area->setFrameShape(QFrame::NoFrame);
            area->setFocusPolicy(Qt::NoFocus);
            area->setWidget(content);
            window->setCentralWidget(area);
        }
        for (const auto& [w, font] : fonts)
            if (w != nullptr && w->font() != font) w->setFont(font);
        content->show();
        if (focusInside && focus != nullptr) focus->setFocus(Qt::OtherFocusReason);
    }

    window->setFixedSize(size);
    if (window->isVisible()) KeepFrameOn(window, available, size.grownBy(frame));
}

void KeepWindowFittingItsScreen(QMainWindow* window) {
    auto* fitter = new ScreenFitter(window);
    fitter->Fit();
}
