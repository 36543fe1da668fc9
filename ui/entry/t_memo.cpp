#include "ui/entry/t_memo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "tariff/money.h"
#include "ui/access/field_accessibles.h"
#include "ui/entry/focus_rules.h"
#include "ui/entry/key_input.h"
#include "ui/entry/line_breaks.h"
#include "ui/entry/list_frame.h"
#include "ui/entry/paste_normalisation.h"

namespace {

// Edits that go unread beyond this many are not worth journaling one by one: the
// reader rereads the whole list instead.
constexpr std::size_t kMaxJournal = 4096;

// A pasted line keeps at most as many characters as Qt's line edits hold. No amount
// comes near it, while laying out a wrapped line costs the square of its length: ten
// megabytes of digits in one line would freeze the window for hours.
constexpr qsizetype kMaxPastedLine = 32767;

QString WithinLineLength(const QString& text) {
    QString kept;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        if (start > 0) kept += u'\n';
        kept += QStringView(text).mid(start, std::min(end - start, kMaxPastedLine));
        start = end + 1;
    }
    return kept;
}

} // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    a11y::InstallTextAccessibility();
    entry::SetUpListFrame(*this);
    setTabChangesFocus(true);
    textLines_ = document()->blockCount();
    connect(document(), &QTextDocument::contentsChange, this, &TMemo::OnContentsChange);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!clearing_) emit Change();
    });
}

void TMemo::ClearSilently() {
    clearing_ = true;
    clear();
    clearing_ = false;
}

QString TMemo::toPlainText() const {
    // Read line by line: the document's own plain text turns a no-break space into a
    // blank, which would make a line read as an amount where the list sees none.
    return TextLines(0, TextLineCount()).join(u'\n');
}

QStringList TMemo::Lines() const {
    return TextLines(0, LineCount());
}

qsizetype TMemo::LineCount() const {
    const QTextDocument* doc = document();
    const qsizetype blocks = doc->blockCount();
    // A final empty line is where the next line would start, not a line yet.
    return doc->lastBlock().length() == 1 ? blocks - 1 : blocks;
}

qsizetype TMemo::TextLineCount() const {
    return document()->blockCount();
}

QStringList TMemo::TextLines(qsizetype first, qsizetype count) const {
    QStringList texts;
    texts.reserve(count);
    QTextBlock block = document()->findBlockByNumber(static_cast<int>(first));
    for (qsizetype i = 0; i < count && block.isValid(); ++i, block = block.next()) texts.append(block.text());
    return texts;
}

std::optional<TMemo::LinePlace> TMemo::PlaceOfLine(qsizetype line) const {
    const QTextBlock block = document()->findBlockByNumber(static_cast<int>(line));
    if (!block.isValid() || line < 0) return std::nullopt;
    // Where the paint event draws the block: its geometry from the top line on, moved
    // by the scroll; laying it out on the way if it was not yet.
    const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0)
        return LinePlace{box.top(), box.height(), box.top(), box.left()};
    const QTextLine first = layout->lineAt(0);
    const QPointF at = box.topLeft() + layout->position() + first.position();
    return LinePlace{at.y(), first.height(), at.y() + first.ascent(), at.x()};
}

qsizetype TMemo::FirstVisibleLine() const {
    return firstVisibleBlock().blockNumber();
}

std::vector<TMemo::Splice> TMemo::TakeSplices(bool* complete) {
    *complete = journalComplete_;
    journalComplete_ = true;
    std::vector<Splice> taken;
    taken.swap(splices_);
    return taken;
}

void TMemo::OnContentsChange(int position, int /*charsRemoved*/, int charsAdded) {
    // The edit replaced the lines that its old text touched with the lines that its
    // new text touches; lines before and after it are the same, only renumbered.
    const QTextDocument* doc = document();
    QTextBlock firstBlock = doc->findBlock(position);
    if (!firstBlock.isValid()) firstBlock = doc->lastBlock();
    QTextBlock lastBlock = doc->findBlock(position + charsAdded);
    if (!lastBlock.isValid()) lastBlock = doc->lastBlock();
    const qsizetype count = doc->blockCount();
    Splice splice;
    splice.first = firstBlock.blockNumber();
    splice.inserted = lastBlock.blockNumber() - splice.first + 1;
    splice.removed = splice.inserted - (count - textLines_);
    const bool plausible = splice.removed >= 0 && splice.first + splice.removed <= textLines_;
    textLines_ = count;
    if (!journalComplete_) return;
    if (!plausible || splices_.size() >= kMaxJournal) {
        splices_.clear();
        journalComplete_ = false;
        return;
    }
    splices_.push_back(splice);
}

bool TMemo::event(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        entry::PaintListFrame(*this);
        return true;
    }
    return QPlainTextEdit::event(event);
}

void TMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Lines of the new size change how many fit, which Qt's edit would count again
        // only at its next resize: the scroll bar (and the result list's, which takes
        // it) would page by the old count until then.
        QResizeEvent same(viewport()->size(), viewport()->size());
        QPlainTextEdit::resizeEvent(&same);
    }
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
    cursor.insertText(
        WithinLineLength(entry::WithPlainLineBreaks(entry::NormalisePastedText(text, separator))));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
