#include "ui/access/text_accessible.h"

#include <QWidget>
#include <algorithm>

#include "ui/access/text_units.h"

namespace a11y {

TextAccessible::TextAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

void* TextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TextAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) return PlainText();
    return QAccessibleWidget::text(kind);
}

void TextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const auto [start, end] = Selected();
    if (selectionIndex != 0 || start == end) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = std::min(start, end);
    *endOffset = std::max(start, end);
}

int TextAccessible::selectionCount() const {
    const auto [start, end] = Selected();
    return start == end ? 0 : 1;
}

void TextAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) Select(Caret(), Caret());
}

void TextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const int length = characterCount();
    Select(std::clamp(startOffset, 0, length), std::clamp(endOffset, 0, length));
}

int TextAccessible::cursorPosition() const {
    return Caret();
}

void TextAccessible::setCursorPosition(int position) {
    const int at = std::clamp(position, 0, characterCount());
    Select(at, at);
}

QString TextAccessible::text(int startOffset, int endOffset) const {
    const QString all = PlainText();
    const int length = static_cast<int>(all.size());
    // -1 as the end stands for the end of the text, as AT-SPI asks for it.
    if (endOffset < 0 || endOffset > length) endOffset = length;
    startOffset = std::clamp(startOffset, 0, length);
    return startOffset < endOffset ? all.mid(startOffset, endOffset - startOffset) : QString();
}

QString TextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const QString all = PlainText();
    return TakePiece(all, PieceBefore(all, offset, boundaryType), startOffset, endOffset);
}

QString TextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    const QString all = PlainText();
    return TakePiece(all, PieceAfter(all, offset, boundaryType), startOffset, endOffset);
}

QString TextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    const QString all = PlainText();
    return TakePiece(all, PieceAt(all, offset, boundaryType), startOffset, endOffset);
}

int TextAccessible::characterCount() const {
    return static_cast<int>(PlainText().size());
}

QRect TextAccessible::characterRect(int offset) const {
    if (offset < 0 || offset > characterCount()) return {};
    const QRect local = LocalCharacterRect(offset);
    if (local.isEmpty()) return {};
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

int TextAccessible::offsetAtPoint(const QPoint& point) const {
    return LocalOffsetAt(widget()->mapFromGlobal(point));
}

void TextAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Selecting the piece brings it into view, as the controls scroll to their caret.
    setSelection(0, startIndex, endIndex);
}

QString TextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int length = characterCount();
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // One look for the whole text: the run is all of it, the end included.
    *startOffset = 0;
    *endOffset = length;
    return {};
}

} // namespace a11y
