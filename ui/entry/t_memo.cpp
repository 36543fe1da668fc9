#include "ui/entry/t_memo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "tariff/money.h"
#include "ui/entry/focus_rules.h"
#include "ui/entry/key_input.h"
#include "ui/entry/paste_normalisation.h"

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!clearing_) emit Change();
    });
}

void TMemo::Clear() {
    clearing_ = true;
    clear();
    clearing_ = false;
}

QStringList TMemo::Lines() const {
    QString text = toPlainText();
    if (text.isEmpty()) return {};
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
}

int TMemo::LineCount() const {
    const QString text = toPlainText();
    if (text.isEmpty()) return 0;
    const auto breaks = static_cast<int>(text.count(u'\n'));
    return text.endsWith(u'\n') ? breaks : breaks + 1;
}

void TMemo::Paste() {
    paste();
}

void TMemo::SetLines(const QStringList& lines) {
    const QStringList current = Lines();
    if (current == lines) return;
    if (lines.isEmpty()) {
        setPlainText(QString());
        return;
    }
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    const auto common = std::min(current.size(), lines.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (current[i] == lines[i]) continue;
        const QTextBlock block = doc->findBlockByNumber(static_cast<int>(i));
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(lines[i]);
    }
    if (lines.size() > current.size()) {
        // A final line break already opens the first new line.
        const bool openLine = toPlainText().endsWith(u'\n');
        cursor.movePosition(QTextCursor::End);
        QString tail;
        for (qsizetype i = current.size(); i < lines.size(); ++i) {
            if (i > 0 && !(i == current.size() && openLine)) tail += u'\n';
            tail += lines[i];
        }
        cursor.insertText(tail);
    } else if (lines.size() < current.size()) {
        const QTextBlock lastKept = doc->findBlockByNumber(static_cast<int>(lines.size() - 1));
        cursor.setPosition(lastKept.position() + lastKept.length() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    entry::DeliverKeyPress(
        event, [this](char16_t& key) { emit KeyPress(key); },
        [this](QKeyEvent* e) { QPlainTextEdit::keyPressEvent(e); });
}

void TMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (entry::IsExitWithinWindow(event->reason())) emit Exit();
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    Paste_Normalisation(source);
}

void TMemo::Paste_Normalisation(const QMimeData* source) {
    // The normalised text goes straight in: the clipboard stays as the user left it.
    if (isReadOnly() || source == nullptr || !source->hasText()) return;
    const QString text = source->text();
    if (text.isEmpty()) return;
    const QChar separator(tariff::DecimalSeparator());
    // One edit step, so the list changes (and recomputes) once even when the paste
    // replaces a selection.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(entry::NormalisePastedText(text, separator));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
