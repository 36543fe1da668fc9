#pragma once
// The pieces of a field's text a screen reader walks by: characters, words,
// sentences, lines and the whole text.
//
// Every kind of piece cuts the text into pieces that follow each other with no
// gap, so a reader that asks for the piece after the one it has always gets
// further, and the end of the text (where the caret stands after typing) belongs
// to the last piece: the word at the end of "1500000" is "1500000", not nothing.
// Qt's own answer there loops for ever.

#include <QAccessible>
#include <QString>

namespace a11y {

struct TextPiece {
    int start = -1;
    int end = -1;
    bool operator==(const TextPiece&) const = default;
};

// The piece of `text` that holds `offset`; -1..-1 for an offset outside 0..length.
// At the length itself a character is the empty piece there; any longer piece is
// the last one.
TextPiece PieceAt(const QString& text, int offset, QAccessible::TextBoundaryType kind);
// The piece just before / just after the one at `offset`; the empty piece at the
// start / the end of the text when there is none.
TextPiece PieceBefore(const QString& text, int offset, QAccessible::TextBoundaryType kind);
TextPiece PieceAfter(const QString& text, int offset, QAccessible::TextBoundaryType kind);

// The text of a piece and its bounds, the way the text interface answers.
QString TakePiece(const QString& text, TextPiece piece, int* startOffset, int* endOffset);

} // namespace a11y
