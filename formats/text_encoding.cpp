#include "formats/text_encoding.h"

#include <array>
#include <cstdint>

namespace formats {

namespace {

// Windows-1251, bytes 0x80 to 0xFF. Byte 0x98 has no character in the code page; it maps to
// U+0098, as Windows itself maps it, so that it comes back as the same byte.
constexpr std::array<char16_t, 128> kWindows1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

constexpr char kBom[] = "\xEF\xBB\xBF";

// The byte of a character in Windows-1251, "?" for one it lacks: the code page's characters
// all lie below U+2200, so one table of that size answers at once.
char ToWindows1251(char16_t u) {
    static const std::array<char, 0x2200> kTable = [] {
        std::array<char, 0x2200> table;
        table.fill('?');
        for (std::size_t k = 0; k < kWindows1251.size(); ++k)
            table[kWindows1251[k]] = static_cast<char>(0x80 + k);
        return table;
    }();
    return u < kTable.size() ? kTable[u] : '?';
}

// The Windows-1251 bytes of a character the code page lacks: its plain equivalent, or "?".
QByteArray Plain1251(char16_t u) {
    switch (u) {
    case u'\u2212': // minus sign
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
    case u'\u2012': // figure dash
        return QByteArray("-");
    case u'\u20BD': // ruble sign
    {
        QByteArray rub;
        for (const char16_t c : {u'р', u'у', u'б'}) rub += ToWindows1251(c);
        rub += '.';
        return rub;
    }
    case u'\u2009': // thin space
    case u'\u202F': // narrow no-break space
    case u'\u2007': // figure space
        return QByteArray(1, static_cast<char>(0xA0));
    case u'\u2713': // check marks
    case u'\u2714':
        return QByteArray("+");
    case u'\u00D7': // multiplication sign
        return QByteArray("x");
    case u'\u2264':
        return QByteArray("<=");
    case u'\u2265':
        return QByteArray(">=");
    default:
        break;
    }
    return QByteArray("?");
}

// Length of the well-formed UTF-8 sequence at `i`, 0 where it is not one, and -1 where it is
// cut off by the end of `bytes` but well-formed so far.
int SequenceLength(QByteArrayView bytes, qsizetype i) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    if (b0 < 0x80) return 1;
    int length = 0;
    std::uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;  // no overlong forms
        if (b0 == 0xED) high = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) return -1;
        const auto b = static_cast<std::uint8_t>(bytes[i + k]);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
    }
    return length;
}

} // namespace

bool IsUtf8(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = SequenceLength(bytes, i);
        if (n <= 0) return false;
        i += n;
    }
    return true;
}

bool LooksLikeUtf8Cyrillic(QByteArrayView bytes) {
    int cyrillic = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        const auto next = static_cast<std::uint8_t>(bytes[i + 1]);
        if ((b == 0xD0 || b == 0xD1) && next >= 0x80 && next <= 0xBF) ++cyrillic;
    }
    return cyrillic >= 3 && IsUtf8(bytes);
}

TextEncoding DetectEncoding(QByteArrayView start, bool startIsWholeFile) {
    if (start.startsWith(QByteArrayView(kBom, 3))) return TextEncoding::Utf8WithBom;
    for (qsizetype i = 0; i < start.size();) {
        const int n = SequenceLength(start, i);
        if (n == 0) return TextEncoding::Windows1251;
        if (n < 0) return startIsWholeFile ? TextEncoding::Windows1251 : TextEncoding::Utf8;
        i += n;
    }
    return TextEncoding::Utf8;
}

namespace {

// The code point of the well-formed sequence of `length` bytes at `p`.
char32_t CodePoint(const std::uint8_t* p, int length) {
    switch (length) {
    case 2:
        return (char32_t{p[0]} & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    case 3:
        return (char32_t{p[0]} & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    default:
        return (char32_t{p[0]} & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    }
}

bool StartsWithMark(QByteArrayView bytes) {
    return bytes.size() >= 3 && bytes[0] == kBom[0] && bytes[1] == kBom[1] && bytes[2] == kBom[2];
}

// UTF-8 checked and widened in one pass, into the text's own buffer: a cell's text is decoded
// row after row into the same string, which then never allocates again. No sequence gives more
// UTF-16 units than it has bytes, so the bytes' count bounds the text.
bool DecodeUtf8(QByteArrayView bytes, QString& text) {
    // A mark at a cell's start is not part of its text (Qt's own decoding drops it too).
    if (StartsWithMark(bytes)) bytes = bytes.sliced(3);
    text.resize(bytes.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const begin = out;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (data[i] < 0x80) {
            *out++ = data[i++];
            continue;
        }
        // Two bytes, as every Cyrillic letter: taken here, the rest by the general rule.
        if (data[i] >= 0xC2 && data[i] <= 0xDF && i + 1 < size && (data[i + 1] & 0xC0) == 0x80) {
            *out++ = static_cast<char16_t>((data[i] & 0x1Fu) << 6 | (data[i + 1] & 0x3Fu));
            i += 2;
            continue;
        }
        const int length = SequenceLength(bytes, i);
        if (length <= 0) {
            text.resize(0);
            return false;
        }
        const char32_t u = CodePoint(data + i, length);
        if (u > 0xFFFF) {
            *out++ = static_cast<char16_t>(0xD7C0 + (u >> 10)); // high surrogate
            *out++ = static_cast<char16_t>(0xDC00 + (u & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(u);
        }
        i += length;
    }
    text.resize(out - begin);
    return true;
}

} // namespace

bool Decode(QByteArrayView bytes, TextEncoding encoding, QString& text) {
    if (encoding != TextEncoding::Windows1251) return DecodeUtf8(bytes, text);
    // Bytes below 0x80 are ASCII in Windows-1251 too; the rest come from the code page's table.
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        out[i] = b < 0x80 ? QChar(b) : QChar(kWindows1251[b - 0x80u]);
    }
    return true;
}

QByteArray Encode(QStringView text, TextEncoding encoding) {
    if (encoding != TextEncoding::Windows1251) return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += static_cast<char>(u);
            continue;
        }
        const char byte = ToWindows1251(u);
        if (byte == '?') {
            // What the code page lacks goes as its plain equivalent, never as a "?" that reads as
            // nothing: "+/−" stays "+/-", an amount in "₽" stays in "руб.".
            out += Plain1251(u);
            continue;
        }
        out += byte;
    }
    return out;
}

QByteArray ByteOrderMark(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8WithBom ? QByteArray(kBom, 3) : QByteArray();
}

} // namespace formats
