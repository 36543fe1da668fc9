/*
 * Checks and decodes the raw bytes of an XML part for the book's tokenizer. CheckedEnd walks a
 * chunk, skipping eight plain ASCII bytes at a time and otherwise checking one UTF-8 sequence,
 * while counting line feeds. It stops at a bad byte or at a cut sequence, so the next chunk is
 * checked from the offset it returns. Referenced resolves references, and EncodeUtf8 writes their
 * characters back as bytes.
 */
#include "formats/xml_chars.h"

#include <cstdint>
#include <cstring>

namespace formats {

namespace {

// Together these test eight bytes at once, and a word passes only if every byte lies in
// 0x20..0x7F. A byte of 0x80 or more shows its high bit in w itself. A byte below 0x20 wraps when
// 0x20 is taken from it (0x0A - 0x20 gives 0xEA) and shows the bit there. A byte in range never
// borrows.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;

// The length of the good UTF-8 sequence of an XML character at `p`; 0 where it is none, -1
// where the bytes so far are good but the sequence runs past `end`.
int SequenceAt(const unsigned char* p, const unsigned char* end) {
    const unsigned c = p[0];
    // Of the ASCII controls, only tab, line feed and carriage return are XML characters.
    if (c < 0x80) return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
    int n = 0;
    unsigned low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < n; ++i) {
        // The result is -1 rather than 0 because the sequence may be whole once more bytes arrive.
        if (p + i >= end) return -1;
        const unsigned b = p[i];
        if (b < (i == 1 ? low : 0x80u) || b > (i == 1 ? high : 0xBFu)) return 0;
    }
    // The bytes EF BF BE and EF BF BF are U+FFFE and U+FFFF. p[2] exists here because all three
    // bytes were checked above.
    if (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0; // U+FFFE and U+FFFF are not characters
    return n;
}

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

qsizetype CheckedEnd(const char* bytes, qsizetype from, qsizetype size, bool& invalid, qint64& lines) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = from;
    while (!invalid && i < size) {
        if (size - i >= 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, data + i, 8);
            // All eight bytes are ASCII from the space up: nothing to look at one by one.
            if (((w | (w - kSpaces)) & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
        const int n = SequenceAt(data + i, data + size);
        // A cut sequence stops the walk at its first byte, where checking resumes with the next
        // chunk.
        if (n < 0) break;
        // n is 0, so i stays on the bad byte and the loop ends there.
        if (n == 0) invalid = true;
        if (data[i] == '\n') ++lines;
        i += n;
    }
    return i;
}

int EncodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

std::optional<char32_t> Referenced(std::string_view name) {
    if (name.size() >= 2 && name[0] == '#') {
        // Only a lower-case x marks hex: "#x41" gives 'A', but "#X41" gives nothing.
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return std::nullopt;
        char32_t code = 0;
        for (const char d : digits) {
            int value = -1;
            if (d >= '0' && d <= '9') value = d - '0';
            if (hex && d >= 'a' && d <= 'f') value = d - 'a' + 10;
            if (hex && d >= 'A' && d <= 'F') value = d - 'A' + 10;
            if (value < 0) return std::nullopt;
            code = code * (hex ? 16u : 10u) + static_cast<char32_t>(value);
            // This is checked after every digit, so code never exceeds 0x10FFFF*16+15 and cannot
            // wrap.
            if (code > 0x10FFFF) return std::nullopt;
        }
        // "#0" and "#xD800" name no XML character.
        if (!IsXmlChar(code)) return std::nullopt;
        return code;
    }
    if (name == "lt") return U'<';
    if (name == "gt") return U'>';
    if (name == "amp") return U'&';
    if (name == "apos") return U'\'';
    if (name == "quot") return U'"';
    return std::nullopt;
}

// Sheets are mostly written on one line: memchr passes over them at memory speed.
qint64 LineBreaks(const char* from, const char* to) {
    qint64 n = 0;
    while (from < to) {
        const auto* at =
            static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
        if (at == nullptr) break;
        ++n;
        from = at + 1;
    }
    return n;
}

const char* Find(const char* from, const char* end, std::string_view what) {
    const std::string_view in(from, static_cast<std::size_t>(end - from));
    const std::size_t at = in.find(what);
    return at == std::string_view::npos ? nullptr : from + at;
}

} // namespace formats
