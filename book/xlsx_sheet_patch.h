#pragma once
// The priced sheet patched instead of written anew: every row's bytes stay as they came and
// get our four cells; the sheet's head (its size, its columns' widths) and tail (its filter)
// grow to take them. Nothing else of the sheet is touched.

#include <QByteArray>

#include <QHash>

#include <array>
#include <optional>

#include "book/xlsx_sheet_reader.h"
#include "priced/priced_table.h"

namespace book {

// Where our four columns go.
struct ResultPlace {
    int first = 0;          // the column of "Госпошлина", 1 for A
    qint64 headerRow = 0;   // the header's row number
    bool replacing = false; // the header holds our columns already: their old cells go
};

// The cell styles (indices into cellXfs) our cells take.
struct ResultStyles {
    int header = 0;
    int kopecks = 0;
    int rubles = 0;
};

struct CellRange {
    int column1 = 0;
    qint64 row1 = 0;
    int column2 = 0;
    qint64 row2 = 0;
};
std::optional<CellRange> ParseRange(QByteArrayView ref);
QByteArray RangeText(const CellRange& range);

// A range over the header that ends just before our columns (or among them) grown to end with
// them; nothing where the range does not stand that way (it is then left as it is).
std::optional<CellRange> GrownRange(QByteArrayView ref, const ResultPlace& place);

// Our columns in place of ours where the header holds them, else after the last column the
// sheet uses (by its recorded size and by the header row).
ResultPlace PlaceResults(const SheetFrame& frame, const formats::Row& header, const RowXml& headerXml);

// The style of the header's last cell before our columns.
int HeaderStyle(const RowXml& headerXml, const ResultPlace& place);

QByteArray PatchedHead(const SheetFrame& frame, const ResultPlace& place);
QByteArray PatchedTail(const SheetFrame& frame, const ResultPlace& place);

// Our cells of a row in XML, in their order, appended to `out`. Made for a sheet of a million
// rows: the columns' letters are spelt once, and a text that comes back row after row (the legal
// basis, most errors) is escaped once.
class ResultCellWriter {
public:
    ResultCellWriter(const ResultPlace& place, const ResultStyles& styles);
    void Header(qint64 row, QByteArray& out);
    void Results(qint64 row, const priced::RowResult& result, QByteArray& out);

private:
    void Start(int index, qint64 row, int style, QByteArray& out) const;
    void Text(int index, qint64 row, const QString& text, int style, QByteArray& out);
    void Number(int index, qint64 row, tariff::Money amount, int style, QByteArray& out) const;

    ResultStyles styles_;
    std::array<QByteArray, 4> letters_;
    QHash<QString, QByteArray> texts_; // a cell's XML after its reference and style, to its </c>
};

// The row's bytes, appended to `out`, with `cells` put in our columns (their old cells dropped where
// replacing). Throws formats::FileError where a cell of the row stands in our columns though the header does
// not hold them (the book's recorded size was wrong).
void AppendPatchedRow(const RowXml& row, const ResultPlace& place, QByteArrayView cells, QByteArray& out);

// An amount as a number cell's value: the shortest text that reads back as the same double.
QByteArray SheetNumber(tariff::Money amount);

// A text cell's content as the sheet stores it: control characters and anything that would
// read as such an escape written as "_xHHHH_", then escaped for XML.
QByteArray SheetText(const QString& text);

} // namespace book
