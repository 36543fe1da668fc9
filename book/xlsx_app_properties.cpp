#include "book/xlsx_app_properties.h"

#include <vector>

#include "formats/file_error.h"
#include "formats/xml_outline.h"
#include "priced/priced_table.h"

namespace book {

using formats::FileError;
using formats::FindElement;
using formats::OutlinePart;
using formats::WithAttribute;
using formats::XmlElement;
using formats::XmlEscaped;
using formats::XmlOutline;

namespace {

// The text of an element as the part writes it, its five escapes read back.
QString ElementText(const QByteArray& xml, const XmlElement& e) {
    if (e.Empty()) return {};
    QString text = QString::fromUtf8(xml.mid(e.startEnd, e.endBegin - e.startEnd));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The children of local name `name` of the element `parent` (an index into `outline`).
std::vector<const XmlElement*> Children(const XmlOutline& outline, std::size_t parent, const char* name) {
    std::vector<const XmlElement*> found;
    const XmlElement& p = outline[parent];
    for (std::size_t i = parent + 1; i < outline.size() && outline[i].begin < p.end; ++i) {
        if (outline[i].depth == p.depth + 1 && outline[i].name == name) found.push_back(&outline[i]);
    }
    return found;
}

std::size_t IndexOf(const XmlOutline& outline, const XmlElement* e) {
    return static_cast<std::size_t>(e - outline.data());
}

const XmlElement* Vector(const XmlOutline& outline, const char* holder) {
    const XmlElement* h = FindElement(outline, holder, 2);
    if (h == nullptr) return nullptr;
    const std::vector<const XmlElement*> vectors = Children(outline, IndexOf(outline, h), "vector");
    return vectors.size() == 1 ? vectors.front() : nullptr;
}

} // namespace

QByteArray AddSheetToAppProperties(const QByteArray& xml, const QString& partName, const QStringList& sheets,
                                   const QString& added) {
    XmlOutline outline;
    try {
        outline = OutlinePart(xml, 5, partName);
    } catch (const FileError&) {
        return xml;
    }
    const XmlElement* pairs = Vector(outline, "HeadingPairs");
    const XmlElement* titles = Vector(outline, "TitlesOfParts");
    if (pairs == nullptr || titles == nullptr) return xml;
    const std::vector<const XmlElement*> names = Children(outline, IndexOf(outline, titles), "lpstr");
    const std::vector<const XmlElement*> variants = Children(outline, IndexOf(outline, pairs), "variant");
    if (names.empty() || variants.size() % 2 != 0) return xml;

    // Each pair of variants is a group's name and how many titles it has, in the titles' order:
    // the worksheets are the group whose titles are all sheets of the book.
    qsizetype first = 0;
    for (std::size_t g = 0; g < variants.size(); g += 2) {
        const std::vector<const XmlElement*> count =
            Children(outline, IndexOf(outline, variants[g + 1]), "i4");
        if (count.size() != 1) return xml;
        bool ok = false;
        const qsizetype n = ElementText(xml, *count.front()).trimmed().toLongLong(&ok);
        if (!ok || n < 0 || first + n > static_cast<qsizetype>(names.size())) return xml;
        bool worksheets = n > 0;
        for (qsizetype i = first; i < first + n && worksheets; ++i)
            worksheets = sheets.contains(ElementText(xml, *names[static_cast<std::size_t>(i)]));
        if (!worksheets) {
            first += n;
            continue;
        }
        // From the end of the part backwards, so that each splice leaves the places before it.
        const XmlElement& last = *names[static_cast<std::size_t>(first + n - 1)];
        const QByteArray name =
            QByteArray::fromStdString(last.prefix.empty() ? last.name : last.prefix + ':' + last.name);
        QByteArray out = xml;
        out.insert(last.end, "<" + name + ">" + XmlEscaped(added) + "</" + name + ">");
        const QByteArray tag = out.mid(titles->begin, titles->startEnd - titles->begin);
        const QByteArray size = QByteArray::number(static_cast<qulonglong>(names.size() + 1));
        out.replace(titles->begin, tag.size(), WithAttribute(tag, "size", size));
        const XmlElement& i4 = *count.front(); // in HeadingPairs, before the titles
        out.replace(i4.startEnd, i4.endBegin - i4.startEnd, QByteArray::number(n + 1));
        return out;
    }
    return xml;
}

} // namespace book
