/*
 * Records an XML part's elements with their byte offsets, then rewrites the part by those offsets.
 * OutlinePart scans the whole part once. WholePart turns the scan's events into depths, and
 * OutlineRecorder appends each element in document order, filling in its end when the matching end
 * event comes. WithAttribute and Spliced then replace byte ranges and keep every other byte as it
 * was.
 */
#include "formats/xml_outline.h"

#include <algorithm>
#include <cstring>

#include "formats/file_error.h"
#include "formats/xml_scan.h"

namespace formats {

// Matches by local name and returns the first match, so "r:id" and "id" both answer Attr("id").
const std::string* XmlElement::Attr(std::string_view local) const {
    for (const auto& [qualified, value] : attributes) {
        const std::size_t colon = qualified.rfind(':');
        if (std::string_view(qualified).substr(colon == std::string::npos ? 0 : colon + 1) == local)
            return &value;
    }
    return nullptr;
}

QString XmlElement::AttrText(std::string_view local) const {
    const std::string* value = Attr(local);
    return value != nullptr ? QString::fromStdString(*value) : QString();
}

void OutlineRecorder::Start(int depth, const char* name, const char** attributes, qint64 offset, int length) {
    // An element deeper than maxDepth_ is not pushed, and End skips it too, so open_ still pairs
    // each recorded start with its end.
    if (depth > maxDepth_) return;
    XmlElement element;
    const char* colon = std::strrchr(name, ':');
    // For "x:row", name is "row" and prefix is "x".
    element.name = colon != nullptr ? std::string(colon + 1) : std::string(name);
    if (colon != nullptr) element.prefix.assign(name, colon);
    element.depth = depth;
    element.begin = offset;
    element.startEnd = offset + length;
    for (const char** a = attributes; *a != nullptr; a += 2) element.attributes.emplace_back(a[0], a[1]);
    open_.push_back(outline_.size());
    outline_.push_back(std::move(element));
}

void OutlineRecorder::End(int depth, qint64 offset, int length) {
    if (depth > maxDepth_ || open_.empty()) return;
    XmlElement& element = outline_[open_.back()];
    open_.pop_back();
    // An end event with no bytes of its own ends the element where its start tag ended.
    element.endBegin = length == 0 ? element.startEnd : offset;
    element.end = length == 0 ? element.startEnd : offset + length;
}

namespace {

class WholePart final : public XmlScan::Handler {
public:
    explicit WholePart(int maxDepth) : recorder(maxDepth), scan(*this) {}
    void Start(const char* name, const char** attributes) override {
        // The root gets depth 1, and End reports the depth its Start got before stepping back.
        recorder.Start(++depth, name, attributes, scan.Offset(), scan.Length());
    }
    void End(const char*) override { recorder.End(depth--, scan.Offset(), scan.Length()); }
    void Text(const char*, int) override {}

    OutlineRecorder recorder;
    XmlScan scan;
    int depth = 0;
};

} // namespace

XmlOutline OutlinePart(QByteArrayView xml, int maxDepth, const QString& partName) {
    WholePart part(maxDepth);
    // The whole part goes in as the last chunk, so anything short of Done is a failure.
    if (part.scan.Feed(xml.data(), xml.size(), true) != XmlScan::Status::Done) {
        if (part.scan.DeclaredDtd())
            throw FileError(QStringLiteral("Часть книги «%1» объявляет DTD (сущности XML). Такие объявления "
                                           "в книгах не встречаются и служат для атак; файл не читается.")
                                .arg(partName));
        throw FileError(QStringLiteral("Книга .xlsx повреждена или собрана неправильно: в части «%1» "
                                       "неверный XML (%2).")
                            .arg(partName, part.scan.ParserError()));
    }
    return std::move(part.recorder.Outline());
}

const XmlElement* FindElement(const XmlOutline& outline, std::string_view name, int depth, std::size_t from) {
    for (std::size_t i = from; i < outline.size(); ++i) {
        // The outline is in document order, so starting after a found element finds the next one.
        if (outline[i].depth == depth && outline[i].name == name) return &outline[i];
    }
    return nullptr;
}

QByteArray XmlEscaped(const QString& text) {
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The tag is a whole start tag ending in '>' or '/>'. An attribute of that name keeps its quotes
// and gets only its value replaced; otherwise the attribute is added before the close. value goes
// in as given.
QByteArray WithAttribute(QByteArrayView tag, QByteArrayView name, QByteArrayView value) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    qsizetype i = 1;
    while (i < tag.size() && !space(tag[i]) && tag[i] != '>' && tag[i] != '/') ++i;
    for (;;) {
        while (i < tag.size() && space(tag[i])) ++i;
        if (i >= tag.size() || tag[i] == '>' || tag[i] == '/') break;
        const qsizetype nameStart = i;
        while (i < tag.size() && !space(tag[i]) && tag[i] != '=') ++i;
        const QByteArrayView attribute = tag.sliced(nameStart, i - nameStart);
        while (i < tag.size() && tag[i] != '"' && tag[i] != '\'') ++i;
        if (i >= tag.size()) break;
        const char quote = tag[i];
        const qsizetype valueStart = ++i;
        while (i < tag.size() && tag[i] != quote) ++i;
        if (attribute == name) {
            // i rests on the closing quote, so only the old value's bytes are dropped.
            return tag.first(valueStart).toByteArray() + value.toByteArray() + tag.sliced(i).toByteArray();
        }
        ++i;
    }
    qsizetype close = tag.size() - 1;
    // For <c r="A1"/>, close steps back onto '/', so the attribute goes before "/>".
    if (close > 0 && tag[close - 1] == '/') --close;
    return tag.first(close).toByteArray() + ' ' + name.toByteArray() + "=\"" + value.toByteArray() + '"' +
           tag.sliced(close).toByteArray();
}

QByteArray Qualified(const std::string& prefix, const char* name) {
    return prefix.empty() ? QByteArray(name) : QByteArray::fromStdString(prefix) + ':' + name;
}

QByteArray Slice(const QByteArray& bytes, qint64 from, qint64 to) {
    return bytes.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(to - from));
}

QByteArray Spliced(const QByteArray& xml, std::vector<Splice> splices) {
    // A stable sort keeps splices that start at one offset in their given order.
    std::stable_sort(splices.begin(), splices.end(),
                     [](const Splice& a, const Splice& b) { return a.from < b.from; });
    QByteArray out;
    qint64 at = 0;
    for (const Splice& s : splices) {
        // Each splice replaces bytes [from, to) with its text; the bytes between splices are
        // copied unchanged.
        out += Slice(xml, at, s.from) + s.with;
        at = s.to;
    }
    return out + xml.mid(static_cast<qsizetype>(at));
}

} // namespace formats
