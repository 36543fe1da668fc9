// A real spreadsheet both ways: LibreOffice makes the input book from a fixture (amounts as
// numbers formatted "# ##0,00" and as text, dates, an empty row, a second sheet), stavron-batch
// prices it into a book of ours, and LibreOffice reads that book back: the duty and the sum to
// pay come back as numbers whose sums are our totals, and the input's columns as they were.

#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "book/xlsx_reader.h"
#include "formats/cells.h"
#include "priced/priced_table.h"
#include "tariff/money.h"
#include "tariff/tariff.h"
#include "tests/cases/batch_program.h"
#include "tests/cases/libreoffice.h"
#include "tests/cases/xlsx_books.h"
#include "tests/cases/xlsx_print.h"

namespace {

// A bare field as a value, whichever locale LibreOffice wrote it in (the input's cells carry
// the Russian one): a date as ISO, a number with a point.
Field Value(Field f) {
    if (f.quoted || f.text.isEmpty()) return f;
    for (const QString& form : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("MM/dd/yyyy")}) {
        const QDate date = QDate::fromString(f.text, form);
        if (date.isValid()) return {date.toString(Qt::ISODate), false};
    }
    f.text.replace(u',', u'.');
    return f;
}

// CSV, ";" between fields, quotes around text cells, UTF-8, values rather than their shown form.
const QString kCsv =
    QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,false,false,false");

TEST(XlsxSpreadsheet, LibreOfficeMakesTheBookAndReadsOursBack) {
    LibreOffice office;
    if (!office.Installed())
        GTEST_SKIP() << "LibreOffice (soffice, Debian's libreoffice-calc) is not installed here";
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(STAVRON_XLSX_FIXTURES "/cases_book.fods"),
                dir.filePath(QStringLiteral("дела.fods")));
    const QString book =
        office.Convert(dir.filePath(QStringLiteral("дела.fods")), QStringLiteral("xlsx"), dir.path());
    ASSERT_FALSE(book.isEmpty()) << "LibreOffice did not make the book";

    // Our reader on LibreOffice's book: its sheets, numbers as stored, amounts as text, dates,
    // the empty row.
    EXPECT_EQ(book::XlsxSheetNames(book),
              (QStringList{QStringLiteral("Дела"), QStringLiteral("Справочник")}));
    {
        book::XlsxReader reader(book, {});
        std::vector<QStringList> rows;
        formats::Row row;
        while (reader.ReadRow(row)) rows.push_back(xlsx_books::Describe(row));
        ASSERT_EQ(rows.size(), 6U);
        EXPECT_EQ(rows[1], (QStringList{"N:1", "T:Иванов И. И.", "N:1500000.5", "T:СОЮ", "N:1", "T:физ",
                                        "T:нет", "D:2024-10-01"}));
        EXPECT_EQ(rows[2][2], QStringLiteral("T:2 345 678,90"));
        EXPECT_EQ(rows[3], QStringList());
        EXPECT_EQ(rows[4][1], QStringLiteral("T:=Петров П. П."));
    }

    // Priced by the console program into a book of ours; one row is filed before 2010.
    const QString priced = dir.filePath(QStringLiteral("расчет.xlsx"));
    const BatchRun run = RunBatch({book, QStringLiteral("-o"), priced});
    ASSERT_EQ(run.exitCode, 1) << run.err.toStdString();
    const auto totalDuty =
        tariff::ReadMoney(SummaryFigure(run.out, QStringLiteral("Госпошлина всего")).toStdU16String(), u',');
    const auto totalToPay =
        tariff::ReadMoney(SummaryFigure(run.out, QStringLiteral("К уплате всего")).toStdU16String(), u',');
    ASSERT_TRUE(totalDuty && totalToPay) << run.out.toStdString();
    EXPECT_GT(*totalDuty, 0);

    // LibreOffice reads both books back.
    const QString in = office.Convert(book, kCsv, dir.path());
    const QString out = office.Convert(priced, kCsv, dir.path());
    ASSERT_FALSE(in.isEmpty() || out.isEmpty()) << "LibreOffice did not convert the books to CSV";
    const std::vector<CsvRow> input = ParseCsv(ReadText(in));
    const std::vector<CsvRow> output = ParseCsv(ReadText(out));
    ASSERT_EQ(output.size(), input.size());
    ASSERT_EQ(output[0].size(), input[0].size() + 4);
    EXPECT_EQ(output[0][8], (Field{QStringLiteral("Госпошлина"), true}));
    EXPECT_EQ(output[0][9], (Field{QStringLiteral("К уплате, руб."), true}));

    tariff::Money dutySum = 0, toPaySum = 0;
    int priced_rows = 0;
    for (std::size_t r = 0; r < input.size(); ++r) {
        for (std::size_t c = 0; c < input[r].size(); ++c)
            EXPECT_EQ(Value(output[r][c]), Value(input[r][c])) << "row " << r + 1 << ", column " << c + 1;
        if (r == 0 || output[r][8].text.isEmpty()) continue;
        // The results are numbers: bare, with the point of a value.
        EXPECT_FALSE(output[r][8].quoted || output[r][9].quoted) << "row " << r + 1;
        const auto duty = tariff::ReadMoney(output[r][8].text.toStdU16String(), u'.');
        const auto toPay = tariff::ReadMoney(output[r][9].text.toStdU16String(), u'.');
        ASSERT_TRUE(duty && toPay) << output[r][8].text.toStdString() << " "
                                   << output[r][9].text.toStdString();
        dutySum += *duty;
        toPaySum += *toPay;
        ++priced_rows;
    }
    EXPECT_EQ(priced_rows, 3);
    EXPECT_EQ(dutySum, *totalDuty);
    EXPECT_EQ(toPaySum, *totalToPay);
}

} // namespace

