// Books as other programs write them, priced book to book: whatever form the sheet's parts take
// (a namespace prefix, rows written as <row/>, a column range running past the data, no size, no
// styles, our columns already there), the result reads back with our four columns in their place,
// the parts we wrote stand in schema order with true counts, and the parts we did not write are
// the input's own bytes.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "book/xlsx_app_properties.h"
#include "book/xlsx_book_patcher.h"
#include "book/xlsx_reader.h"
#include "book/xlsx_writer.h"
#include "cases/case_run.h"
#include "formats/cells.h"
#include "formats/file_error.h"
#include "priced/priced_table.h"
#include "tests/cases/xlsx_books.h"
#include "tests/cases/xlsx_parts.h"
#include "tests/cases/xlsx_print.h"
#include "tests/cases/xlsx_structure.h"

namespace {

using xlsx_books::Part;

// The main spreadsheet namespace. Every worksheet built here binds it as the default namespace;
// the prefixed case binds it to x: instead.
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A minimal style sheet with three cell formats. Index 1 is bold and is used by kHeader's titles.
// Index 2 uses custom number format 164 and is used by kCase's claim. Cases with no styles pass an
// empty array instead.
const QByteArray kStyles =
    "<styleSheet xmlns=\"" + kMain +
    "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"# ##0.00 &quot;₽&quot;\"/></numFmts>"
    "<fonts count=\"2\"><font/><font><b/></font></fonts><fills count=\"1\"><fill/></fills>"
    "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\"/><xf "
    "numFmtId=\"164\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
    "builtinId=\"0\"/></cellStyles></styleSheet>";

// Wraps rows in sheetData under the default namespace. Whatever goes before sheetData, such as
// dimension or cols, comes in as head. Whatever follows it, such as autoFilter, comes in as tail,
// so each case keeps the worksheet's element order.
QByteArray Worksheet(const QByteArray& head, const QByteArray& rows, const QByteArray& tail = {}) {
    return "<worksheet xmlns=\"" + kMain + "\">" + head + "<sheetData>" + rows + "</sheetData>" + tail +
           "</worksheet>";
}

// Two bold inline-string titles in A and B. With kCase they make the two-column input that most
// cases price, so our columns begin at column 3.
const QByteArray kHeader = "<row r=\"1\"><c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>Должник</t></is></c>"
                           "<c r=\"B1\" s=\"1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>";
// One case: a debtor's name and a claim of 100000 in format 164. The test expects N:4000 in the
// Госпошлина column for it.
const QByteArray kCase = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Иванов</t></is></c>"
                         "<c r=\"B2\" s=\"2\"><v>100000</v></c></row>";

// One input shape: the first sheet's XML, an optional style sheet, the header row expected after
// pricing, and a fragment that the rewritten sheet1.xml must contain.
struct PatchCase {
    const char* what;
    QByteArray sheet;
    QByteArray styles;  // none where empty
    QStringList header; // the result's header row as read back
    QByteArray inSheet; // a piece the written sheet holds
};

// Lets gtest name a failing parameter by its description instead of dumping its bytes.
void PrintTo(const PatchCase& c, std::ostream* os) {
    *os << c.what;
}

// The header after pricing the two-column book: the input's two titles, then our four, in
// Describe's T: text form.
const QStringList kTitles{"T:Должник",        "T:Цена иска", "T:Госпошлина",
                          "T:К уплате, руб.", "T:Основание", "T:Ошибка"};

class XlsxPatch : public ::testing::TestWithParam<PatchCase> {};

TEST_P(XlsxPatch, OurColumnsInPlaceAndThePartsInOrder) {
    const PatchCase& c = GetParam();
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("дела.xlsx"));
    // Two sheets, the second empty, so the summary sheet must follow more than one existing sheet.
    // The hand-added app.xml lists no sheets, so it is expected back unchanged further down.
    std::vector<Part> parts =
        xlsx_books::Book({{"Лист1", c.sheet}, {"Итого", Worksheet({}, {})}}, {}, c.styles);
    parts.push_back({QStringLiteral("docProps/app.xml"), "<Properties/>"});
    ASSERT_TRUE(xlsx_books::WriteZip(book, parts));

    const QString priced = dir.filePath(QStringLiteral("итог.xlsx"));
    // Prices into a separate file. Only kCase is a case row, so exactly one row should be priced.
    const priced::Summary summary = cases::PriceFile(book, priced, tariff::TDutyParams{});
    EXPECT_EQ(summary.priced, 1);

