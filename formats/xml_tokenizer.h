#pragma once
// A UTF-8 XML document cut into events by hand, for the parts of a book that run to tens of
// megabytes: expat spends most of a book's reading time on checks and calls this program never
// needs, while a sheet is little but short tags. Every well-formedness rule a book can break is
// still checked (tags that match, one root, quoted attributes met once, references that exist,
// UTF-8 and XML characters, comments, CDATA and processing instructions where they may stand),
// and a DTD stops the reading before anything in it is looked at: there is no entity to expand.
//
// It speaks to the same handler as expat does, with the same offsets, so the two are
// interchangeable; XmlScan gives it every part in UTF-8 and leaves other encodings to expat.

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "formats/xml_handler.h"

namespace formats {

class XmlTokenizer {
public:
    using Status = XmlStatus;

    explicit XmlTokenizer(XmlHandler& handler);

    // Whether a document that begins with `head` is ours to read (UTF-8, declared or not);
    // nothing while `head` is too short to tell and more is to come.
    static std::optional<bool> Reads(QByteArrayView head, bool last);

    Status Feed(const char* data, qsizetype size, bool last);
    Status Resume();
    void Suspend() { suspend_ = true; }
    void Stop() { stop_ = true; }

    qint64 Offset() const { return offset_; }
    int Length() const { return length_; }
    bool DeclaredDtd() const { return dtd_; }
    // Where and why the document broke a rule: "строка N: …".
    QString Error() const;

private:
    enum class Phase { Prolog, Content, Epilog };
    enum class Step { Done, NeedMore, Failed };

    Status Run();
    void Validate();
    Step Token();
    Step Text();
    Step Blanks(const char* stop);
    void Emit(const char* from, const char* to);
    Step Markup();
    bool MayEnd();
    Step StartTag();
    struct AttributeSpan;
    Step ReadAttributes(const char*& p, bool& empty);
    Step ReadValue(const char*& p, AttributeSpan& span);
    void DecodeValue(char* from, char* to);
    Step EndTag();
    Step Special();
    Step Reference(const char*& at, const char* end, char32_t& code);
    Step Fail(const char* why, qsizetype at);
    bool Complete() const { return last_ && validEnd_ == static_cast<qsizetype>(buffer_.size()); }

    XmlHandler& handler_;
    std::string buffer_;     // the bytes not yet consumed
    qsizetype pos_ = 0;      // the next token in buffer_
    qsizetype validEnd_ = 0; // bytes of buffer_ known to be good UTF-8 and XML characters
    bool invalid_ = false;   // the byte at validEnd_ is not
    qint64 base_ = 0;        // the part's offset of buffer_[0]
    qint64 lines_ = 0;       // line breaks in the bytes checked so far
    bool last_ = false;
    bool suspend_ = false;
    bool stop_ = false;
    bool dtd_ = false;
    Phase phase_ = Phase::Prolog;
    qint64 declarationAt_ = 0; // where an XML declaration may stand: after a byte-order mark
    qint64 offset_ = 0;
    int length_ = 0;
    const char* error_ = nullptr;
    qint64 errorLine_ = 0;

    // A token cut by the chunk's end is read again whole once its end has come; meanwhile each new
    // chunk is only looked through for that end, from where the last look stopped, so that a
    // token of any length costs one pass. The token's place in the part, how far it has been
    // looked through (a place in the part), and the quote mark a start tag's look stands in.
    qint64 pendingToken_ = -1;
    qint64 pendingLooked_ = 0;
    char pendingQuote_ = 0;
    // The same for a reference waiting for its ";": where its "&" stands, and how far no ";" came.
    qint64 referenceAt_ = -1;
    qint64 referenceLooked_ = 0;

    std::string open_;                  // the names of the open elements, one after another
    std::vector<std::size_t> openEnds_; // where each ends in open_
    // Where an attribute's name and value stand in the buffer, each from one to the other end.
    struct AttributeSpan {
        qsizetype name = 0, nameEnd = 0, value = 0, valueEnd = 0;
        bool plain = true; // nothing in the value to decode
    };
    std::vector<AttributeSpan> spans_;
    std::vector<const char*> attributes_;
};

} // namespace formats
