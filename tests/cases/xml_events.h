#pragma once
// One XML document read twice, by the scan the book reader uses and by expat as a reference,
// each written down as the events it gave: start tags with their attributes, ends, and the text
// between them gathered, every tag with its offset and length in the document. Two readings
// agree when the logs and the outcomes are equal.

#include <expat.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "formats/xml_scan.h"

namespace xml_events {

struct Reading {
    bool accepted = false;
    bool dtd = false;
    std::string log;
    int expatError = 0;         // expat's own code of what it refused; 0 for the scan
    long long expatErrorAt = 0; // where in the document expat found it
};

class Log {
public:
    void Start(const char* name, const char** attributes, long long offset, int length) {
        Flush();
        log_ += '<';
        log_ += name;
        for (const char** a = attributes; *a != nullptr; a += 2) {
            log_ += ' ';
            log_ += a[0];
            log_ += "=[";
            log_ += a[1];
            log_ += ']';
        }
        Place(offset, length);
    }
    void End(const char* name, long long offset, int length) {
        Flush();
        log_ += "</";
        log_ += name;
        Place(offset, length);
    }
    void Text(const char* text, int size) { text_.append(text, static_cast<std::size_t>(size)); }
    std::string Done() {
        Flush();
        return log_;
    }

private:
    void Place(long long offset, int length) {
        log_ += " @" + std::to_string(offset) + '+' + std::to_string(length) + '\n';
    }
    void Flush() {
        if (text_.empty()) return;
        log_ += "text[" + text_ + "]\n";
        text_.clear();
    }
    std::string log_, text_;
};

// Through formats::XmlScan, fed `chunk` bytes at a time.
inline Reading ByScan(std::string_view document, std::size_t chunk) {
    struct Handler final : formats::XmlScan::Handler {
        formats::XmlScan scan{*this};
        Log log;
        void Start(const char* name, const char** attributes) override {
            log.Start(name, attributes, scan.Offset(), scan.Length());
        }
        void End(const char* name) override { log.End(name, scan.Offset(), scan.Length()); }
        void Text(const char* text, int size) override { log.Text(text, size); }
    } handler;
    formats::XmlScan::Status status = formats::XmlScan::Status::More;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(chunk, document.size() - at);
        const bool last = at + n == document.size();
        status = handler.scan.Feed(document.data() + at, static_cast<qsizetype>(n), last);
        at += n;
        if (last) break;
    } while (status == formats::XmlScan::Status::More);
    return {status == formats::XmlScan::Status::Done, handler.scan.DeclaredDtd(), handler.log.Done()};
}

// Through expat itself, the whole document at once, refusing a DTD as the book reader does.
inline Reading ByExpat(std::string_view document) {
    struct State {
        XML_Parser parser = nullptr;
        Log log;
        bool dtd = false;
    } state;
    state.parser = XML_ParserCreate(nullptr);
    XML_SetUserData(state.parser, &state);
    XML_SetElementHandler(
        state.parser,
        [](void* s, const XML_Char* name, const XML_Char** attributes) {
            auto* st = static_cast<State*>(s);
            st->log.Start(name, attributes, XML_GetCurrentByteIndex(st->parser),
                          XML_GetCurrentByteCount(st->parser));
        },
        [](void* s, const XML_Char* name) {
            auto* st = static_cast<State*>(s);
            st->log.End(name, XML_GetCurrentByteIndex(st->parser), XML_GetCurrentByteCount(st->parser));
        });
    XML_SetCharacterDataHandler(state.parser, [](void* s, const XML_Char* text, int size) {
        static_cast<State*>(s)->log.Text(text, size);
    });
    XML_SetStartDoctypeDeclHandler(state.parser,
                                   [](void* s, const XML_Char*, const XML_Char*, const XML_Char*, int) {
                                       auto* st = static_cast<State*>(s);
                                       st->dtd = true;
                                       XML_StopParser(st->parser, XML_FALSE);
                                   });
    XML_SetParamEntityParsing(state.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    const bool ok = XML_Parse(state.parser, document.data(), static_cast<int>(document.size()), XML_TRUE) ==
                    XML_STATUS_OK;
    const int error = static_cast<int>(XML_GetErrorCode(state.parser));
    const long long errorAt = XML_GetCurrentByteIndex(state.parser);
    XML_ParserFree(state.parser);
    return {ok, state.dtd, state.log.Done(), error, errorAt};
}

} // namespace xml_events
