// The .xlsx reader on books as spreadsheets write them: each kind of cell comes out with its
// type, numbers with the decimal text the book stores, dates by their style.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "book/xlsx_reader.h"
#include "formats/cells.h"
#include "formats/file_error.h"
#include "tests/cases/xlsx_books.h"
#include "tests/cases/xlsx_print.h"

namespace {

using xlsx_books::Describe;

// Writes the parts as a zip in a temporary folder and returns the file's bytes, so the reader can
// be fed from memory. It returns an empty array if writing or reading back fails. The folder goes
// away on return, after the bytes are read.
QByteArray ToBytes(const std::vector<xlsx_books::Part>& parts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.xlsx"));
    if (!xlsx_books::WriteZip(path, parts)) return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads every row of one sheet from an in-memory buffer, the first sheet when sheet is empty, and
// returns them as Describe's typed texts.
std::vector<QStringList> ReadAll(const QByteArray& book, const QString& sheet = {}) {
    QBuffer buffer;
    buffer.setData(book);
    buffer.open(QIODevice::ReadOnly);
    book::XlsxReader reader(&buffer, sheet);
    std::vector<QStringList> rows;
    formats::Row row;
    while (reader.ReadRow(row)) rows.push_back(Describe(row));
    // After the last row, progress must stand at the full 1000 per mille.
    EXPECT_EQ(reader.Permille(), 1000);
    return rows;
}

// Four shared strings at indices 0 to 3: a plain one, rich-text runs with a phonetic guide, one
// with _xHHHH_ escapes, and an empty item.
const QByteArray kStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"4\" uniqueCount=\"4\">"
    "<si><t>Цена иска</t></si>"
    "<si><r><t>Ива</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">нов </t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>ИГНОР</t></rPh></si>"
    "<si><t>строка_x000D_ вторая_x005F_x0041_</t></si>"
    "<si/></sst>";

// numFmt ids: 14 a built-in date, 4 "#,##0.00", 20 a built-in time; 164 a Russian date,
// 165 an amount with a quoted currency, 166 minutes and seconds, 167 a month name.
const QByteArray kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"4\">"
    "<numFmt numFmtId=\"164\" formatCode=\"[$-419]DD.MM.YYYY\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00\\ &quot;дней&quot;;[Red]\\-#,##0.00\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"mm:ss\"/>"
    "<numFmt numFmtId=\"167\" formatCode=\"mmmm\"/>"
    "</numFmts><cellXfs count=\"8\">"
    "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"4\"/><xf numFmtId=\"20\"/>"
    "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/>"
    "</cellXfs></styleSheet>";

// A set of rows, the rows expected back, and whether the workbook uses the 1904 date system.
struct CellCase {
    const char* what;
    QByteArray rows;
    std::vector<QStringList> expected;
    bool date1904 = false;
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.what;
}

class XlsxCells : public ::testing::TestWithParam<CellCase> {};

// Every case shares the same strings and styles, so only a cell's s and t attributes choose how it
// is read.
TEST_P(XlsxCells, ComeOutWithTheirTypes) {
    const CellCase& c = GetParam();
    EXPECT_EQ(ReadAll(ToBytes(xlsx_books::OneSheet(c.rows, kStrings, kStyles, c.date1904))), c.expected)
        << c.what;
}

// An absent row reads as no cells at all.
const QStringList kEmptyRow;

// Worked cases. _x000D_ decodes to a carriage return, while _x005F_ decodes to an underscore and
// leaves _x0041_ as literal text. The empty shared string gives T: with nothing after. Style 4
// keeps the date of 45566.75 and drops its time. Styles 3 and 6 stay numbers. Serial 60 would fall
// on 29 February 1900, which never existed, so it stays a number, as does -3. In 1904 mode 44104
// is 2024-10-01, which is 1462 below that day's 1900 serial, 45566. Cells without r follow the
// previous cell, and a row without r follows row 5.
INSTANTIATE_TEST_SUITE_P(
    Table, XlsxCells,
    ::testing::Values(
        CellCase{
            "shared strings: runs joined, phonetic guide left out, escapes decoded",
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
            "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c><c r=\"E1\"><v>7</v></c></row>",
            {{"T:Цена иска", "T:Иванов ", "T:строка\r вторая_x0041_", "T:", "N:7"}}},
        CellCase{"numbers keep the decimal text the book stores, whatever their format",
                 "<row r=\"1\"><c r=\"A1\" s=\"2\"><v>1500000.5</v></c><c r=\"B1\" "
                 "t=\"n\"><v>1500000.1000000001</v></c>"
                 "<c r=\"C1\"><v>1.5E-3</v></c><c r=\"D1\"><v>-0</v></c><c r=\"E1\" "
                 "s=\"5\"><v>12.30</v></c></row>",
                 {{"N:1500000.5", "N:1500000.1000000001", "N:1.5E-3", "N:-0", "N:12.30"}}},
        CellCase{
            "inline strings, formula results, errors and booleans",
            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>=СУММ(A1)</t></is></c>"
            "<c r=\"B1\" t=\"str\"><f>A1&amp;\"x\"</f><v>итог</v></c><c r=\"C1\" t=\"e\"><v>#DIV/0!</v></c>"
            "<c r=\"D1\" t=\"b\"><v>1</v></c><c r=\"E1\" t=\"b\"><v>0</v></c>"
            "<c r=\"F1\"><f>1+1</f><v>2</v></c></row>",
            {{"T:=СУММ(A1)", "T:итог", "T:#DIV/0!", "B:1", "B:0", "N:2"}}},
        CellCase{"dates by their style: built-in, Russian custom, month name; time and amounts stay numbers",
                 "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45566</v></c><c r=\"B1\" s=\"4\"><v>45566.75</v></c>"
                 "<c r=\"C1\" s=\"7\"><v>45702</v></c><c r=\"D1\" s=\"3\"><v>0.5</v></c>"
                 "<c r=\"E1\" s=\"6\"><v>45566</v></c><c r=\"F1\" s=\"5\"><v>45566</v></c>"
                 "<c r=\"G1\" t=\"d\"><v>2025-02-14T00:00:00</v></c></row>",
                 {{"D:2024-10-01", "D:2024-10-01", "D:2025-02-14", "N:0.5", "N:45566", "N:45566",
                   "D:2025-02-14"}}},
        CellCase{"the 1900 system's early days and its day that never was",
                 "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c><c r=\"B1\" s=\"1\"><v>59</v></c>"
                 "<c r=\"C1\" s=\"1\"><v>60</v></c><c r=\"D1\" s=\"1\"><v>61</v></c><c r=\"E1\" "
                 "s=\"1\"><v>-3</v></c></row>",
                 {{"D:1900-01-01", "D:1900-02-28", "N:60", "D:1900-03-01", "N:-3"}}},
        CellCase{"the 1904 system",
                 "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>44104</v></c></row>",
                 {{"D:1904-01-01", "D:2024-10-01"}},
                 true},
        CellCase{
            "gaps in the references are empty cells, skipped rows empty rows, trailing blanks dropped",
            "<row r=\"2\"><c r=\"C2\"><v>3</v></c><c r=\"E2\" t=\"s\"><v>0</v></c><c r=\"F2\" s=\"2\"/></row>"
            "<row r=\"5\"><c><v>1</v></c><c><v>2</v></c></row><row><c r=\"B6\"><v>9</v></c></row>",
            {kEmptyRow,
             {"", "", "N:3", "", "T:Цена иска"},
             kEmptyRow,
             kEmptyRow,
             {"N:1", "N:2"},
             {"", "N:9"}}}));

// Without a name, the first sheet in book order is read. XlsxSheetNames lists the sheets in that
// order, and a reader opened on a path reports the sheet it chose.
TEST(XlsxSheets, FirstByDefaultOrTheOneNamed) {
    const QByteArray book = ToBytes(xlsx_books::Book(
        {{"Дела", xlsx_books::SheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")},
         {"Архив 2023", xlsx_books::SheetXml("<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>")}}));
    EXPECT_EQ(ReadAll(book), (std::vector<QStringList>{{"N:1"}}));
    EXPECT_EQ(ReadAll(book, QStringLiteral("Архив 2023")), (std::vector<QStringList>{{"N:2"}}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("книга.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(book);
    f.close();
    EXPECT_EQ(book::XlsxSheetNames(path),
              (QStringList{QStringLiteral("Дела"), QStringLiteral("Архив 2023")}));
    book::XlsxReader named(path, QStringLiteral("Архив 2023"));
    EXPECT_EQ(named.SheetName(), QStringLiteral("Архив 2023"));
}

// A name typed in another case finds its sheet; where two sheets differ only in case, the one
// named exactly is read.
TEST(XlsxSheets, ANameInAnotherCaseFindsItsSheet) {
    // Each sheet holds one distinct number, so the value read shows which sheet was chosen.
    const auto sheet = [](const char* value) {
        return xlsx_books::SheetXml("<row r=\"1\"><c r=\"A1\"><v>" + QByteArray(value) + "</v></c></row>");
    };
    const QByteArray book = ToBytes(xlsx_books::Book(
        {{"Дела", sheet("1")}, {"Реестр", sheet("2")}, {"РЕЕСТР", sheet("3")}, {"Архив", sheet("4")}}));
    // "архив" has no exact match, so the match ignoring case is used. Where Реестр and РЕЕСТР both
    // exist, each exact name picks its own sheet.
    EXPECT_EQ(ReadAll(book, QStringLiteral("архив")), (std::vector<QStringList>{{"N:4"}}));
    EXPECT_EQ(ReadAll(book, QStringLiteral("Реестр")), (std::vector<QStringList>{{"N:2"}}));
    EXPECT_EQ(ReadAll(book, QStringLiteral("РЕЕСТР")), (std::vector<QStringList>{{"N:3"}}));
    // A name that matches none throws, and the message lists every sheet in book order, each in
    // guillemets.
    try {
        ReadAll(book, QStringLiteral("Реестры"));
        ADD_FAILURE() << "a sheet the book lacks was read";
    } catch (const formats::FileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("В книге нет листа «Реестры». Листы книги: «Дела», «Реестр», "
                                              "«РЕЕСТР», «Архив»."));
    }
}

// 2000 rows, so that progress can be seen between 0 and 1000 while reading. It must never fall,
// and it must end at 1000.
TEST(XlsxSheets, ProgressFollowsTheSheet) {
    QByteArray rows;
    for (int i = 1; i <= 2000; ++i)
        rows += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) + "\"><v>" +
                QByteArray::number(i) + "</v></c></row>";
    QBuffer buffer;
    buffer.setData(ToBytes(xlsx_books::OneSheet(rows)));
    buffer.open(QIODevice::ReadOnly);
    book::XlsxReader reader(&buffer, {});
    formats::Row row;
    int last = 0;
    bool between = false;
    int count = 0;
    while (reader.ReadRow(row)) {
        ++count;
        EXPECT_GE(reader.Permille(), last);
        last = reader.Permille();
        between = between || (last > 0 && last < 1000);
    }
    EXPECT_EQ(count, 2000);
    EXPECT_TRUE(between);
    EXPECT_EQ(reader.Permille(), 1000);
}

} // namespace
