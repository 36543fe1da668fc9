/*
 * Writes four result columns into a copy of the sheet's XML rather than building a new sheet.
 * PlaceResults picks the columns from the header row: either over result columns already titled
 * there or just past every column the sheet uses. PatchedHead and PatchedTail then widen the
 * dimension, column widths and auto-filter to cover them. For each row, AppendPatchedRow splices
 * in cells built by ResultCellWriter, so the order of calls is place first, then head, rows and
 * tail with the same ResultPlace.
 */
#include "book/xlsx_sheet_patch.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>

#include "book/xlsx_cell_values.h"
#include "formats/file_error.h"

namespace book {

using formats::FileError;
using formats::FindElement;
using formats::Qualified;
using formats::Row;
using formats::Slice;
using formats::Splice;
using formats::Spliced;
using formats::WithAttribute;
using formats::XmlElement;
using formats::XmlEscaped;
using formats::XmlOutline;
using priced::ResultColumnsAt;
using priced::ResultTitles;
using priced::RowResult;

namespace {

// In order: the duty and the sum to pay as numbers, then the basis and the error as texts, as
// Results writes them.
constexpr int kResultColumns = 4;
// Widths of our columns in characters: two amounts, then two texts that run long.
constexpr std::array<const char*, kResultColumns> kWidths = {"14", "14", "40", "40"};

// The reference in A1 form: the column's letters followed by the row number.
QByteArray Ref(int column, qint64 row) {
    return ColumnLetters(column) + QByteArray::number(row);
}

} // namespace

// std::to_chars gives the shortest text that reads back as the same value; if it fails, the cell
// gets "0".
QByteArray SheetNumber(tariff::Money amount) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, MoneyToSheetNumber(amount));
    return error == std::errc() ? QByteArray(text, end - text) : QByteArray("0");
}

namespace {

// The <cols> of the head with ours set: a range of the input's that covers our columns is cut
// around them, keeping its own attributes on both sides.
QByteArray PatchedCols(const SheetFrame& frame, const XmlElement* cols, const ResultPlace& place) {
    // Our columns, both ends inclusive; with place.first 7 they are 7 to 10.
    const int first = place.first, last = place.first + kResultColumns - 1;
    struct Col {
        int min;
        QByteArray xml;
    };
    std::vector<Col> out;
    // Reuses the namespace prefix of the existing <cols>, or else the sheet's, so the new elements
    // match the document's qualified names.
    const std::string prefix = cols != nullptr ? cols->prefix : frame.prefix;
    for (int i = 0; i < kResultColumns; ++i) {
        const QByteArray n = QByteArray::number(first + i);
        out.push_back({first + i, "<" + Qualified(prefix, "col") + " min=\"" + n + "\" max=\"" + n +
                                      "\" width=\"" + kWidths[static_cast<std::size_t>(i)] +
                                      "\" customWidth=\"1\"/>"});
    }
    if (cols != nullptr) {
        // Only direct "col" children of this <cols> are considered: depth 3, lying between its
        // start tag and its end tag.
        for (const XmlElement& col : frame.headOutline) {
            if (col.depth != 3 || col.name != "col" || col.begin < cols->startEnd || col.end > cols->endBegin)
                continue;
            const QByteArray tag = Slice(frame.head, col.begin, col.end);
            const int min = col.AttrText("min").toInt(), max = col.AttrText("max").toInt();
            // A range clear of our columns is kept as it stands.
            if (max < first || min > last) {
                out.push_back({min, tag});
                continue;
            }
            // A range that overlaps ours keeps only its parts outside them; min 5 max 12 with ours
            // at 7 to 10 becomes 5 to 6 and 11 to 12. A range wholly inside ours is dropped.
            if (min < first) out.push_back({min, WithAttribute(tag, "max", QByteArray::number(first - 1))});
            if (max > last)
                out.push_back({last + 1, WithAttribute(tag, "min", QByteArray::number(last + 1))});
        }
    }
    // Orders the ranges by min; the stable sort keeps equal mins in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](const Col& a, const Col& b) { return a.min < b.min; });
    QByteArray xml = cols != nullptr ? Slice(frame.head, cols->begin, cols->startEnd)
                                     : "<" + Qualified(prefix, "cols") + ">";
    // A self-closed <cols/> is reopened so that the col elements can follow it.
    if (xml.endsWith("/>")) xml = xml.chopped(2) + ">";
    for (const Col& c : out) xml += c.xml;
    return xml + "</" + Qualified(prefix, "cols") + ">";
}

} // namespace

