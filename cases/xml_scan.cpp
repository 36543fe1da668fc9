/*
 * Drives expat over a document fed in pieces, passing element starts, ends and text to a Handler
 * and mapping expat's statuses to More, Suspended, Done or Failed. The expat parser lives in a
 * holder that frees it, and the callbacks reach the XmlScan through the user data set at
 * construction. A document type declaration stops the parse for good and sets dtd_. A handler may
 * Suspend, after which the caller must Resume, or Abort, which keeps the first reason given.
 */
#include "cases/xml_scan.h"

#include <expat.h>

#include <climits>
#include <cstring>

namespace cases {

// The part after the last colon, so "x:row" gives "row"; the view points into `name` and lives no
// longer than it.
std::string_view LocalName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

// Expat lists attributes as name/value pairs ending in a null; prefixes are ignored and the first
// match's value is returned, or null.
const char* Attribute(const char** attributes, std::string_view name) {
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (LocalName(a[0]) == name) return a[1];
    }
    return nullptr;
}

struct XmlScan::Parser {
    XML_Parser parser = nullptr;
    ~Parser() {
        if (parser) XML_ParserFree(parser);
    }
};

struct XmlScanCallbacks {
    static void XMLCALL Start(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<XmlScan*>(self)->handler_.Start(name, attributes);
    }
    static void XMLCALL End(void* self, const XML_Char* name) {
        static_cast<XmlScan*>(self)->handler_.End(name);
    }
    static void XMLCALL Text(void* self, const XML_Char* text, int size) {
        static_cast<XmlScan*>(self)->handler_.Text(text, size);
    }
    static void XMLCALL Doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* scan = static_cast<XmlScan*>(self);
        scan->dtd_ = true;
        // XML_FALSE makes the stop final, so Feed reports Failed and dtd_ tells why.
        XML_StopParser(scan->parser_->parser, XML_FALSE);
    }
};

XmlScan::XmlScan(Handler& handler) : parser_(std::make_unique<Parser>()), handler_(handler) {
    parser_->parser = XML_ParserCreate(nullptr);
    if (!parser_->parser) throw std::bad_alloc();
    XML_SetUserData(parser_->parser, this);
    XML_SetElementHandler(parser_->parser, XmlScanCallbacks::Start, XmlScanCallbacks::End);
    XML_SetCharacterDataHandler(parser_->parser, XmlScanCallbacks::Text);
    XML_SetStartDoctypeDeclHandler(parser_->parser, XmlScanCallbacks::Doctype);
    XML_SetParamEntityParsing(parser_->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlScan::~XmlScan() = default;

XmlScan::Status XmlScan::Result(int status) {
    switch (status) {
    case XML_STATUS_SUSPENDED:
        return Status::Suspended;
    case XML_STATUS_OK:
        return Status::More;
    default:
        return Status::Failed;
    }
}

XmlScan::Status XmlScan::Feed(const char* data, qsizetype size, bool last) {
    // XML_Parse takes an int length, so a large buffer goes in pieces of INT_MAX / 2 that are
    // never final; only the remainder carries `last`.
    while (size > INT_MAX / 2) {
        const Status status = Result(XML_Parse(parser_->parser, data, INT_MAX / 2, XML_FALSE));
        if (status != Status::More) return status;
        data += INT_MAX / 2;
        size -= INT_MAX / 2;
    }
    const Status status = Result(XML_Parse(parser_->parser, data, static_cast<int>(size), last));
    // An OK status on the last piece means the document is complete.
    return status == Status::More && last ? Status::Done : status;
}

XmlScan::Status XmlScan::Resume() {
    const Status status = Result(XML_ResumeParser(parser_->parser));
    if (status != Status::More) return status;
    XML_ParsingStatus state{};
    // A resumed parse is Done only where the buffer it was suspended in was the final one.
    XML_GetParsingStatus(parser_->parser, &state);
    return state.finalBuffer ? Status::Done : Status::More;
}

void XmlScan::Suspend() {
    // XML_TRUE makes the stop resumable.
    XML_StopParser(parser_->parser, XML_TRUE);
}

void XmlScan::Abort(const QString& why) {
    if (abort_.isEmpty()) abort_ = why;
    XML_StopParser(parser_->parser, XML_FALSE);
}

qint64 XmlScan::Offset() const {
    return static_cast<qint64>(XML_GetCurrentByteIndex(parser_->parser));
}

int XmlScan::Length() const {
    return XML_GetCurrentByteCount(parser_->parser);
}

QString XmlScan::ParserError() const {
    return QStringLiteral("строка %1: %2")
        .arg(static_cast<qulonglong>(XML_GetCurrentLineNumber(parser_->parser)))
        .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser_->parser))));
}

} // namespace cases
