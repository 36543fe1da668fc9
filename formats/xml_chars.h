#pragma once
// What bytes an XML document may hold and what they stand for, for the book's own tokenizer:
// the class of each byte in a tag, good UTF-8 of XML characters, the five entities and
// character references, and a few byte searches.

#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>

namespace formats {

// What each byte may be, looked up once per byte: tags are most of a sheet's bytes.
enum : unsigned char { kXmlSpace = 1, kNameStart = 2, kNameChar = 4, kValueStop = 8 };

constexpr std::array<unsigned char, 256> MakeXmlByteClasses() {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        unsigned char k = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') k |= kXmlSpace;
        // Names are checked as ASCII spells them; any other letter is let through as a name's
        // letter (the bytes are good UTF-8 already). What matters to a book is that a tag is a tag.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80)
            k |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') k |= kNameChar;
        // Where a run of an attribute's value stops: its quotes, markup, references, line ends.
        if (c == '"' || c == '\'' || c == '<' || c == '&' || c < 0x20) k |= kValueStop;
        classes[static_cast<std::size_t>(c)] = k;
    }
    return classes;
}

inline constexpr std::array<unsigned char, 256> kXmlByteClasses = MakeXmlByteClasses();

inline bool Is(char c, unsigned char what) {
    return (kXmlByteClasses[static_cast<unsigned char>(c)] & what) != 0;
}
inline bool IsSpace(char c) {
    return Is(c, kXmlSpace);
}
inline bool IsNameStart(char c) {
    return Is(c, kNameStart);
}
inline bool IsNameChar(char c) {
    return Is(c, kNameChar);
}

// How far from `from` the bytes of `data` (of `size` bytes) are good UTF-8 of XML characters:
// up to the first bad byte (then `invalid` is set) or to a character cut by the end. The line
// feeds passed over are added to `lines`.
qsizetype CheckedEnd(const char* data, qsizetype from, qsizetype size, bool& invalid, qint64& lines);

// `c` in UTF-8 into `out`, which has room for four bytes; how many it took.
int EncodeUtf8(char32_t c, char* out);

// The character a reference's name (between '&' and ';') stands for; nothing where it names no
// character this document may hold (a book has no DTD, so only the five of XML itself exist).
std::optional<char32_t> Referenced(std::string_view name);

// Line feeds between `from` and `to`.
qint64 LineBreaks(const char* from, const char* to);

// The first `what` between `from` and `end`; null where there is none.
const char* Find(const char* from, const char* end, std::string_view what);

} // namespace formats
