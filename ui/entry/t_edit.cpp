#include "ui/entry/t_edit.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "ui/access/field_accessibles.h"
#include "ui/entry/change_nesting.h"
#include "ui/entry/focus_rules.h"
#include "ui/entry/key_input.h"
#include "ui/entry/money_text.h"

const QString TEdit::kUnreadableToolTip =
    QStringLiteral("Текст в поле не читается как сумма и считается равным 0");

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    a11y::InstallTextAccessibility();
    // Text reaches an amount field by typing or by its paste commands, never by a
    // drop from elsewhere, which would slip past the key filter unnoticed.
    setAcceptDrops(false);
    // QLineEdit compares before it replaces, so an equal write raises nothing.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A new text written while the field is away drops its kept selection, as
        // a write drops a live one: a copy command then finds nothing selected.
        if (!hasFocus()) keptStart_ = -1;
        UpdateUnreadableMark();
        const entry::ChangeNesting nesting;
        emit Change();
    });
}

void TEdit::ClearRaisingChange() {
    if (text().isEmpty()) {
        const entry::ChangeNesting nesting;
        emit Change();
    } else {
        setText(QString());
    }
}

bool TEdit::IsMarkedUnreadable() const {
    return unreadableMark_ != nullptr && unreadableMark_->isVisible();
}

void TEdit::UpdateUnreadableMark() {
    // An empty field is simply not filled in yet; anything else must read.
    const bool unreadable = !text().isEmpty() && !ReadsAsAmount(text());
    if (unreadable == IsMarkedUnreadable()) return;
    if (unreadableMark_ == nullptr) {
        unreadableMark_ =
            addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
        unreadableMark_->setObjectName(QStringLiteral("UnreadableAmountMark"));
        unreadableMark_->setToolTip(kUnreadableToolTip);
    }
    unreadableMark_->setVisible(unreadable);
    ExplainMarks();
}

bool TEdit::IsMarkedWithNotice() const {
    return noticeMark_ != nullptr && noticeMark_->isVisible();
}

void TEdit::SetNotice(const QString& note) {
    if (note == notice_) return;
    notice_ = note;
    if (noticeMark_ == nullptr) {
        noticeMark_ =
            addAction(style()->standardIcon(QStyle::SP_MessageBoxInformation), QLineEdit::TrailingPosition);
        noticeMark_->setObjectName(QStringLiteral("NoticeMark"));
    }
    noticeMark_->setToolTip(note);
    noticeMark_->setVisible(!note.isEmpty());
    ExplainMarks();
}

void TEdit::ExplainMarks() {
    // An unreadable text is the graver matter: its word stands first.
    const QString why = IsMarkedUnreadable() ? kUnreadableToolTip : notice_;
    if (!why.isEmpty()) {
        if (!explained_) ownToolTip_ = toolTip();
        explained_ = true;
        setToolTip(why);
    } else if (explained_) {
        explained_ = false;
        setToolTip(ownToolTip_);
    }
    if (!notice_.isEmpty()) {
        if (!described_) ownDescription_ = accessibleDescription();
        described_ = true;
        setAccessibleDescription(notice_);
    } else if (described_) {
        described_ = false;
        setAccessibleDescription(ownDescription_);
    }
}

QString TEdit::keptSelectedText() const {
    if (hasFocus() || keptStart_ < 0) return selectedText();
    return text().mid(keptStart_, keptLength_);
}

void TEdit::SelectAllKept() {
    selectAll();
    if (!hasFocus()) {
        keptStart_ = 0;
        keptLength_ = static_cast<int>(text().size());
    }
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    entry::DeliverKeyPress(
        event, [this](char16_t& key) { emit KeyPress(key); },
        [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); });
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
