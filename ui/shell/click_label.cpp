#include "ui/shell/click_label.h"

#include <QMouseEvent>

TClickLabel::TClickLabel(QWidget* parent) : TClickLabel(QString(), parent) {}

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFocusPolicy(Qt::NoFocus);
    // Link captions must not turn into selectable text: a click would start a
    // selection and steal the focus instead of opening the page.
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit Click();
        return;
    }
    QLabel::mousePressEvent(event);
}
