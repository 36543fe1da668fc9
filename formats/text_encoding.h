#pragma once
// The encodings a Russian office's CSV comes in: UTF-8, with or without its byte-order mark, and
// Windows-1251, which a Russian spreadsheet writes for "CSV (разделители — точка с запятой)".
// Windows-1251 is our own table: a Qt without ICU (the Windows build's) has no codec for it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace formats {

enum class TextEncoding { Utf8, Utf8WithBom, Windows1251 };

// The encoding of a file that begins with `start` (as much of it as was read). A byte-order mark
// decides; otherwise bytes that are valid UTF-8 are UTF-8, and any other non-ASCII bytes are
// Windows-1251. A sequence cut off at the end of `start` still counts as UTF-8 when
// `startIsWholeFile` is false, since the rest of it lies past what was read.
TextEncoding DetectEncoding(QByteArrayView start, bool startIsWholeFile);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(QByteArrayView bytes);

// Whether bytes taken for Windows-1251 are in fact Russian text in UTF-8: well-formed UTF-8 with at
// least three Cyrillic letters. Windows-1251 text almost never is (its lower-case letters are not
// valid UTF-8), so such a line in a Windows-1251 file means the file mixes the two.
bool LooksLikeUtf8Cyrillic(QByteArrayView bytes);

// Text of bytes in that encoding (the mark itself is not part of any cell). UTF-8 that is not
// well-formed gives nothing: the caller says which bytes were wrong.
bool Decode(QByteArrayView bytes, TextEncoding encoding, QString& text);

// Bytes of a text in that encoding; a character Windows-1251 does not have becomes "?".
QByteArray Encode(QStringView text, TextEncoding encoding);

// The mark a file in this encoding begins with (empty for all but UTF-8 with its mark).
QByteArray ByteOrderMark(TextEncoding encoding);

} // namespace formats
