// The book reader's own XML tokenizer against expat on any document, fed in chunks of a size the
// first byte chooses: whatever expat accepts, the tokenizer accepts with the same events at the
// same offsets, and a DTD expat sees stops the tokenizer too. The tokenizer may accept what expat
// refuses only where it is knowingly lenient: the letters allowed in names beyond ASCII, and the
// wording of the XML declaration, neither of which a book's reading depends on. expat says
// "invalid token" of many faults (broken UTF-8, "]]>" in text, "<" in a value, "&" without ";"),
// so that word is excused only where expat points inside a name that holds a letter beyond ASCII,
// or inside the declaration.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/cases/xml_events.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

bool NameByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
           c == '_' || c == ':' || c == '.' || c == '-';
}

// Whether `bytes` is well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
bool WellFormedUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = b < 0x80                 ? 1
                              : b >= 0xC2 && b <= 0xDF ? 2
                              : b >= 0xE0 && b <= 0xEF ? 3
                              : b >= 0xF0 && b <= 0xF4 ? 4
                                                       : 0;
        if (n == 0 || i + n > bytes.size()) return false;
        char32_t code = n == 1 ? b : b & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            code = (code << 6) | (c & 0x3F);
        }
        if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

// What stands at `at` as a plain reading sees it: inside markup (a tag or a processing
// instruction, outside any quoted value), and whether that markup is the XML declaration.
struct Place {
    bool markup = false;
    bool declaration = false;
};

Place PlaceOf(std::string_view d, std::size_t at) {
    std::size_t start = d.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const bool declared = d.substr(start, 5) == "<?xml";
    enum class In { Text, Tag, Comment, Cdata, Pi } in = In::Text;
    char quote = 0;
    std::size_t from = 0; // where the markup `in` began
    for (std::size_t i = 0; i < at && i < d.size(); ++i) {
        const std::string_view rest = d.substr(i);
        switch (in) {
        case In::Text:
            if (d[i] != '<') break;
            from = i;
            if (rest.substr(0, 4) == "<!--") {
                in = In::Comment;
                i += 3;
            } else if (rest.substr(0, 9) == "<![CDATA[") {
                in = In::Cdata;
                i += 8;
            } else if (rest.substr(0, 2) == "<?") {
                in = In::Pi;
                ++i;
            } else {
                in = In::Tag;
            }
            break;
        case In::Tag:
            if (quote != 0) {
                if (d[i] == quote) quote = 0;
            } else if (d[i] == '"' || d[i] == '\'') {
                quote = d[i];
            } else if (d[i] == '>') {
                in = In::Text;
            }
            break;
        case In::Comment:
            if (rest.substr(0, 3) == "-->") {
                in = In::Text;
                i += 2;
            }
            break;
        case In::Cdata:
            if (rest.substr(0, 3) == "]]>") {
                in = In::Text;
                i += 2;
            }
            break;
        case In::Pi:
            if (rest.substr(0, 2) == "?>") {
                in = In::Text;
                ++i;
            }
            break;
        }
    }
    Place place;
    place.markup = (in == In::Tag && quote == 0) || in == In::Pi;
    place.declaration = in == In::Pi && declared && from == start;
    return place;
}

// Whether expat's error at `at` lies inside a name that holds a letter beyond ASCII.
bool InNonAsciiName(std::string_view d, std::size_t at) {
    if (at >= d.size() || !NameByte(d[at]) || !PlaceOf(d, at).markup) return false;
    std::size_t begin = at, end = at;
    while (begin > 0 && NameByte(d[begin - 1])) --begin;
    while (end < d.size() && NameByte(d[end])) ++end;
    const std::string_view name = d.substr(begin, end - begin);
    bool nonAscii = false;
    for (const char c : name) nonAscii = nonAscii || static_cast<unsigned char>(c) >= 0x80;
    return nonAscii && WellFormedUtf8(name);
}

bool Lenient(std::string_view document, const xml_events::Reading& expat) {
    const auto at = static_cast<std::size_t>(expat.expatErrorAt < 0 ? 0 : expat.expatErrorAt);
    switch (static_cast<XML_Error>(expat.expatError)) {
    case XML_ERROR_INVALID_TOKEN:
        return InNonAsciiName(document, at) || PlaceOf(document, at).declaration;
    case XML_ERROR_XML_DECL:
    case XML_ERROR_UNKNOWN_ENCODING:
    case XML_ERROR_INCORRECT_ENCODING:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = std::size_t{1} + data[0] % 17;
    const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
    const xml_events::Reading expat = xml_events::ByExpat(document);
    const xml_events::Reading ours = xml_events::ByScan(document, chunk);
    // expat may first stumble on a broken byte inside the DOCTYPE; the tokenizer stops at its
    // first word. Both refuse such a document.
    if (expat.dtd && !ours.dtd) Fail("a DTD missed");
    if (ours.dtd && expat.accepted) Fail("a DTD where expat saw none");
    if (expat.accepted && !ours.accepted) Fail("a well-formed document refused");
    if (expat.accepted && expat.log != ours.log) Fail("other events than expat's");
    if (!expat.accepted && ours.accepted && !Lenient(document, expat)) Fail("a broken document accepted");
    return 0;
}
