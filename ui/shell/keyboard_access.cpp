#include "ui/shell/keyboard_access.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Escape in a menu opened from the bar closes the menu and, in Qt, leaves the bar
// lit with the focus on it: nothing shows where the keyboard is, and the next
// digit typed is lost on the bar. Here it goes back to the control the user was in.
class MenuEscape : public QObject {
public:
    MenuEscape(QMenuBar* bar, QObject* parent) : QObject(parent), bar_(bar) {
        // The control the user works in: the last one to take the focus that is not
        // the bar or a menu.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && now != bar_ && qobject_cast<QMenu*>(now) == nullptr &&
                now->window() == bar_->window())
                work_ = now;
        });
        work_ = bar->window()->focusWidget();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        auto* menu = static_cast<QMenu*>(watched);
        // A submenu's Escape goes back to its parent menu, which stays open.
        if (!bar_->actions().contains(menu->menuAction())) return QObject::eventFilter(watched, event);
        // The menu closes itself first; the keyboard goes back at once, inside this
        // very event. Left to a later turn of the event loop, keys already queued
        // behind the Escape (a fast typist, a busy machine) would land on the bar.
        static_cast<QObject*>(menu)->event(event);
        BackToWork();
        return true;
    }

private:
    void BackToWork() {
        if (bar_ == nullptr || QApplication::activePopupWidget() != nullptr) return;
        // The bar leaves its keyboard mode as on a second Escape, and the focus goes
        // back where the user was, as after a menu command.
        if (bar_->hasFocus()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(bar_, &escape);
        }
        if (work_ != nullptr && QApplication::focusWidget() != work_) work_->setFocus(Qt::MenuBarFocusReason);
    }

    QPointer<QMenuBar> bar_;
    QPointer<QWidget> work_;
};

} // namespace

void EnableMenuKeyboardAccess(QMainWindow* window) {
    const QString name = QStringLiteral("MenuKeyboardAccess");
    if (window->findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* escape = new MenuEscape(window->menuBar(), window);
    for (QAction* item : window->menuBar()->actions())
        if (item->menu() != nullptr) item->menu()->installEventFilter(escape);
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F10), window);
    shortcut->setObjectName(name);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        QMenuBar* bar = window->menuBar();
        // Opening the first menu leaves the user in the menus: the arrows walk
        // along the bar and Escape goes back to the field.
        for (QAction* menu : bar->actions())
            if (menu->isVisible() && menu->isEnabled() && menu->menu() != nullptr) {
                bar->setActiveAction(menu);
                return;
            }
    });
}

namespace {

// The page `step` pages on from the current one that can be shown, round the ends.
int NeighbourPage(const QTabWidget* pages, int step) {
    const int count = pages->count();
    int page = pages->currentIndex();
    for (int pass = 0; pass < count; ++pass) {
        page = ((page + step) % count + count) % count;
        if (pages->isTabEnabled(page) && pages->isTabVisible(page)) return page;
    }
    return pages->currentIndex();
}

// The control of `page` that Tab reaches first from `from`.
QWidget* FirstTabStop(QWidget* from, const QWidget* page) {
    for (QWidget* w = from->nextInFocusChain(); w != nullptr && w != from; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() &&
            w->isEnabled() && w->focusProxy() == nullptr)
            return w;
    return nullptr;
}

void SwitchPage(QTabWidget* pages, int step) {
    if (pages->count() < 2) return;
    const int target = NeighbourPage(pages, step);
    if (target == pages->currentIndex()) return;
    QTabBar* bar = pages->tabBar();
    QWidget* focus = pages->window()->focusWidget();
    const bool inPage = focus != nullptr && focus != bar && pages->isAncestorOf(focus);
    // The control is left first, for the tab, as a click on the tab leaves it.
    // Were the page switched with the focus still in it, the control would see its
    // exit only while the new page is being shown, and whatever its exit handler
    // writes would be copied across the tabs from the new page's fields.
    if (inPage || focus == nullptr) bar->setFocus(Qt::TabFocusReason);
    pages->setCurrentIndex(target);
    if (!inPage || pages->currentIndex() != target) return;
    if (QWidget* first = FirstTabStop(bar, pages->widget(target))) first->setFocus(Qt::TabFocusReason);
}

void AddPageKeys(QTabWidget* pages, const QString& name, const QList<QKeySequence>& keys, int step) {
    auto* shortcut = new QShortcut(pages);
    shortcut->setObjectName(name);
    shortcut->setKeys(keys);
    // Taken before the focused control sees the key, whatever control it is.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, pages, [pages, step] { SwitchPage(pages, step); });
}

} // namespace

void EnablePageSwitchKeys(QTabWidget* pages) {
    const QString next = QStringLiteral("NextPageKeys");
    if (pages->findChild<QShortcut*>(next, Qt::FindDirectChildrenOnly) != nullptr) return;
    AddPageKeys(pages, next,
                {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    // Shift+Tab arrives as Backtab, which Qt matches against Shift+Tab when nothing
    // else matches. No Backtab sequence beside it: X11 reports the keys as
    // Ctrl+Backtab too, and two matches would cancel out as ambiguous.
    AddPageKeys(pages, QStringLiteral("PreviousPageKeys"),
                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                -1);
}

namespace {

// Keeps a group's Tab stop on its checked button. Qt moves the stop to whichever
// button takes the focus; this moves it back as soon as the focus has left the
// group, and whenever the check or an enabled state changes while it is away.
class CheckedButtonTabStop : public QObject {
public:
    static constexpr const char* kName = "CheckedButtonTabStop";

    explicit CheckedButtonTabStop(QButtonGroup* group) : QObject(group), group_(group) {
        setObjectName(QString::fromLatin1(kName));
        for (QAbstractButton* button : group->buttons()) button->installEventFilter(this);
        connect(group, &QButtonGroup::buttonToggled, this, [this] { Update(); });
        Update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // At the focus-out the window already names the control that takes the focus.
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::EnabledChange) Update();
        return QObject::eventFilter(watched, event);
    }

private:
    void Update() {
        const QList<QAbstractButton*> buttons = group_->buttons();
        // While a button of the group has the focus Qt's rule stands: that button
        // is the only stop, so Tab and Shift+Tab from it leave the group. The window
        // remembers its focused control also while another application is active.
        for (const QAbstractButton* button : buttons)
            if (button->window()->focusWidget() == button) return;
        QAbstractButton* stop = group_->checkedButton();
        if (stop == nullptr || !stop->isEnabled()) {
            stop = nullptr;
            for (QAbstractButton* button : buttons)
                if (button->isEnabled()) {
                    stop = button;
                    break;
                }
        }
        for (QAbstractButton* button : buttons) {
            const int policy = button->focusPolicy();
            button->setFocusPolicy(static_cast<Qt::FocusPolicy>(button == stop ? policy | Qt::TabFocus
                                                                               : policy & ~Qt::TabFocus));
        }
    }

    QButtonGroup* group_;
};

} // namespace

void KeepTabStopOnCheckedButton(QButtonGroup* group) {
    const QString name = QString::fromLatin1(CheckedButtonTabStop::kName);
    if (group->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
    new CheckedButtonTabStop(group);
}
