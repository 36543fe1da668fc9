#pragma once
// An XML part pushed chunk by chunk, for the parts of a book that are large (the sheet, the shared
// strings) or that we rewrite (we need the byte offsets of what we change). A part in UTF-8 (every
// spreadsheet writes that) goes through our own tokenizer, which keeps pace with inflating it;
// one in another encoding through expat. Neither lets an exception cross it, so a handler that
// finds something wrong says so through Abort and the caller throws once the parse has returned.
//
// A book never needs a DTD; one that declares one is refused before any entity is defined, so
// no entity can be expanded (the "billion laughs") and no outside file is named.

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

#include "formats/xml_handler.h"

namespace formats {

class XmlTokenizer;

// An element's name without its namespace prefix ("x:row" → "row"). Books write the main
// namespace as the default one, but some write it with a prefix; the names are the same.
std::string_view LocalName(const char* name);

// The value of attribute `name` (a local name) in expat's list of name, value pairs; null when
// absent.
const char* Attribute(const char** attributes, std::string_view name);

class XmlScan {
public:
    using Handler = XmlHandler;
    using Status = XmlStatus;

    explicit XmlScan(Handler& handler);
    ~XmlScan();
    XmlScan(const XmlScan&) = delete;
    XmlScan& operator=(const XmlScan&) = delete;

    // Parses the next chunk of the part; `last` with the part's end.
    Status Feed(const char* data, qsizetype size, bool last);
    // Goes on after a handler suspended the parse.
    Status Resume();

    // From a handler: stop after this event, to go on with Resume.
    void Suspend();
    // From a handler: stop for good; `why` is said in the refusal.
    void Abort(const QString& why);

    // Where the current event begins in the part, and how many bytes it spans (0 for the end of
    // an element written as <x/>).
    qint64 Offset() const;
    int Length() const;

    // Why the parse failed: the whole message a handler gave to Abort (empty when none did),
    // whether the part declared a DTD, or else expat's own word with the line.
    const QString& Aborted() const { return abort_; }
    bool DeclaredDtd() const { return dtd_; }
    QString ParserError() const;

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
    std::unique_ptr<XmlTokenizer> tokenizer_;
    QByteArray head_; // the first bytes, until they tell which of the two reads the part
    Handler& handler_;
    QString abort_;
    bool dtd_ = false;

    Status Result(int status);
    Status Parse(const char* data, qsizetype size, bool last);
    void StartExpat();
    friend struct XmlScanCallbacks;
};

} // namespace formats