    // Opened with no sheet name, the reader takes the first sheet of the priced book.
    book::XlsxReader reader(priced, {});
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    EXPECT_EQ(xlsx_books::Describe(row), c.header);
    ASSERT_TRUE(reader.ReadRow(row));
    const QStringList first = xlsx_books::Describe(row);
    // The data row may be one cell shorter than the header, because an empty last cell is dropped
    // on reading; hence the header size minus one.
    ASSERT_GE(first.size(), c.header.size() - 1);
    // Finds the duty column by its title, so cases whose extra blank columns push it right still
    // check the right cell. In kTitles it is index 2.
    EXPECT_EQ(first[c.header.indexOf(QStringLiteral("T:Госпошлина"))], QStringLiteral("N:4000"));
    // The summary sheet is appended after the book's own two sheets, whose order is kept.
    EXPECT_EQ(book::XlsxSheetNames(priced), (QStringList{QStringLiteral("Лист1"), QStringLiteral("Итого"),
                                                         QStringLiteral("Итого (госпошлина)")}));

    // Each part of the result is matched by name against the input's parts.
    const std::vector<xlsx_parts::StoredPart> in = xlsx_parts::ReadZip(book);
    for (const xlsx_parts::StoredPart& part : xlsx_parts::ReadZip(priced)) {
        const xlsx_parts::StoredPart* was = xlsx_parts::Find(in, part.name);
        // Equal bytes must also mean an equal compressed size. An unchanged part is expected to be
        // carried over as stored, not packed again.
        if (was != nullptr && was->data == part.data) {
            EXPECT_EQ(was->packed, part.packed) << part.name.toStdString() << " was packed anew";
            continue;
        }
        // A part that is new or changed must give an empty problem list from
        // xlsx_structure::Problems.
        EXPECT_EQ(xlsx_structure::Problems(part.name, part.data), QStringList());
        // Only the first sheet, the one priced, must hold the case's expected fragment.
        if (part.name == QLatin1String("xl/worksheets/sheet1.xml")) {
            EXPECT_TRUE(part.data.contains(c.inSheet)) << part.data.toStdString();
        }
    }
    EXPECT_EQ(xlsx_parts::Find(xlsx_parts::ReadZip(priced), QStringLiteral("docProps/app.xml"))->data,
              QByteArray("<Properties/>"));

    // Priced again, the result is read as the same table: ours replaced, not added.
    const QString again = dir.filePath(QStringLiteral("снова.xlsx"));
    // The second run's count of priced rows is not checked; only the shape of its output is.
    cases::PriceFile(priced, again, tariff::TDutyParams{});
    book::XlsxReader second(again, {});
    ASSERT_TRUE(second.ReadRow(row));
    EXPECT_EQ(xlsx_books::Describe(row), c.header);
    // Three sheets, not four: the first run's summary sheet is reused rather than a second one
    // appended.
    EXPECT_EQ(book::XlsxSheetNames(again).size(), 3);
}