std::optional<CellRange> ParseRange(QByteArrayView ref) {
    // Reads one corner: "$" markers are removed and the letters are read as a column of at most
    // 16384. The rest must be a positive row number.
    const auto corner = [](QByteArrayView text, int& column, qint64& row) {
        const QByteArray plain = text.toByteArray().replace('$', "");
        column = ReferenceColumn(plain.constData(), 16384);
        const QByteArray digits = plain.mid(ColumnLetters(column).size());
        bool ok = false;
        row = digits.toLongLong(&ok);
        return ok && column > 0 && column <= 16384 && row > 0;
    };
    CellRange range;
    const qsizetype colon = ref.indexOf(':');
    const QByteArrayView a = colon < 0 ? ref : ref.first(colon);
    // A single cell such as "B3" gives both corners the same.
    const QByteArrayView b = colon < 0 ? ref : ref.sliced(colon + 1);
    if (!corner(a, range.column1, range.row1) || !corner(b, range.column2, range.row2)) return std::nullopt;
    return range;
}

QByteArray RangeText(const CellRange& range) {
    return Ref(range.column1, range.row1) + ':' + Ref(range.column2, range.row2);
}

// Grows a range only if its top row is the header row and its right edge lies between the column
// just before ours and the one before our last. With ours at 7 to 10, A1:F50 becomes A1:J50, while
// A1:C50 or A1:J50 give nullopt.
std::optional<CellRange> GrownRange(QByteArrayView ref, const ResultPlace& place) {
    std::optional<CellRange> range = ParseRange(ref);
    const int last = place.first + kResultColumns - 1;
    if (!range || range->row1 != place.headerRow || range->column2 < place.first - 1 ||
        range->column2 >= last)
        return std::nullopt;
    range->column2 = last;
    return range;
}

ResultPlace PlaceResults(const SheetFrame& frame, const Row& header, const RowXml& headerXml) {
    ResultPlace place;
    place.headerRow = headerXml.number;
    // Result titles already in the header mean their columns are rewritten: `at` is a zero-based
    // index, so the first column is at + 1.
    if (const auto at = ResultColumnsAt(header)) {
        place.first = static_cast<int>(*at) + 1;
        place.replacing = true;
        return place;
    }
    // Otherwise our columns start after the widest of three: the header's cell count, the last
    // cell in the header row and the dimension's right edge. With 5 header cells, a last cell in
    // column 6 and a dimension of A1:H100, first is 9.
    int used = static_cast<int>(header.size());
    if (!headerXml.cells.empty()) used = std::max(used, headerXml.cells.back().column);
    if (const XmlElement* dimension = FindElement(frame.headOutline, "dimension", 2)) {
        if (const auto range = ParseRange(dimension->AttrText("ref").toLatin1()))
            used = std::max(used, range->column2);
    }
    place.first = used + 1;
    return place;
}

// The style of the last header cell, in the row's order, that lies left of our columns, or 0 when
// there is none; the result header can take it.
int HeaderStyle(const RowXml& headerXml, const ResultPlace& place) {
    int style = 0;
    for (const RowXml::CellSpan& cell : headerXml.cells) {
        if (cell.column < place.first) style = cell.style;
    }
    return style;
}

