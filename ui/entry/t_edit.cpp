#include "ui/entry/t_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/entry/key_input.h"
#include "ui/entry/focus_rules.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // QLineEdit compares before it replaces, so an equal write raises nothing.
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

void TEdit::Clear() {
    if (text().isEmpty())
        emit Change();
    else
        setText(QString());
}

QString TEdit::keptSelectedText() const {
    if (hasFocus() || keptStart_ < 0) return selectedText();
    return text().mid(keptStart_, keptLength_);
}

void TEdit::SelectAll() {
    selectAll();
    if (!hasFocus()) {
        keptStart_ = 0;
        keptLength_ = static_cast<int>(text().size());
    }
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<entry::TypedChar> typed = entry::TranslateKey(*event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    char16_t key = typed->key;
    {
        const entry::KeysDownScope scope(typed->down);
        emit KeyPress(key);
    }
    if (key == 0) {
        event->accept();
        return;
    }
    if (key == typed->key) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A handler put another character in place of the typed one.
    QKeyEvent replaced(event->type(), 0, Qt::NoModifier, QString(QChar(key)));
    QLineEdit::keyPressEvent(&replaced);
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) emit Click();
}

void TEdit::focusInEvent(QFocusEvent* event) {
    keptStart_ = -1;
    keptLength_ = 0;
    QLineEdit::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    // Qt drops the selection when the focus leaves; the field keeps it (hidden) so
    // that a menu command can still copy what was selected.
    keptStart_ = hasSelectedText() ? static_cast<int>(selectionStart()) : -1;
    keptLength_ = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    QLineEdit::focusOutEvent(event);
    if (entry::IsExitWithinWindow(event->reason())) emit Exit();
}