// Each inSheet fragment shows how the sheet's own structure was adjusted. The filter widens from B
// to F, two columns plus our four. The 1..1024 column range is cut at 2, so our column 3 gets its
// own width of 14. A cols element is created where none existed. New elements take the x: prefix.
// Row spans widen to 1:8, because a size reaching D puts ours at E to H. Columns B to E, already
// ours, are reused, and the F cell keeps its bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, XlsxPatch,
    ::testing::Values(
        PatchCase{
            "a sheet with a size, column widths and a filter",
            Worksheet(
                "<dimension ref=\"A1:B2\"/><cols><col min=\"1\" max=\"2\" width=\"20\" customWidth=\"1\"/>"
                "</cols>",
                kHeader + kCase, "<autoFilter ref=\"A1:B2\"/>"),
            kStyles, kTitles, "<autoFilter ref=\"A1:F2\"/>"},
        PatchCase{
            "a column range running past the data, as LibreOffice writes",
            Worksheet("<dimension ref=\"A1:B2\"/><cols><col min=\"1\" max=\"1024\" width=\"9\" hidden=\"1\"/>"
                      "</cols>",
                      kHeader + kCase),
            kStyles, kTitles,
            "<col min=\"1\" max=\"2\" width=\"9\" hidden=\"1\"/><col min=\"3\" max=\"3\" width=\"14\" "
            "customWidth=\"1\"/>"},
        PatchCase{"no size, no columns, no styles",
                  Worksheet({}, kHeader + kCase),
                  {},
                  kTitles,
                  "<cols><col min=\"3\""},
        PatchCase{
            "the main namespace with a prefix",
            "<x:worksheet xmlns:x=\"" + kMain +
                "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>Цена "
                "иска</x:t></x:is>"
                "</x:c></x:row><x:row r=\"2\"><x:c r=\"A2\"><x:v>100000</x:v></x:c></x:row></x:sheetData>"
                "</x:worksheet>",
            kStyles,
            {"T:Цена иска", "T:Госпошлина", "T:К уплате, руб.", "T:Основание", "T:Ошибка"},
            "<x:cols><x:col min=\"2\""},
        PatchCase{
            "a size that reaches past the header, rows as <row/> and spans",
            Worksheet(
                "<dimension ref=\"A1:D3\"/>",
                "<row r=\"1\" spans=\"1:2\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>"
                "<row r=\"2\" spans=\"1:2\"><c r=\"A2\"><v>100000</v></c><c r=\"D2\"><v>7</v></c></row>"
                "<row r=\"3\"/>"),
            kStyles,
            {"T:Цена иска", "", "", "", "T:Госпошлина", "T:К уплате, руб.", "T:Основание", "T:Ошибка"},
            "<row r=\"2\" spans=\"1:8\">"},
        PatchCase{
            "our columns already there, between the data",
            Worksheet("<dimension ref=\"A1:F2\"/>",
                      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c>"
                      "<c r=\"B1\" t=\"inlineStr\"><is><t>Госпошлина</t></is></c>"
                      "<c r=\"C1\" t=\"inlineStr\"><is><t>К уплате, руб.</t></is></c>"
                      "<c r=\"D1\" t=\"inlineStr\"><is><t>Основание</t></is></c>"
                      "<c r=\"E1\" t=\"inlineStr\"><is><t>Ошибка</t></is></c>"
                      "<c r=\"F1\" t=\"inlineStr\"><is><t>Примечание</t></is></c></row>"
                      "<row r=\"2\"><c r=\"A2\"><v>100000</v></c><c r=\"B2\"><v>1</v></c>"
                      "<c r=\"E2\" t=\"inlineStr\"><is><t>старая ошибка</t></is></c>"
                      "<c r=\"F2\" t=\"inlineStr\"><is><t>своё</t></is></c></row>"),
            kStyles,
            {"T:Цена иска", "T:Госпошлина", "T:К уплате, руб.", "T:Основание", "T:Ошибка", "T:Примечание"},
            "<c r=\"F2\" t=\"inlineStr\"><is><t>своё</t></is></c></row>"}));

// A title and an empty row above the header: they stay once, where they stood, and the header
// is not written in their place.
TEST(XlsxPatchRows, AboveTheHeaderStayOnceWhereTheyStood) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("дела.xlsx"));
    // Row 1 is a title. Row 2 is absent, so it reads as empty. Row 3 is the header and row 4 the
    // only case, so the header must be found below rows that are not it.
    const QByteArray title = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Реестр дел</t></is></c></row>";
    const QByteArray header = "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Должник</t></is></c>"
                              "<c r=\"B3\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>";
    const QByteArray row = "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>Иванов</t></is></c>"
                           "<c r=\"B4\"><v>100000</v></c></row>";
    ASSERT_TRUE(
        xlsx_books::WriteZip(book, xlsx_books::Book({{"Лист1", Worksheet({}, title + header + row)}})));
    const QString priced = dir.filePath(QStringLiteral("итог.xlsx"));
    EXPECT_EQ(cases::PriceFile(book, priced, tariff::TDutyParams{}).priced, 1);

    const std::vector<xlsx_parts::StoredPart> written = xlsx_parts::ReadZip(priced);
    const xlsx_parts::StoredPart* sheet =
        xlsx_parts::Find(written, QStringLiteral("xl/worksheets/sheet1.xml"));
    ASSERT_NE(sheet, nullptr);
    const QByteArray& xml = sheet->data;
    // The title row's exact bytes appear once, so the rewrite neither drops nor repeats it.
    EXPECT_EQ(xml.count(title), 1) << xml.toStdString();
    // Each existing row number occurs once: a repeated row would make a count of 2, a lost one 0.
    for (const char* number : {"1", "3", "4"})
        EXPECT_EQ(xml.count(QByteArray("<row r=\"") + number + '"'), 1)
            << number << ": " << xml.toStdString();
    // The title still comes before the header in the written XML.
    EXPECT_LT(xml.indexOf("<row r=\"1\""), xml.indexOf("<row r=\"3\""));

    book::XlsxReader reader(priced, {});
    formats::Row cells;
    QList<QStringList> rows;
    while (reader.ReadRow(cells)) rows << xlsx_books::Describe(cells);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringList{QStringLiteral("T:Реестр дел")});
    EXPECT_TRUE(rows[1].isEmpty());
    EXPECT_EQ(rows[2], kTitles);
    // In the data row the duty sits at index 2, after the debtor and the claim.
    EXPECT_EQ(rows[3][2], QStringLiteral("N:4000"));
}

