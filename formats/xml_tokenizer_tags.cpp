// The tags of a document: a start tag with its attributes checked and decoded, and an end tag
// matched against the element it closes.
#include "formats/xml_tokenizer.h"

#include <cstring>
#include <string_view>

#include "formats/xml_chars.h"

namespace formats {

// The attributes of a start tag from just past its name to its end, checked and placed in
// spans_, nothing changed; `p` is left past the tag, `empty` says whether it was <x/>.
XmlTokenizer::Step XmlTokenizer::ReadAttributes(const char*& p, bool& empty) {
    const char* const data = buffer_.data();
    const char* const end = data + validEnd_;
    spans_.clear();
    for (;;) {
        const char* const gap = p;
        while (p < end && IsSpace(*p)) ++p;
        if (p == end) return Step::NeedMore;
        if (*p == '>' || *p == '/') {
            if (*p == '>') {
                ++p;
                return Step::Done;
            }
            if (p + 1 == end) return Step::NeedMore;
            if (p[1] != '>') return Fail("после «/» в теге нет «>»", p - data);
            p += 2;
            empty = true;
            return Step::Done;
        }
        if (p == gap) return Fail("нет пробела перед атрибутом", p - data);
        if (!IsNameStart(*p)) return Fail("неверное имя атрибута", p - data);
        AttributeSpan span;
        span.name = p - data;
        while (p < end && IsNameChar(*p)) ++p;
        span.nameEnd = p - data;
        while (p < end && IsSpace(*p)) ++p;
        if (p == end) return Step::NeedMore;
        if (*p != '=') return Fail("у атрибута нет значения", p - data);
        for (++p; p < end && IsSpace(*p);) ++p;
        if (p == end) return Step::NeedMore;
        const std::string_view attributeName(data + span.name,
                                             static_cast<std::size_t>(span.nameEnd - span.name));
        for (const AttributeSpan& other : spans_) {
            if (attributeName ==
                std::string_view(data + other.name, static_cast<std::size_t>(other.nameEnd - other.name)))
                return Fail("атрибут повторён в теге", span.name);
        }
        if (const Step step = ReadValue(p, span); step != Step::Done) return step;
        spans_.push_back(span);
    }
}

// An attribute's quoted value from its opening quote on: where it ends, and whether it holds
// anything to decode. `p` is left past the closing quote.
XmlTokenizer::Step XmlTokenizer::ReadValue(const char*& p, AttributeSpan& span) {
    const char* const data = buffer_.data();
    const char* const end = data + validEnd_;
    const char quote = *p++;
    if (quote != '"' && quote != '\'') return Fail("значение атрибута не в кавычках", p - 1 - data);
    span.value = p - data;
    for (;;) {
        // The other quote mark is a value's own character.
        while (p < end && (!Is(*p, kValueStop) || (*p != quote && (*p == '"' || *p == '\'')))) ++p;
        if (p == end) return Step::NeedMore;
        if (*p == quote) break;
        if (*p == '<') return Fail("«<» в значении атрибута", p - data);
        span.plain = false;
        if (*p == '&') {
            char32_t code = 0;
            const Step step = Reference(p, end, code);
            if (step != Step::Done) return step;
        } else {
            ++p; // a line end or a tab
        }
    }
    span.valueEnd = p - data;
    ++p;
    return Step::Done;
}

XmlTokenizer::Step XmlTokenizer::StartTag() {
    // First the whole tag is read and checked without a byte changed, since it may be cut by the
    // chunk's end and be read again; then its names and values are ended by NULs and decoded in
    // place, where the handler takes them. A value never grows in decoding.
    char* const data = buffer_.data();
    const char* const end = data + validEnd_;
    const char* p = data + pos_ + 1;
    if (!IsNameStart(*p)) return Fail("неверное имя элемента", p - data);
    char* const name = data + pos_ + 1;
    while (p < end && IsNameChar(*p)) ++p;
    const auto nameSize = static_cast<std::size_t>(p - name);
    bool empty = false;
    if (const Step step = ReadAttributes(p, empty); step != Step::Done) return step;
    if (phase_ == Phase::Epilog) return Fail("второй корневой элемент", pos_);
    phase_ = Phase::Content;

    name[nameSize] = '\0';
    attributes_.clear();
    for (const AttributeSpan& span : spans_) {
        data[span.nameEnd] = '\0';
        attributes_.push_back(data + span.name);
        attributes_.push_back(data + span.value);
        if (span.plain) {
            data[span.valueEnd] = '\0';
        } else {
            DecodeValue(data + span.value, data + span.valueEnd);
        }
    }
    attributes_.push_back(nullptr);
    const qsizetype tagEnd = p - data;
    offset_ = base_ + pos_;
    length_ = static_cast<int>(tagEnd - pos_);
    pos_ = tagEnd;
    if (!empty) {
        open_.append(name, nameSize);
        openEnds_.push_back(open_.size());
    }
    handler_.Start(name, attributes_.data());
    if (empty) {
        // As expat does, the end of an empty element follows its start even where the handler
        // suspended the parse there.
        offset_ = base_ + tagEnd;
        length_ = 0;
        if (!stop_) handler_.End(name);
        if (openEnds_.empty()) phase_ = Phase::Epilog;
    }
    return Step::Done;
}

// A value checked already, decoded where it stands and ended by a NUL: references by what they
// stand for, a line end (CR LF as one) or a tab by a blank.
void XmlTokenizer::DecodeValue(char* from, char* to) {
    char* out = from;
    for (const char* in = from; in < to;) {
        const char c = *in;
        if (c == '&') {
            char32_t code = 0;
            const auto* semicolon =
                static_cast<const char*>(std::memchr(in, ';', static_cast<std::size_t>(to - in)));
            code = *Referenced(std::string_view(in + 1, static_cast<std::size_t>(semicolon - in - 1)));
            out += EncodeUtf8(code, out);
            in = semicolon + 1;
            continue;
        }
        ++in;
        if (c == '\r' && in < to && *in == '\n') ++in;
        *out++ = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    }
    *out = '\0';
}

XmlTokenizer::Step XmlTokenizer::EndTag() {
    char* const data = buffer_.data();
    const char* const end = data + validEnd_;
    const char* p = data + pos_ + 2;
    if (p == end) return Step::NeedMore;
    if (!IsNameStart(*p)) return Fail("неверное имя в закрывающем теге", p - data);
    char* const name = data + (p - data);
    while (p < end && IsNameChar(*p)) ++p;
    const std::string_view ended(name, static_cast<std::size_t>(p - name));
    while (p < end && IsSpace(*p)) ++p;
    if (p == end) return Step::NeedMore;
    if (*p != '>') return Fail("неверный закрывающий тег", p - data);
    ++p;
    if (openEnds_.empty()) return Fail("закрывающий тег без открывающего", pos_);
    const std::size_t from = openEnds_.size() > 1 ? openEnds_[openEnds_.size() - 2] : 0;
    if (std::string_view(open_).substr(from) != ended)
        return Fail("закрывающий тег не тот, что открыт", pos_);
    name[ended.size()] = '\0'; // a blank or the '>': the tag is read whole already
    open_.resize(from);
    openEnds_.pop_back();
    if (openEnds_.empty()) phase_ = Phase::Epilog;
    offset_ = base_ + pos_;
    length_ = static_cast<int>(p - data - pos_);
    pos_ = p - data;
    handler_.End(name);
    return Step::Done;
}

} // namespace formats
