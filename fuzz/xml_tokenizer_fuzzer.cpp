// The book reader's own XML tokenizer against expat on any document, fed in chunks of a size the
// first byte chooses: whatever expat accepts, the tokenizer accepts with the same events at the
// same offsets, and a DTD expat sees stops the tokenizer too. The tokenizer may accept what expat refuses only where it
// is knowingly lenient: the letters allowed in names beyond ASCII, and the wording of the XML
// declaration, neither of which a book's reading depends on.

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

bool Lenient(std::string_view document, int expatError) {
    bool nonAscii = false;
    for (const char c : document) nonAscii = nonAscii || static_cast<unsigned char>(c) >= 0x80;
    switch (static_cast<XML_Error>(expatError)) {
    case XML_ERROR_INVALID_TOKEN:
        return nonAscii;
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
    if (!expat.accepted && ours.accepted && !Lenient(document, expat.expatError))
        Fail("a broken document accepted");
    return 0;
}