// A book that cannot be written is named in the message as the user chose it, not by the
// temporary file the run writes first.
TEST(XlsxPatchRows, WriteErrorsNameTheChosenFile) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("дела.xlsx"));
    ASSERT_TRUE(xlsx_books::WriteZip(book, xlsx_books::Book({{"Лист1", Worksheet({}, kHeader + kCase)}})));
    const QString chosen = dir.filePath(QStringLiteral("итог.xlsx"));
    // The temporary path lies in a folder that does not exist, so the file cannot be created
    // there. The chosen path is the name the user should see.
    const QString unwritable = dir.filePath(QStringLiteral("нет такой папки/.stavron-1.part"));

    book::XlsxReader reader(book, {});
    formats::Row header;
    ASSERT_TRUE(reader.ReadRow(header));
    // Both writers get the unwritable temporary path, plus the chosen name to use in messages.
    book::XlsxBookPatcher patcher(unwritable, reader, chosen);
    book::XlsxWriter writer(unwritable, chosen);
    // Runs one write and returns the FileError's message. It returns an empty string if nothing
    // was thrown, which then fails the contains check below.
    const auto message = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const formats::FileError& e) {
            return e.Message();
        }
        return QString();
    };
    // The patcher is expected to fail on the header alone. The writer's lambda runs both
    // WriteHeader and Finish, so a failure at either step is caught.
    for (const QString& said : {message([&] { patcher.WriteHeader(header); }), message([&] {
                                    writer.WriteHeader(header);
                                    writer.Finish({});
                                })}) {
        EXPECT_TRUE(said.contains(QStringLiteral("итог.xlsx"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral(".part"))) << said.toStdString();
    }
}

