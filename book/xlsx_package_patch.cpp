/*
 * Builds the XML text of a patched book's parts by splicing new text into the bytes as read, so
 * everything not touched keeps its bytes. Each function outlines its part to a fixed depth with
 * OutlinePart, finds elements by depth and name, and cuts or inserts at each element's recorded
 * offsets (begin, startEnd, endBegin, end). Grown ranges come from GrownRange with the ResultPlace
 * of our result columns, for the workbook's filter name, a table and its autoFilter alike. New
 * relationship ids and sheet ids are chosen to differ from every one the part already holds.
 */
#include "book/xlsx_package_patch.h"

#include <QDir>
#include <QSet>

#include <algorithm>

#include "book/xlsx_cell_values.h"
#include "book/xlsx_package.h"
#include "formats/file_error.h"
#include "formats/xml_outline.h"
#include "priced/run_summary.h"

namespace book {

using formats::FileError;
using formats::FindElement;
using formats::OutlinePart;
using formats::Qualified;
using formats::Slice;
using formats::Splice;
using formats::Spliced;
using formats::WithAttribute;
using formats::XmlElement;
using formats::XmlEscaped;
using formats::XmlOutline;
using priced::ResultTitles;
using priced::Summary;
using priced::SummaryLine;
using priced::SummaryLines;

namespace {

// The relationships namespace: declared on a new sheet element where the workbook has no prefix
// for it, and the base of a new relationship's Type.
constexpr const char* kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Text before byte offset `at`, then `what`, then the rest.
QByteArray Insert(const QByteArray& xml, qint64 at, const QByteArray& what) {
    return Slice(xml, 0, at) + what + xml.mid(static_cast<qsizetype>(at));
}

// Adds `child` as the last child of `parent`, opening it where it was written as <x/>.
QByteArray AppendChild(const QByteArray& xml, const XmlElement& parent, const QByteArray& child) {
    // A parent with content takes the child just before its end tag.
    if (!parent.Empty()) return Insert(xml, parent.endBegin, child);
    // A self-closing parent has its "/>" cut to ">" and gets an end tag with the same prefix:
    // <sheets/> becomes <sheets>child</sheets>.
    QByteArray start = Slice(xml, parent.begin, parent.end).chopped(2) + ">";
    const QByteArray name = Qualified(parent.prefix, parent.name.c_str());
    return Slice(xml, 0, parent.begin) + start + child + "</" + name + ">" +
           xml.mid(static_cast<qsizetype>(parent.end));
}

// "$A$1:$I$101" of a defined name's formula.
QByteArray AbsoluteRange(const CellRange& r) {
    // Each bound gets '$' before its letters and before its row, so the range stays fixed wherever
    // the name is used.
    return '$' + ColumnLetters(r.column1) + '$' + QByteArray::number(r.row1) + ":$" +
           ColumnLetters(r.column2) + '$' + QByteArray::number(r.row2);
}

QByteArray GrowFilterName(const QByteArray& xml, const XmlOutline& outline, int sheetIndex,
                          const ResultPlace& place) {
    for (const XmlElement& e : outline) {
        // Only this sheet's own filter name: the null test keeps a name with no localSheetId,
        // whose toInt() is 0, from being taken for the first sheet's.
        if (e.depth != 3 || e.name != "definedName" ||
            e.AttrText("name") != QLatin1String("_xlnm._FilterDatabase") ||
            e.AttrText("localSheetId").toInt() != sheetIndex || e.Attr("localSheetId") == nullptr)
            continue;
        // The formula is the element's raw content, e.g. "Sheet1!$A$1:$G$101"; the range is what
        // follows the last '!', and with no '!' lastIndexOf gives -1, so the whole text is the
        // range and no prefix is kept.
        const QByteArray formula = Slice(xml, e.startEnd, e.endBegin);
        const qsizetype bang = formula.lastIndexOf('!');
        const auto grown = GrownRange(formula.mid(bang + 1), place);
        // A range GrownRange does not grow leaves the workbook as it was; only the first matching
        // name is ever rewritten.
        if (!grown) return xml;
        return Slice(xml, 0, e.startEnd) + formula.first(bang + 1) + AbsoluteRange(*grown) +
               xml.mid(static_cast<qsizetype>(e.endBegin));
    }
    return xml;
}

} // namespace

QString SummarySheetName(const QStringList& sheets) {
    // Sheet names are compared without case, so a sheet "итого" also moves on to the next name;
    // the numbered names start at 2.
    const auto taken = [&sheets](const QString& name) { return sheets.contains(name, Qt::CaseInsensitive); };
    QString name = QStringLiteral("Итого");
    if (!taken(name)) return name;
    name = QStringLiteral("Итого (госпошлина)");
    for (int n = 2; taken(name); ++n) name = QStringLiteral("Итого (госпошлина %1)").arg(n);
    return name;
}

QByteArray PatchWorkbook(const QByteArray& workbook, const QString& partName, const QString& name,
                         const QString& relationId, int sheetIndex, const ResultPlace& place) {
    // Offsets of this outline hold only for this text, which is why the grown text is outlined
    // again before the sheet is appended.
    XmlOutline outline = OutlinePart(workbook, 3, partName);
    const XmlElement* sheets = FindElement(outline, "sheets", 2);
    if (outline.empty() || sheets == nullptr)
        throw FileError(
            QStringLiteral("Книга .xlsx повреждена: в части «%1» нет списка листов.").arg(partName));
    // One past the largest sheetId, not the count, so an id left by a removed sheet is not reused:
    // ids 1, 2 and 5 give 6.
    int sheetId = 0;
    for (const XmlElement& e : outline) {
        if (e.depth == 3 && e.name == "sheet") sheetId = std::max(sheetId, e.AttrText("sheetId").toInt());
    }
    QByteArray relPrefix, declare;
    // The prefix the root already declares for a namespace ending in "/relationships"; without one
    // the new element declares "r" for itself.
    for (const auto& [attribute, value] : outline.front().attributes) {
        if (attribute.rfind("xmlns:", 0) == 0 && QByteArray::fromStdString(value).endsWith("/relationships"))
            relPrefix = QByteArray::fromStdString(attribute.substr(6));
    }
    if (relPrefix.isEmpty()) {
        relPrefix = "r";
        declare = QByteArray(" xmlns:r=\"") + kRelationships + '"';
    }
    const QByteArray grown = GrowFilterName(workbook, outline, sheetIndex, place);
    // With no name, only the filter's defined name changes.
    if (name.isEmpty()) return grown;
    const QByteArray sheet = "<" + Qualified(sheets->prefix, "sheet") + " name=\"" + XmlEscaped(name) +
                             "\" sheetId=\"" + QByteArray::number(sheetId + 1) + '"' + declare + ' ' +
                             relPrefix + ":id=\"" + XmlEscaped(relationId) + "\"/>";
    outline = OutlinePart(grown, 3, partName);
    return AppendChild(grown, *FindElement(outline, "sheets", 2), sheet);
}

QByteArray AddRelationship(const QByteArray& rels, const QString& partName, const char* type,
                           const QString& target, QString& id) {
    const XmlOutline outline = OutlinePart(rels, 2, partName);
    if (outline.empty())
        throw FileError(QStringLiteral("Книга .xlsx повреждена: часть «%1» пуста.").arg(partName));
    QSet<QString> ids;
    for (const XmlElement& e : outline) ids.insert(e.AttrText("Id"));
    // The first free "rIdN" from the element count on: a root holding rId1 to rId3 is four
    // elements, so "rId4"; an id already taken is stepped over.
    int n = static_cast<int>(outline.size());
    do id = QStringLiteral("rId%1").arg(n++);
    while (ids.contains(id));
    const QByteArray relationship = "<" + Qualified(outline.front().prefix, "Relationship") + " Id=\"" +
                                    XmlEscaped(id) + "\" Type=\"" + kRelationships + '/' + type +
                                    "\" Target=\"" + XmlEscaped(target) + "\"/>";
    // Appended as the root's last child, with the root's prefix.
    return AppendChild(rels, outline.front(), relationship);
}

QByteArray AddContentType(const QByteArray& types, const QString& part, const char* contentType) {
    const XmlOutline outline = OutlinePart(types, 2, QStringLiteral("[Content_Types].xml"));
    if (outline.empty()) throw FileError(QStringLiteral("Книга .xlsx повреждена: нет списка типов частей."));
    // Override part names carry a leading slash and are matched without case, so a part that
    // already has an override leaves the list unchanged.
    const QString partName = u'/' + part;
    for (const XmlElement& e : outline) {
        if (e.name == "Override" && e.AttrText("PartName").compare(partName, Qt::CaseInsensitive) == 0)
            return types;
    }
    const QByteArray entry = "<" + Qualified(outline.front().prefix, "Override") + " PartName=\"" +
                             XmlEscaped(partName) + "\" ContentType=\"" + contentType + "\"/>";
    return AppendChild(types, outline.front(), entry);
}

QByteArray PatchTable(const QByteArray& table, const QString& partName, const ResultPlace& place) {
    const XmlOutline outline = OutlinePart(table, 3, partName);
    // A table whose headerRowCount is 0 has no header row to take our titles, and stays as it is.
    if (outline.empty() || outline.front().AttrText("headerRowCount") == QLatin1String("0")) return table;
    const XmlElement& root = outline.front();
    const auto old = ParseRange(root.AttrText("ref").toLatin1());
    const auto grown = GrownRange(root.AttrText("ref").toLatin1(), place);
    const XmlElement* columns = FindElement(outline, "tableColumns", 2);
    // Without both ranges, or with a tableColumns that has no children, the part is returned
    // unchanged.
    if (!old || !grown || columns == nullptr || columns->Empty()) return table;
    int id = 0;
    QSet<QString> names;
    std::size_t count = 0;
    // Only depth-3 tableColumn elements count; the highest id gives the next ids, and names are
    // kept lower-cased for the clash test.
    for (const XmlElement& e : outline) {
        if (e.depth != 3 || e.name != "tableColumn") continue;
        id = std::max(id, e.AttrText("id").toInt());
        names.insert(e.AttrText("name").toLower());
        ++count;
    }
    const QStringList titles = ResultTitles();
    QByteArray added;
    // Each column the range gains takes its title by its distance from place.first: with
    // place.first 8 and a range grown from column 7 to column 9, columns 8 and 9 are titled
    // titles[0] and titles[1].
    for (int column = old->column2 + 1; column <= grown->column2; ++column) {
        const QString title = titles[column - place.first];
        // Excel wants the table's names unique; a table that has ours under another column stays.
        if (names.contains(title.toLower())) return table;
        added += "<" + Qualified(columns->prefix, "tableColumn") + " id=\"" + QByteArray::number(++id) +
                 "\" name=\"" + XmlEscaped(title) + "\"/>";
        ++count;
    }
    // Every splice uses offsets of the original text: the table's ref, the autoFilter's ref where
    // it grows, tableColumns' count, and the new columns just before </tableColumns>.
    std::vector<Splice> splices{
        {root.begin, root.startEnd,
         WithAttribute(Slice(table, root.begin, root.startEnd), "ref", RangeText(*grown))}};
    if (const XmlElement* filter = FindElement(outline, "autoFilter", 2)) {
        if (const auto range = GrownRange(filter->AttrText("ref").toLatin1(), place))
            splices.push_back(
                {filter->begin, filter->startEnd,
                 WithAttribute(Slice(table, filter->begin, filter->startEnd), "ref", RangeText(*range))});
    }
    // The old columns plus the added ones, e.g. 7 + 2 = 9.
    splices.push_back({columns->begin, columns->startEnd,
                       WithAttribute(Slice(table, columns->begin, columns->startEnd), "count",
                                     QByteArray::number(static_cast<qulonglong>(count)))});
    splices.push_back({columns->endBegin, columns->endBegin, added});
    return Spliced(table, std::move(splices));
}

QByteArray SummarySheet(const Summary& summary, const ResultStyles& styles) {
    QByteArray rows;
    // Rows are numbered from 1, in the order SummaryLines gives.
    qint64 r = 0;
    for (const SummaryLine& line : SummaryLines(summary)) {
        ++r;
        const bool count = line.kind == SummaryLine::Kind::Count;
        // The amounts stand as numbers in the cell beside, so the unit goes with the title.
        const QString title = count ? line.title : line.title + QStringLiteral(", руб.");
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + '"' +
                (styles.header != 0 ? " s=\"" + QByteArray::number(styles.header) + '"' : QByteArray()) +
                " t=\"inlineStr\"><is><t>" + SheetText(title) + "</t></is></c>";
        if (count) {
            // Counts are plain numbers with no style.
            rows += "<c r=\"B" + n + "\"><v>" + QByteArray::number(line.count) + "</v></c></row>";
        } else {
            // Amounts take the kopecks or the rubles style from `styles`.
            const int style = line.kind == SummaryLine::Kind::Kopecks ? styles.kopecks : styles.rubles;
            rows += "<c r=\"B" + n + "\" s=\"" + QByteArray::number(style) + "\"><v>" +
                    SheetNumber(line.amount) + "</v></c></row>";
        }
    }
    // The sheet stands alone: the default namespace, a dimension from A1 to column B of the last
    // row, column A 60 wide and column B 20.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<dimension ref=\"A1:B" +
           QByteArray::number(r) +
           "\"/><cols><col min=\"1\" max=\"1\" width=\"60\" customWidth=\"1\"/>"
           "<col min=\"2\" max=\"2\" width=\"20\" customWidth=\"1\"/></cols><sheetData>" +
           rows + "</sheetData></worksheet>";
}

QStringList RelatedParts(const QByteArray& rels, const QString& relsName, const QString& baseDir,
                         const char* type) {
    QStringList parts;
    // The slash before `type` makes the whole last segment match: "table" does not take a type
    // ending in "/queryTable".
    const QByteArray suffix = QByteArray("/") + type;
    for (const XmlElement& e : OutlinePart(rels, 2, relsName)) {
        // External targets lie outside the package and are skipped.
        if (e.name != "Relationship" || e.AttrText("TargetMode") == QLatin1String("External")) continue;
        if (!e.AttrText("Type").toLatin1().endsWith(suffix)) continue;
        // Targets resolve against `baseDir`, a leading slash meaning the archive's root.
        parts << ResolvePart(baseDir, e.AttrText("Target"));
    }
    return parts;
}

} // namespace book
