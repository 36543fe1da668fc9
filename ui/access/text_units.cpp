#include "ui/access/text_units.h"

#include <QTextBoundaryFinder>

namespace a11y {

namespace {

int Length(const QString& text) {
    return static_cast<int>(text.size());
}

// Where the piece holding `offset` starts: the last place at or before it where a
// piece of this kind may begin. 0 <= offset < length.
bool StartsPiece(const QString& text, int at, QAccessible::TextBoundaryType kind) {
    if (at == 0) return true;
    switch (kind) {
    case QAccessible::CharBoundary:
        // A surrogate pair is one character.
        return !(text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate());
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        return text.at(at - 1) == u'\n';
    case QAccessible::NoBoundary:
        return false;
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        break;
    }
    return false;
}

TextPiece FinderPiece(const QString& text, int offset, QTextBoundaryFinder::BoundaryType type) {
    // A word runs from where one begins to where the next begins, the blanks after
    // it included, so the words of "1 500 000,50" cover the whole of it.
    QTextBoundaryFinder finder(type, text);
    const auto startsItem = [&](int at) {
        if (at == 0) return true;
        finder.setPosition(at);
        if (!finder.isAtBoundary()) return false;
        if (type != QTextBoundaryFinder::Word) return true;
        return finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
    };
    int start = offset;
    while (!startsItem(start)) --start;
    int end = offset + 1;
    while (end < Length(text) && !startsItem(end)) ++end;
    return {start, end};
}

} // namespace

TextPiece PieceAt(const QString& text, int offset, QAccessible::TextBoundaryType kind) {
    const int length = Length(text);
    if (offset < 0 || offset > length) return {};
    if (offset == length) {
        if (kind == QAccessible::CharBoundary || length == 0) return {length, length};
        offset = length - 1;
    }
    if (kind == QAccessible::NoBoundary) return {0, length};
    if (kind == QAccessible::WordBoundary) return FinderPiece(text, offset, QTextBoundaryFinder::Word);
    if (kind == QAccessible::SentenceBoundary)
        return FinderPiece(text, offset, QTextBoundaryFinder::Sentence);
    int start = offset;
    while (!StartsPiece(text, start, kind)) --start;
    int end = offset + 1;
    while (end < length && !StartsPiece(text, end, kind)) ++end;
    return {start, end};
}

TextPiece PieceBefore(const QString& text, int offset, QAccessible::TextBoundaryType kind) {
    const TextPiece here = PieceAt(text, offset, kind);
    if (here.start < 0) return {};
    if (here.start == 0) return {0, 0};
    return PieceAt(text, here.start - 1, kind);
}

TextPiece PieceAfter(const QString& text, int offset, QAccessible::TextBoundaryType kind) {
    const TextPiece here = PieceAt(text, offset, kind);
    if (here.start < 0) return {};
    const int length = Length(text);
    if (here.end >= length) return {length, length};
    return PieceAt(text, here.end, kind);
}

QString TakePiece(const QString& text, TextPiece piece, int* startOffset, int* endOffset) {
    *startOffset = piece.start;
    *endOffset = piece.end;
    if (piece.start < 0 || piece.end <= piece.start) return {};
    return text.mid(piece.start, piece.end - piece.start);
}

} // namespace a11y
