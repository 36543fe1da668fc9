#pragma once
// Where the elements of a part stand, byte by byte, down to a given depth: what we need to
// change a part by splicing a few bytes into it and to copy everything else as it came.

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats {

struct XmlElement {
    std::string name;     // local name
    std::string prefix;   // "x" for <x:row>, empty for the default namespace
    int depth = 0;        // the root is 1
    qint64 begin = 0;     // '<' of the start tag
    qint64 startEnd = 0;  // just past the start tag
    qint64 endBegin = -1; // '<' of the end tag; startEnd for <x/>
    qint64 end = -1;      // just past the element
    std::vector<std::pair<std::string, std::string>> attributes; // qualified name, value

    // The value of the attribute with this local name; null when absent.
    const std::string* Attr(std::string_view local) const;
    QString AttrText(std::string_view local) const;
    bool Empty() const { return endBegin == startEnd; }
};
using XmlOutline = std::vector<XmlElement>;

// Collects the outline as the scan goes: called from its handler.
class OutlineRecorder {
public:
    explicit OutlineRecorder(int maxDepth) : maxDepth_(maxDepth) {}
    void Start(int depth, const char* name, const char** attributes, qint64 offset, int length);
    void End(int depth, qint64 offset, int length);
    XmlOutline& Outline() { return outline_; }

private:
    int maxDepth_;
    XmlOutline outline_;
    std::vector<std::size_t> open_; // indices of the open recorded elements
};

// The outline of a whole part to `maxDepth`. Throws FileError (a DTD, broken XML).
XmlOutline OutlinePart(QByteArrayView xml, int maxDepth, const QString& partName);

// The first element of that local name at that depth, from `from` on; null when none.
const XmlElement* FindElement(const XmlOutline& outline, std::string_view name, int depth,
                              std::size_t from = 0);

// Text with &, <, > and quotes escaped, for an attribute or an element's text.
QByteArray XmlEscaped(const QString& text);

// The start tag `tag` with attribute `name` (qualified) set to `value` (escaped already):
// replaced where present, added before the tag's end where not.
QByteArray WithAttribute(QByteArrayView tag, QByteArrayView name, QByteArrayView value);

// A name with the prefix the part gives its elements ("x:row"), or bare where it gives none.
QByteArray Qualified(const std::string& prefix, const char* name);

// The bytes from `from` up to `to` of a part.
QByteArray Slice(const QByteArray& bytes, qint64 from, qint64 to);

// The bytes from `from` up to `to` replaced by `with`: an insertion where the two are one.
struct Splice {
    qint64 from, to;
    QByteArray with;
};

// `xml` with its splices made, which must not overlap; they may come in any order, and two at
// one place are made in the order given.
QByteArray Spliced(const QByteArray& xml, std::vector<Splice> splices);

} // namespace formats
