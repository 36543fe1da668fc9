/*
 * Adds the two number formats and cell styles that the amounts use to a styles part, reusing any
 * the book already has. PatchStyles outlines the part to depth 3. FormatId finds or appends each
 * numFmt, and XfIndex finds or appends an xf that shows it. Grow turns the appended XML into
 * splices that insert it and rewrite each list's count. All splices are applied in one pass, and
 * every other byte stays as it was.
 */
#include "book/xlsx_styles_patch.h"

#include <QString>

#include <algorithm>
#include <vector>

#include "formats/xml_outline.h"

namespace book {

using formats::FindElement;
using formats::OutlinePart;
using formats::Qualified;
using formats::Slice;
using formats::Splice;
using formats::Spliced;
using formats::WithAttribute;
using formats::XmlElement;
using formats::XmlOutline;

namespace {

// The kopecks' code comes first, then the rubles', in the same order as the indices PatchStyles
// fills.
constexpr const char* kCodes[2] = {"#,##0.00", "#,##0"};
// Ids below 164 are the built-in formats.
constexpr int kFirstCustomFormat = 164;

// Direct children only: one level deeper than the parent and lying inside its content.
std::vector<const XmlElement*> Children(const XmlOutline& outline, const XmlElement* parent,
                                        const char* name) {
    std::vector<const XmlElement*> children;
    if (parent == nullptr) return children;
    for (const XmlElement& e : outline) {
        if (e.depth == parent->depth + 1 && e.name == name && e.begin >= parent->startEnd &&
            e.end <= parent->end)
            children.push_back(&e);
    }
    return children;
}

// An absent attribute counts as 0.
bool Plain(const XmlElement& xf, const char* attribute) {
    const std::string* value = xf.Attr(attribute);
    return value == nullptr || *value == "0";
}

// The list element `name` with `added` appended and its count made true; a new one at `where`
// when the part has none.
void Grow(const QByteArray& xml, const XmlElement* list, std::size_t existing, const QByteArray& added,
          const std::string& prefix, const char* name, qint64 where, std::vector<Splice>& splices) {
    if (added.isEmpty()) return;
    const QByteArray closing = "</" + Qualified(prefix, name) + ">";
    // Each added element is self-closing, with one "<" and no "</": two numFmt appended to three
    // existing ones give a count of 5.
    const std::size_t count = existing + static_cast<std::size_t>(added.count("<") - added.count("</"));
    const QByteArray countText = QByteArray::number(static_cast<qulonglong>(count));
    if (list == nullptr) {
        splices.push_back(
            {where, where,
             "<" + Qualified(prefix, name) + " count=\"" + countText + "\">" + added + closing});
        return;
    }
    QByteArray start = WithAttribute(Slice(xml, list->begin, list->startEnd), "count", countText);
    if (list->Empty()) {
        // A self-closing list such as <numFmts count="0"/> loses its "/>" and gets the added
        // content and an end tag.
        start = start.chopped(2) + ">";
        splices.push_back(
            {list->begin, list->end, start + added + "</" + Qualified(list->prefix, name) + ">"});
        return;
    }
    splices.push_back({list->begin, list->startEnd, start});
    splices.push_back({list->endBegin, list->endBegin, added});
}

// The id of the number format `code`: the book's own where it has one, else a new one.
int FormatId(const std::vector<const XmlElement*>& formats, const char* code, int& nextId,
             const std::string& prefix, QByteArray& added) {
    for (const XmlElement* f : formats) {
        // A code matches only when written exactly the same; a book holding "# ##0.00" gets a new
        // format.
        if (f->Attr("formatCode") != nullptr && *f->Attr("formatCode") == code)
            return f->AttrText("numFmtId").toInt();
    }
    const int id = nextId++;
    added += "<" + Qualified(prefix, "numFmt") + " numFmtId=\"" + QByteArray::number(id) +
             "\" formatCode=\"" + code + "\"/>";
    return id;
}

// The cell style that shows format `id` and nothing else of its own: the book's where it has one
// (a result priced again), else a new one at the end of cellXfs.
int XfIndex(const std::vector<const XmlElement*>& xfs, int id, std::size_t& xfCount,
            const std::string& prefix, QByteArray& added) {
    // The position among cellXfs is the index a cell's s attribute refers to.
    for (std::size_t i = 0; i < xfs.size(); ++i) {
        const XmlElement& xf = *xfs[i];
        if (xf.AttrText("numFmtId").toInt() == id && Plain(xf, "fontId") && Plain(xf, "fillId") &&
            Plain(xf, "borderId") && Plain(xf, "xfId"))
            return static_cast<int>(i);
    }
    added += "<" + Qualified(prefix, "xf") + " numFmtId=\"" + QByteArray::number(id) +
             "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    return static_cast<int>(xfCount++);
}

} // namespace

StylesPatch PatchStyles(const QByteArray& styles, const QString& partName) {
    const XmlOutline outline = OutlinePart(styles, 3, partName);
    StylesPatch patch;
    // An empty outline leaves the part as it is, with both styles at 0.
    if (outline.empty()) return {styles, 0, 0};
    const XmlElement& root = outline.front();
    const XmlElement* numFmts = FindElement(outline, "numFmts", 2);
    const XmlElement* cellXfs = FindElement(outline, "cellXfs", 2);
    const auto formats = Children(outline, numFmts, "numFmt");
    const auto xfs = Children(outline, cellXfs, "xf");

    int nextId = kFirstCustomFormat;
    // New ids start above the highest the book uses: with 164 and 170 present, the first new id is
    // 171.
    for (const XmlElement* f : formats) nextId = std::max(nextId, f->AttrText("numFmtId").toInt() + 1);
    QByteArray addedFormats, addedXfs;
    std::size_t xfCount = xfs.size();
    const std::string prefix = numFmts != nullptr ? numFmts->prefix : root.prefix;
    const std::string xfPrefix = cellXfs != nullptr ? cellXfs->prefix : root.prefix;
    if (cellXfs == nullptr) {
        // Cells without a style mean the first one: it stays the default.
        addedXfs += "<" + Qualified(xfPrefix, "xf") +
                    " numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
        // The added styles then start at index 1.
        ++xfCount;
    }
    int* indices[2] = {&patch.kopecks, &patch.rubles};
    for (int k = 0; k < 2; ++k) {
        const int id = FormatId(formats, kCodes[k], nextId, prefix, addedFormats);
        *indices[k] = XfIndex(xfs, id, xfCount, xfPrefix, addedXfs);
    }

    std::vector<Splice> splices;
    Grow(styles, numFmts, formats.size(), addedFormats, root.prefix, "numFmts", root.startEnd, splices);
    qint64 xfsAt = root.startEnd;
    // cellXfs goes after whichever of these siblings stands last, or first in the root where none
    // of them does.
    for (const char* before : {"numFmts", "fonts", "fills", "borders", "cellStyleXfs"}) {
        if (const XmlElement* e = FindElement(outline, before, 2)) xfsAt = std::max(xfsAt, e->end);
    }
    Grow(styles, cellXfs, xfs.size(), addedXfs, root.prefix, "cellXfs", xfsAt, splices);
    patch.xml += Spliced(styles, std::move(splices));
    return patch;
}

StylesPatch NewStyles() {
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
        "xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>";
    // Traced through PatchStyles: the default xf has numFmtId 0, so formats 164 and 165 are added,
    // and xfs 1 and 2 are added for kopecks and rubles.
    return PatchStyles(xml, QStringLiteral("styles.xml"));
}

} // namespace book
