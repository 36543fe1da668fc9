// A real spreadsheet program reads what we write: LibreOffice opens the priced table as a Russian
// user's copy would (Windows-1251, ";", Russian number format), and the duty and the sum to pay
// come back as numbers whose sums are our totals.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

#include "cases/case_run.h"
#include "formats/cells.h"
#include "formats/csv_reader.h"
#include "priced/priced_table.h"
#include "tariff/tariff.h"

namespace {

struct SheetCell {
    bool number = false;
    QString value; // office:value of a number, as LibreOffice stores it
    QString text;
};
using SheetRow = std::vector<SheetCell>;

// The first sheet of a flat OpenDocument spreadsheet, its repeated cells spelt out.
std::vector<SheetRow> ReadFods(const QString& path) {
    std::vector<SheetRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return rows;
    QXmlStreamReader xml(&file);
    int tables = 0;
    SheetCell* cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Only the first sheet counts: reading stops at the start of a second table element.
            if (xml.name() == u"table" && ++tables > 1) break;
            // A row starts empty and gathers its cells below; a cell seen before any row is
            // dropped by the rows.empty() check.
            if (xml.name() == u"table-row") rows.emplace_back();
            if ((xml.name() == u"table-cell" || xml.name() == u"covered-table-cell") && !rows.empty()) {
                const auto attributes = xml.attributes();
                // A missing repeat attribute reads as 0 and still yields one cell through qMax
                // below; the cap keeps a long repeated run, such as a row's trailing empty cells,
                // to at most 64 copies.
                const int repeat =
                    qMin(attributes.value(QStringLiteral("table:number-columns-repeated")).toInt(), 64);
                SheetCell c;
                c.number = attributes.value(QStringLiteral("office:value-type")) == u"float";
                c.value = attributes.value(QStringLiteral("office:value")).toString();
                for (int i = 0; i < qMax(repeat, 1); ++i) rows.back().push_back(c);
                // Paragraph text goes only into the last copy of a repeated cell, and the pointer
                // is set again at each new cell start.
                cell = &rows.back().back();
            }
            // A cell with several paragraphs gets their texts joined with nothing between them.
            if (xml.name() == u"p" && cell != nullptr)
                cell->text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement() && xml.name() == u"table-cell") {
            cell = nullptr;
        }
    }
    return rows;
}

TEST(LibreOffice, ReadsTheDutyAndTheSumToPayAsNumbersThatAddUpToOurTotals) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP()
            << "LibreOffice (soffice) is not installed here; ./test installs Debian's libreoffice-calc";

    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("cases.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/cases/russian_office.csv"), in));
    const QString out = dir.filePath(QStringLiteral("priced.csv"));
    // Priced with default duty parameters; the two assertions below require the input to give both
    // priced rows and rows in error, so both kinds reach LibreOffice.
    const priced::Summary summary = cases::PriceFile(in, out, tariff::TDutyParams{});
    ASSERT_GT(summary.priced, 0);
    ASSERT_GT(summary.errors, 0);

    // Its own profile, so that it runs beside any other LibreOffice; the CSV options: ";" as
    // separator, '"' as quote, Windows-1251, from the first line, the Russian number format.
    QProcess process;
    process.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,34,1,,1049"),
                            QStringLiteral("--convert-to"), QStringLiteral("fods"),
                            QStringLiteral("--outdir"), dir.filePath(QStringLiteral("converted")), out});
    ASSERT_TRUE(process.waitForFinished(300000)) << "LibreOffice did not finish";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const std::vector<SheetRow> sheet = ReadFods(dir.filePath(QStringLiteral("converted/priced.fods")));
    ASSERT_FALSE(sheet.empty()) << process.readAllStandardOutput().toStdString();

    // Columns are found by their header text, so the test does not depend on column order.
    const SheetRow& header = sheet.front();
    int dutyColumn = -1, toPayColumn = -1;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i].text == QStringLiteral("Госпошлина")) dutyColumn = static_cast<int>(i);
        if (header[i].text == QStringLiteral("К уплате, руб.")) toPayColumn = static_cast<int>(i);
    }
    ASSERT_GE(dutyColumn, 0);
    ASSERT_GE(toPayColumn, 0);

    // Our own reading of what we wrote, row for row beside the spreadsheet's.
    formats::CsvReader ours(out);
    formats::Row row;
    // Our reader's first row is the header, skipped here as the loop below starts the sheet at row
    // 1.
    ASSERT_TRUE(ours.ReadRow(row));
    tariff::Money duty = 0, toPay = 0;
    qint64 numbers = 0;
    // Both readings advance together and stop at whichever ends first.
    for (std::size_t r = 1; r < sheet.size() && ours.ReadRow(row); ++r) {
        const SheetRow& cells = sheet[r];
        // A sheet row may hold fewer cells than the header, so a column past its end reads as an
        // empty, non-numeric cell.
        const auto at = [&cells](int column) {
            return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                                   : SheetCell{};
        };
        const QString written = row[static_cast<std::size_t>(dutyColumn)].text;
        // An empty duty, as in a row in error, must not become a number in the spreadsheet.
        if (written.isEmpty()) {
            EXPECT_FALSE(at(dutyColumn).number) << "row " << r;
            continue;
        }
        ASSERT_TRUE(at(dutyColumn).number) << "row " << r << ": " << at(dutyColumn).text.toStdString();
        ASSERT_TRUE(at(toPayColumn).number) << "row " << r << ": " << at(toPayColumn).text.toStdString();
        // office:value is stored with '.' as decimal separator whatever the display locale, hence
        // '.' here.
        const std::optional<tariff::Money> d = tariff::ReadMoney(at(dutyColumn).value.toStdU16String(), u'.');
        const std::optional<tariff::Money> p =
            tariff::ReadMoney(at(toPayColumn).value.toStdU16String(), u'.');
        ASSERT_TRUE(d && p);
        // Written back as kopeck text, the spreadsheet's duty must equal our text, so the Russian
        // number format changed no digit.
        EXPECT_EQ(priced::KopecksText(*d), written);
        duty += *d;
        toPay += *p;
        ++numbers;
    }
    // Every priced row must be numeric in the sheet, and the summed numbers must match the
    // summary's totals exactly.
    EXPECT_EQ(numbers, summary.priced);
    EXPECT_EQ(duty, summary.totalDuty);
    EXPECT_EQ(toPay, summary.totalToPay);
}

} // namespace