namespace {

// A CSV priced into a book: a cell that reads whole as an amount becomes a number, a text that
// only looks like one ("007", a formula) stays the text it was; priced back into CSV, the book
// gives the texts again and the amounts as plain figures.
TEST(XlsxSpreadsheet, CsvToBookAndBack) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("дела.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF"
                "\xD0\x94\xD0\xBE\xD0\xBB\xD0\xB6\xD0\xBD\xD0\xB8\xD0\xBA;"             // Должник
                "\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0 \xD0\xB8\xD1\x81\xD0\xBA\xD0\xB0\r\n" // Цена иска
                "=1+1;1 500 000,50\r\n"
                "007;100000\r\n");
    }
    const QString book = dir.filePath(QStringLiteral("итог.xlsx"));
    const BatchRun toBook = RunBatch({csv, QStringLiteral("-o"), book});
    ASSERT_EQ(toBook.exitCode, 0) << toBook.err.toStdString();
    book::XlsxReader reader(book, {});
    std::vector<QStringList> rows;
    formats::Row row;
    while (reader.ReadRow(row)) rows.push_back(xlsx_books::Describe(row));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[1].mid(0, 2), (QStringList{"T:=1+1", "N:1500000.5"}));
    EXPECT_EQ(rows[2].mid(0, 2), (QStringList{"T:007", "N:100000"}));
    EXPECT_TRUE(rows[1][2].startsWith(QStringLiteral("N:")) && rows[1][3].startsWith(QStringLiteral("N:")));

    const QString back = dir.filePath(QStringLiteral("обратно.csv"));
    const BatchRun toCsv = RunBatch({book, QStringLiteral("-o"), back});
    ASSERT_EQ(toCsv.exitCode, 0) << toCsv.err.toStdString();
    const QStringList lines = ReadText(back).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("'=1+1;1500000,5;"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("007;100000;"))) << lines[2].toStdString();
}

} // namespace

namespace {

// A binary artefact a spreadsheet stored ("1500000.1000000001" for 1 500 000,10) is read as the
// decimal it stores and brought into Money by the engine's rule for digits past the fourth
// decimal: nearest, ties to even. It prices as 1 500 000,10.
TEST(XlsxSpreadsheet, AStoredBinaryArtefactPricesAsTheAmountItStandsFor) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("artefact.xlsx"));
    ASSERT_TRUE(xlsx_books::WriteZip(
        book,
        xlsx_books::OneSheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>"
                             "<row r=\"2\"><c r=\"A2\"><v>1500000.1000000001</v></c></row>"
                             "<row r=\"3\"><c r=\"A3\"><v>1500000.09999999999</v></c></row>")));
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    const BatchRun run =
        RunBatch({book, QStringLiteral("-o"), out, QStringLiteral("--payer"), QStringLiteral("individual")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    tariff::TDutyParams meant;
    meant.Payer = tariff::Payer::Individual;
    meant.Claim = 15000001000; // 1 500 000,10
    const tariff::Money tenKopecks = tariff::CalcStateDuty(meant);

    book::XlsxReader reader(out, {});
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    std::vector<tariff::Money> duties;
    while (reader.ReadRow(row)) {
        ASSERT_GE(row.size(), 2U);
        duties.push_back(*tariff::ReadMoney(row[1].text.toStdU16String(), u'.'));
    }
    EXPECT_EQ(duties, (std::vector<tariff::Money>{tenKopecks, tenKopecks}));
    EXPECT_EQ(priced::KopecksText(tenKopecks), QStringLiteral("30000,00"));
}

} // namespace