// The document's properties as Excel writes them list the sheets by group; the summary sheet
// joins the worksheets, after the last of them and before the named ranges, with true counts.
// Properties that list no sheets, as LibreOffice writes them, stay as they are.
TEST(XlsxPatchRows, AppPropertiesNameTheSummarySheet) {
    const QByteArray head =
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "extended-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/docPropsVTypes\"><Application>Microsoft Excel</Application>";
    // Builds Excel-style properties for a given sheet count. HeadingPairs gives that count of
    // worksheets and one named range. TitlesOfParts lists the sheet titles plus the Print_Area
    // range, so its size is sheets + 1; for example, excel(2, ...) has i4 2 and size 3.
    const auto excel = [&](int sheets, const QByteArray& titles) {
        return head +
               "<HeadingPairs><vt:vector size=\"4\" "
               "baseType=\"variant\"><vt:variant><vt:lpstr>Листы</vt:lpstr>"
               "</vt:variant><vt:variant><vt:i4>" +
               QByteArray::number(sheets) +
               "</vt:i4></vt:variant><vt:variant><vt:lpstr>Именованные диапазоны</vt:lpstr></vt:variant>"
               "<vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts>"
               "<vt:vector size=\"" +
               QByteArray::number(sheets + 1) + "\" baseType=\"lpstr\">" + titles +
               "<vt:lpstr>Дела!Print_Area</vt:lpstr></vt:vector></TitlesOfParts></Properties>";
    };
    const QByteArray before = excel(2, "<vt:lpstr>Дела</vt:lpstr><vt:lpstr>Итого</vt:lpstr>");
    // Adding the summary after Дела and Итого must give count 3 and size 4, with the new title
    // after Итого and before Дела!Print_Area.
    EXPECT_EQ(
        book::AddSheetToAppProperties(before, QStringLiteral("docProps/app.xml"),
                                      {QStringLiteral("Дела"), QStringLiteral("Итого")},
                                      QStringLiteral("Итого (госпошлина)")),
        excel(3,
              "<vt:lpstr>Дела</vt:lpstr><vt:lpstr>Итого</vt:lpstr><vt:lpstr>Итого (госпошлина)</vt:lpstr>"));
    // Without HeadingPairs or TitlesOfParts there is nothing to update, and the input must come
    // back as given.
    const QByteArray calc = head + "<TotalTime>0</TotalTime></Properties>";
    EXPECT_EQ(book::AddSheetToAppProperties(calc, QStringLiteral("docProps/app.xml"),
                                            {QStringLiteral("Дела")}, QStringLiteral("Итого")),
              calc);
    // Priced, the book's own properties say so.
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("дела.xlsx"));
    std::vector<Part> parts =
        xlsx_books::Book({{"Дела", Worksheet({}, kHeader + kCase)}, {"Итого", Worksheet({}, {})}});
    // The Excel-style properties go into the book as docProps/app.xml, the part name passed to the
    // function above.
    parts.push_back({QStringLiteral("docProps/app.xml"), before});
    ASSERT_TRUE(xlsx_books::WriteZip(book, parts));
    const QString priced = dir.filePath(QStringLiteral("итог.xlsx"));
    cases::PriceFile(book, priced, tariff::TDutyParams{});
    const std::vector<xlsx_parts::StoredPart> written = xlsx_parts::ReadZip(priced);
    const xlsx_parts::StoredPart* properties = xlsx_parts::Find(written, QStringLiteral("docProps/app.xml"));
    ASSERT_NE(properties, nullptr);
    // Only the new title is checked in the priced book; the exact counts were checked on the
    // function directly.
    EXPECT_TRUE(properties->data.contains("<vt:lpstr>Итого (госпошлина)</vt:lpstr>"))
        << properties->data.toStdString();

    // Titles that are not the book's sheets: left alone rather than guessed at.
    EXPECT_EQ(book::AddSheetToAppProperties(before, QStringLiteral("docProps/app.xml"),
                                            {QStringLiteral("Другой")}, QStringLiteral("Итого (госпошлина)")),
              before);
}

// Sheets we cannot patch without harm: the run says why and writes nothing. A sheet whose
// recorded size is wrong has a row reaching into the columns ours would take (we would write over
// the office's cells); a sheet in UTF-16 would get our UTF-8 bytes.
struct RefusalCase {
    const char* what;
    QByteArray sheet;
    const char* reason;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

// Re-encodes UTF-8 text as little-endian UTF-16 after a byte order mark, writing the low byte and
// then the high byte of each 16-bit unit; for example, '<' (0x3C) becomes 3C 00. Characters
// outside the basic plane come through as two units, since QString holds UTF-16.
QByteArray Utf16(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

class XlsxPatchRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(XlsxPatchRefusal, SaysWhyAndWritesNothing) {
    const RefusalCase& c = GetParam();
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("дела.xlsx"));
    ASSERT_TRUE(xlsx_books::WriteZip(book, xlsx_books::Book({{"Лист1", c.sheet}})));
    const QString priced = dir.filePath(QStringLiteral("итог.xlsx"));
    // Pricing must throw FileError. Reaching the next line means the book was priced, which fails
    // the case.
    try {
        cases::PriceFile(book, priced, tariff::TDutyParams{});
        ADD_FAILURE() << c.what << ": priced";
    } catch (const formats::FileError& e) {
        // The message must contain the case's reason: the row number or the encoding's name.
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.reason))) << e.Message().toStdString();
    }
    // After a refusal, no file may exist at the chosen path.
    EXPECT_FALSE(QFile::exists(priced));
}

// The header fills only column A, so our columns would begin at B. Yet row 2 holds a value in C,
// where one of ours would go, and the refusal must name row 2.
const QByteArray kClaims = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>"
                           "<row r=\"2\"><c r=\"A2\"><v>100000</v></c><c r=\"C2\"><v>1</v></c></row>";

// In the UTF-16 case the declaration and the bytes both say UTF-16, so the sheet is refused rather
// than given UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(Table, XlsxPatchRefusal,
                         ::testing::Values(RefusalCase{"a row reaching into our columns",
                                                       xlsx_books::SheetXml(kClaims), "Строка 2"},
                                           RefusalCase{"a sheet in UTF-16",
                                                       Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" +
                                                             Worksheet({}, kHeader + kCase)),
                                                       "UTF-16"}));

} // namespace