QByteArray PatchedHead(const SheetFrame& frame, const ResultPlace& place) {
    const XmlOutline& outline = frame.headOutline;
    std::vector<Splice> splices;
    // The dimension grows to reach our last column and at least the header row, keeping its left
    // and top.
    if (const XmlElement* dimension = FindElement(outline, "dimension", 2)) {
        if (auto range = ParseRange(dimension->AttrText("ref").toLatin1())) {
            range->column2 = std::max(range->column2, place.first + kResultColumns - 1);
            range->row2 = std::max(range->row2, place.headerRow);
            splices.push_back({dimension->begin, dimension->startEnd,
                               WithAttribute(Slice(frame.head, dimension->begin, dimension->startEnd), "ref",
                                             RangeText(*range))});
        }
    }
    const XmlElement* cols = FindElement(outline, "cols", 2);
    if (cols != nullptr) {
        splices.push_back({cols->begin, cols->end, PatchedCols(frame, cols, place)});
    } else if (const XmlElement* sheetData = FindElement(outline, "sheetData", 2)) {
        splices.push_back({sheetData->begin, sheetData->begin, PatchedCols(frame, nullptr, place)});
    }
    // All splices are applied to the head in one pass.
    return Spliced(frame.head, std::move(splices));
}

QByteArray PatchedTail(const SheetFrame& frame, const ResultPlace& place) {
    const XmlElement* filter = FindElement(frame.tailOutline, "autoFilter", 2);
    // The tail is returned unchanged when it has no auto-filter, or when GrownRange declines its
    // range.
    if (filter == nullptr) return frame.tail;
    const auto grown = GrownRange(filter->AttrText("ref").toLatin1(), place);
    if (!grown) return frame.tail;
    return Slice(frame.tail, 0, filter->begin) +
           WithAttribute(Slice(frame.tail, filter->begin, filter->startEnd), "ref", RangeText(*grown)) +
           frame.tail.mid(static_cast<qsizetype>(filter->startEnd));
}

ResultCellWriter::ResultCellWriter(const ResultPlace& place, const ResultStyles& styles) : styles_(styles) {
    // The letters of our four columns are computed once and reused for every row.
    for (int i = 0; i < kResultColumns; ++i)
        letters_[static_cast<std::size_t>(i)] = ColumnLetters(place.first + i);
}

// Leaves the start tag open after the reference and style so that the caller can add a type or
// close it. Style 0 is not written.
void ResultCellWriter::Start(int index, qint64 row, int style, QByteArray& out) const {
    out += "<c r=\"";
    out += letters_[static_cast<std::size_t>(index)];
    out += QByteArray::number(row);
    if (style != 0) {
        out += "\" s=\"";
        out += QByteArray::number(style);
    }
    out += '"';
}

void ResultCellWriter::Text(int index, qint64 row, const QString& text, int style, QByteArray& out) {
    Start(index, row, style, out);
    // The rest of the cell after its reference is cached per text, since titles and repeated basis
    // texts recur row after row.
    auto known = texts_.constFind(text);
    if (known == texts_.constEnd()) {
        if (texts_.size() >= 4096) texts_.clear(); // errors quoting every row's own cell: keep it small
        // Leading or trailing whitespace needs xml:space="preserve", or readers may trim it.
        const bool keepSpaces = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
        known = texts_.insert(text, " t=\"inlineStr\"><is><t" +
                                        QByteArray(keepSpaces ? " xml:space=\"preserve\"" : "") + '>' +
                                        SheetText(text) + "</t></is></c>");
    }
    out += *known;
}

void ResultCellWriter::Number(int index, qint64 row, tariff::Money amount, int style, QByteArray& out) const {
    Start(index, row, style, out);
    // A value with no type attribute is read as a number.
    out += "><v>";
    out += SheetNumber(amount);
    out += "</v></c>";
}

