#include "ui/shell/click_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

namespace {

// A label is static text to assistive technology and offers nothing to press.
// Ours opens a page or pastes a value, so it speaks as a link or a button and
// can be pressed from a screen reader, focusable or not.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(TClickLabel* label) : QAccessibleWidget(label) {}

    QAccessible::Role role() const override {
        // A caption reached by Tab leads somewhere; a picture does something here.
        return label()->icon().isNull() && label()->keyboardActivatable() ? QAccessible::Link
                                                                          : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override {
        QString result = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && result.isEmpty()) result = label()->text();
        return result;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) emit label()->Click();
    }

private:
    TClickLabel* label() const { return static_cast<TClickLabel*>(widget()); }
};

QAccessibleInterface* ClickLabelAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TClickLabel") && object->isWidgetType())
        return new ClickLabelAccessible(static_cast<TClickLabel*>(object));
    return nullptr;
}

} // namespace

TClickLabel::TClickLabel(QWidget* parent) : TClickLabel(QString(), parent) {}

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ClickLabelAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::NoFocus);
    // Link captions must not turn into selectable text: a click would start a
    // selection and steal the focus instead of opening the page.
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TClickLabel::setKeyboardActivatable(bool on) {
    keyboardActivatable_ = on;
    // Tab only: a mouse click still leaves the focus where the user was typing.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    FollowPalette();
}

void TClickLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !recolouring_) FollowPalette();
}

void TClickLabel::FollowPalette() {
    if (!keyboardActivatable_) return;
    QPalette own = palette();
    // The caption's colour is set on the label itself, so the application's palette, which the
    // desktop's theme gives, tells light from dark: light text on a dark window is a dark palette.
    const QPalette around = QApplication::palette(this);
    const bool dark =
        around.color(QPalette::WindowText).lightness() > around.color(QPalette::Window).lightness();
    // A colour the form or the code gives is the link's own, whatever the palette now.
    const QColor current = own.color(QPalette::Active, QPalette::WindowText);
    if (!onDarkPalette_ || current != linkColour_) lightColour_ = current;
    const QColor wanted = dark ? own.color(QPalette::Active, QPalette::Link) : lightColour_;
    onDarkPalette_ = dark;
    linkColour_ = wanted;
    bool changed = false;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (own.color(group, QPalette::WindowText) == wanted) continue;
        own.setColor(group, QPalette::WindowText, wanted);
        changed = true;
    }
    if (!changed) return;
    recolouring_ = true;
    setPalette(own);
    recolouring_ = false;
}

void TClickLabel::setIcon(const QIcon& icon) {
    icon_ = icon;
    update();
}

void TClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit Click();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
    const bool press =
        event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (keyboardActivatable_ && press && !event->isAutoRepeat()) {
        event->accept();
        emit Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TClickLabel::paintEvent(QPaintEvent* event) {
    if (icon_.isNull()) {
        QLabel::paintEvent(event);
    } else {
        // The picture is rendered afresh for the pixels it lands on: on a scaled
        // screen, or in a grab at a higher density, a ready-made small pixmap would be
        // stretched and blurred. The painter's own scale says how dense the target is.
        QPainter painter(this);
        const QSize size = pixmap().isNull() ? QSize(16, 16) : pixmap().deviceIndependentSize().toSize();
        const QRect box = QStyle::alignedRect(layoutDirection(), alignment(), size, contentsRect());
        const qreal ratio = std::max(devicePixelRatioF(), std::abs(painter.deviceTransform().m11()));
        painter.drawPixmap(box, icon_.pixmap(size, ratio, isEnabled() ? QIcon::Normal : QIcon::Disabled));
    }
    if (hasFocus()) {
        // Without a mark of its own a focused label looks like any other.
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
