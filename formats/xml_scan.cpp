#include "formats/xml_scan.h"

#include "formats/xml_tokenizer.h"

#include <expat.h>

#include <climits>
#include <cstring>

namespace formats {

std::string_view LocalName(const char* name) {
    // One pass: names are short and this runs for every element and attribute of a sheet.
    const char* local = name;
    const char* p = name;
    for (; *p != '\0'; ++p) {
        if (*p == ':') local = p + 1;
    }
    return std::string_view(local, static_cast<std::size_t>(p - local));
}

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
        XML_StopParser(scan->parser_->parser, XML_FALSE);
    }
};

XmlScan::XmlScan(Handler& handler) : handler_(handler) {}

void XmlScan::StartExpat() {
    parser_ = std::make_unique<Parser>();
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
    if (tokenizer_ || parser_) return Parse(data, size, last);
    head_.append(data, size);
    const std::optional<bool> ours = XmlTokenizer::Reads(head_, last);
    if (!ours) return Status::More;
    if (*ours)
        tokenizer_ = std::make_unique<XmlTokenizer>(handler_);
    else
        StartExpat();
    const QByteArray head = std::move(head_);
    return Parse(head.constData(), head.size(), last);
}

XmlScan::Status XmlScan::Parse(const char* data, qsizetype size, bool last) {
    if (tokenizer_) {
        const Status status = tokenizer_->Feed(data, size, last);
        dtd_ = tokenizer_->DeclaredDtd();
        return status;
    }
    while (size > INT_MAX / 2) {
        const Status status = Result(XML_Parse(parser_->parser, data, INT_MAX / 2, XML_FALSE));
        if (status != Status::More) return status;
        data += INT_MAX / 2;
        size -= INT_MAX / 2;
    }
    const Status status = Result(XML_Parse(parser_->parser, data, static_cast<int>(size), last));
    return status == Status::More && last ? Status::Done : status;
}

XmlScan::Status XmlScan::Resume() {
    if (tokenizer_) return tokenizer_->Resume();
    const Status status = Result(XML_ResumeParser(parser_->parser));
    if (status != Status::More) return status;
    XML_ParsingStatus state{};
    XML_GetParsingStatus(parser_->parser, &state);
    return state.finalBuffer ? Status::Done : Status::More;
}

void XmlScan::Suspend() {
    if (tokenizer_) return tokenizer_->Suspend();
    XML_StopParser(parser_->parser, XML_TRUE);
}

void XmlScan::Abort(const QString& why) {
    if (abort_.isEmpty()) abort_ = why;
    if (tokenizer_) return tokenizer_->Stop();
    XML_StopParser(parser_->parser, XML_FALSE);
}

qint64 XmlScan::Offset() const {
    if (tokenizer_) return tokenizer_->Offset();
    return static_cast<qint64>(XML_GetCurrentByteIndex(parser_->parser));
}

int XmlScan::Length() const {
    if (tokenizer_) return tokenizer_->Length();
    return XML_GetCurrentByteCount(parser_->parser);
}

QString XmlScan::ParserError() const {
    if (tokenizer_) return tokenizer_->Error();
    if (!parser_) return QStringLiteral("часть пуста");
    return QStringLiteral("строка %1: %2")
        .arg(static_cast<qulonglong>(XML_GetCurrentLineNumber(parser_->parser)))
        .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser_->parser))));
}

} // namespace formats