void ResultCellWriter::Header(qint64 row, QByteArray& out) {
    const QStringList titles = ResultTitles();
    for (int i = 0; i < kResultColumns; ++i) Text(i, row, titles[i], styles_.header, out);
}

void ResultCellWriter::Results(qint64 row, const RowResult& result, QByteArray& out) {
    // An absent value gets no cell at all, leaving that column empty in this row.
    if (result.duty) Number(0, row, *result.duty, styles_.kopecks, out);
    if (result.toPay) Number(1, row, *result.toPay, styles_.rubles, out);
    if (!result.basis.isEmpty()) Text(2, row, result.basis, 0, out);
    if (!result.error.isEmpty()) Text(3, row, result.error, 0, out);
}

void AppendPatchedRow(const RowXml& row, const ResultPlace& place, QByteArrayView cells, QByteArray& out) {
    const int last = place.first + kResultColumns - 1;
    // Our cells go before the first existing cell at or right of our first column, or before the
    // row's end tag.
    qsizetype insertAt = row.endTagBegin;
    bool inOurs = false;
    for (const RowXml::CellSpan& cell : row.cells) {
        if (cell.column < place.first) continue;
        if (cell.column <= last) {
            // An existing cell in our columns is only expected when they are being replaced;
            // otherwise the placement was based on a wrong sheet size, so the book is refused.
            if (!place.replacing)
                throw FileError(
                    QStringLiteral(
                        "Строка %1 листа заполнена дальше столбца %2, с которого идут результаты: книга "
                        "указывает размер листа неверно. Сохраните её заново в своей программе.")
                        .arg(row.number)
                        .arg(QString::fromLatin1(ColumnLetters(place.first))));
            inOurs = true;
        }
        insertAt = std::min(insertAt, cell.begin);
    }
    // The bytes between the previous row and this one are copied first.
    out += row.gap;
    // With nothing to add and no old result to remove, the row is copied byte for byte.
    if (cells.isEmpty() && !inOurs) {
        out += row.xml;
        return;
    }
    // A row written <row …/> holds no cell, so no case and no result either: it went out whole
    // above, and every row that gets here has an end tag of its own.
    assert(row.endTagBegin < row.xml.size());
    QByteArray start = row.xml.first(row.startTagEnd).toByteArray();
    // The row's span of columns, where it gives one, takes ours in.
    const qsizetype spans = start.indexOf(" spans=\"");
    // A span such as "1:5" has its upper end raised to our last column, here "1:10"; an upper end
    // already past it is left alone.
    if (spans >= 0) {
        const qsizetype colon = start.indexOf(':', spans);
        const qsizetype quote = start.indexOf('"', spans + 8);
        if (colon > 0 && colon < quote && start.mid(colon + 1, quote - colon - 1).toInt() < last)
            start = start.first(colon + 1) + QByteArray::number(last) + start.sliced(quote);
    }
    out += start;
    out += QByteArrayView(row.xml).sliced(row.startTagEnd, insertAt - row.startTagEnd);
    out += cells;
    qsizetype at = insertAt;
    // Copies the rest of the row, dropping old cells in our columns and keeping the cells to their
    // right, along with the text between them, in their order.
    for (const RowXml::CellSpan& cell : row.cells) {
        if (cell.column < place.first || cell.begin < at) continue;
        if (cell.column <= last) {
            at = cell.end;
            continue;
        }
        out += QByteArrayView(row.xml).sliced(at, cell.end - at);
        at = cell.end;
    }
    // Copies what follows the last cell, including the row's end tag.
    out += QByteArrayView(row.xml).sliced(at);
}

QByteArray SheetText(const QString& text) {
    // A control character other than tab and line feed, and the two non-characters, cannot
    // stand in XML as they are.
    const auto unfit = [](char16_t c) {
        return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF;
    };
    // Characters that cannot stand in XML are turned into escapes first, and then the text is
    // XML-escaped.
    return XmlEscaped(EncodeEscapes(text, unfit));
}

} // namespace book
