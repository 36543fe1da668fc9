// An office's own register, made by LibreOffice Calc (three sheets, a bold header, a hidden
// column, formulas, money, ruble and date formats, a filter) and given what Calc does not write
// (a frozen header; an Excel table over the data instead of the sheet's filter), priced book to
// book: the result is the same book with four more columns and a summary sheet. LibreOffice
// shows every sheet as it was, openpyxl reads it without a word, the parts we did not change
// are the input's bytes, the parts we wrote stand in the order Excel wants, and pricing the
// result again gives the same book.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/cases/batch_program.h"
#include "tests/cases/libreoffice.h"
#include "tests/cases/xlsx_parts.h"
#include "tests/cases/xlsx_structure.h"

namespace {

using xlsx_parts::StoredPart;

const QString kSheet = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kTable = QStringLiteral("xl/tables/table1.xml");

struct RegisterCase {
    const char* what;
    bool table; // the data is an Excel table rather than a range under the sheet's filter
};

void PrintTo(const RegisterCase& c, std::ostream* os) {
    *os << c.what;
}

void Replace(std::vector<StoredPart>& parts, const QString& name, const QByteArray& from,
             const QByteArray& to) {
    for (StoredPart& p : parts) {
        if (p.name == name) p.data.replace(from, to);
    }
}

// The register as Calc made it, with the frozen header Excel writes, and, for `table`, the filter
// turned into an Excel table as Excel would write it.
bool MakeRegister(const QString& book, bool table) {
    std::vector<StoredPart> parts = xlsx_parts::ReadZip(book);
    if (xlsx_parts::Find(parts, kSheet) == nullptr) return false;
    Replace(parts, kSheet, "<selection pane=\"topLeft\"",
            "<pane xSplit=\"0\" ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
            "<selection pane=\"bottomLeft\"");
    if (table) {
        Replace(parts, kSheet, "<autoFilter ref=\"A1:H4\"></autoFilter>", "");
        Replace(parts, kSheet, "</worksheet>",
                "<tableParts count=\"1\"><tablePart r:id=\"rIdT\"/></tableParts></worksheet>");
        Replace(
            parts, QStringLiteral("xl/workbook.xml"),
            QRegularExpression(QStringLiteral("<definedName[^>]*_FilterDatabase[^<]*</definedName>"))
                .match(QString::fromUtf8(xlsx_parts::Find(parts, QStringLiteral("xl/workbook.xml"))->data))
                .captured()
                .toUtf8(),
            "");
        Replace(parts, QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"), "</Relationships>",
                "<Relationship Id=\"rIdT\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/table\" Target=\"../tables/table1.xml\"/></Relationships>");
        Replace(parts, QStringLiteral("[Content_Types].xml"), "</Types>",
                "<Override PartName=\"/xl/tables/table1.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.table+xml\"/></Types>");
        QByteArray columns;
        const char* names[] = {"№",   "Должник",    "Заметка",     "Цена иска",
                               "Суд", "Плательщик", "Дата подачи", "Удвоенная цена"};
        for (int i = 0; i < 8; ++i)
            columns += "<tableColumn id=\"" + QByteArray::number(i + 1) + "\" name=\"" + names[i] + "\"/>";
        parts.push_back(
            {kTable, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"1\" "
                     "name=\"Реестр\" displayName=\"Реестр\" ref=\"A1:H4\" totalsRowShown=\"0\">"
                     "<autoFilter ref=\"A1:H4\"/><tableColumns count=\"8\">" +
                         columns +
                         "</tableColumns><tableStyleInfo name=\"TableStyleMedium2\" showFirstColumn=\"0\" "
                         "showLastColumn=\"0\" showRowStripes=\"1\" showColumnStripes=\"0\"/></table>"});
    }
    QFile::remove(book);
    return xlsx_parts::WriteZip(book, parts);
}

// openpyxl's sheet names, with every warning made an error; empty when it failed. Debian's
// python3-openpyxl is a module of Debian's own python3, whatever other python3 comes first.
QString OpenpyxlSheets(const QString& book, QString& error) {
    QString program = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (program.isEmpty()) program = QStringLiteral("python3");
    QProcess python;
    python.start(program, {QStringLiteral("-W"), QStringLiteral("error"), QStringLiteral("-c"),
                           QStringLiteral("import sys, openpyxl\n"
                                          "book = openpyxl.load_workbook(sys.argv[1])\n"
                                          "sys.stdout.buffer.write('|'.join(book.sheetnames).encode())\n"),
                           book});
    python.waitForFinished(120000);
    error = QString::fromUtf8(python.readAllStandardError());
    return python.exitCode() == 0 ? QString::fromUtf8(python.readAllStandardOutput()) : QString();
}

class XlsxRegister : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(XlsxRegister, PricedIntoTheSameBookWithFourMoreColumns) {
    const RegisterCase& c = GetParam();
    LibreOffice office;
    if (!office.Installed())
        GTEST_SKIP() << "LibreOffice (soffice, Debian's libreoffice-calc) is not installed here";
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(STAVRON_XLSX_FIXTURES "/register_book.fods"),
                dir.filePath(QStringLiteral("реестр.fods")));
    const QString book =
        office.Convert(dir.filePath(QStringLiteral("реестр.fods")), QStringLiteral("xlsx"), dir.path());
    ASSERT_FALSE(book.isEmpty()) << "LibreOffice did not make the book";
    ASSERT_TRUE(MakeRegister(book, c.table));

    const QString priced = dir.filePath(QStringLiteral("расчет.xlsx"));
    const BatchRun run = RunBatch({book, QStringLiteral("-o"), priced});
    ASSERT_EQ(run.exitCode, 1) << run.err.toStdString(); // one row's claim does not read
    const std::vector<StoredPart> in = xlsx_parts::ReadZip(book);
    const std::vector<StoredPart> out = xlsx_parts::ReadZip(priced);

    // What we did not change is the input's bytes, compressed as they were; what we wrote is in order.
    const QStringList changed{kSheet,
                              kTable,
                              QStringLiteral("xl/styles.xml"),
                              QStringLiteral("xl/workbook.xml"),
                              QStringLiteral("xl/_rels/workbook.xml.rels"),
                              QStringLiteral("[Content_Types].xml")};
    for (const StoredPart& part : in) {
        const StoredPart* written = xlsx_parts::Find(out, part.name);
        ASSERT_NE(written, nullptr) << part.name.toStdString() << " is lost";
        if (changed.contains(part.name)) continue;
        EXPECT_EQ(written->data, part.data) << part.name.toStdString();
        EXPECT_EQ(written->packed, part.packed) << part.name.toStdString() << " was packed anew";
    }
    for (const StoredPart& part : out) {
        if (changed.contains(part.name) || xlsx_parts::Find(in, part.name) == nullptr) {
            EXPECT_EQ(xlsx_structure::Problems(part.name, part.data), QStringList());
        }
    }

    // The sheet keeps its hidden column and frozen header; the filter or the table takes our columns in.
    const QByteArray sheet = xlsx_parts::Find(out, kSheet)->data;
    EXPECT_TRUE(sheet.contains("hidden=\"true\" outlineLevel=\"0\" max=\"3\" min=\"3\""))
        << "the hidden column";
    EXPECT_TRUE(sheet.contains("state=\"frozen\"")) << "the frozen header";
    EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:L4\"/>"));
    if (c.table) {
        const QByteArray table = xlsx_parts::Find(out, kTable)->data;
        EXPECT_TRUE(table.contains("ref=\"A1:L4\"") && table.contains("<autoFilter ref=\"A1:L4\"/>") &&
                    table.contains("<tableColumns count=\"12\">") && table.contains("name=\"Ошибка\""))
            << table.toStdString();
    } else {
        EXPECT_TRUE(sheet.contains("<autoFilter ref=\"A1:L4\">"));
        EXPECT_TRUE(
            xlsx_parts::Find(out, QStringLiteral("xl/workbook.xml"))->data.contains("Дела!$A$1:$L$4"));
    }

    // LibreOffice shows every sheet of the input as it was, and ours beside.
    const auto before = office.Sheets(book, dir.filePath(QStringLiteral("before")));
    const auto after = office.Sheets(priced, dir.filePath(QStringLiteral("after")));
    ASSERT_EQ(before.size(), 3U);
    ASSERT_EQ(after.size(), 4U);
    for (const auto& [name, rows] : before) {
        ASSERT_TRUE(after.count(name)) << name.toStdString();
        const std::vector<CsvRow>& shown = after.at(name);
        ASSERT_EQ(shown.size(), rows.size()) << name.toStdString();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_GE(shown[r].size(), rows[r].size());
            for (std::size_t f = 0; f < rows[r].size(); ++f)
                EXPECT_EQ(shown[r][f], rows[r][f])
                    << name.toStdString() << " row " << r + 1 << " field " << f + 1;
        }
    }
    const std::vector<CsvRow>& cases = after.at(QStringLiteral("Дела"));
    EXPECT_EQ(cases[0][8], (Field{QStringLiteral("Госпошлина"), true}));
    EXPECT_EQ(cases[0][11], (Field{QStringLiteral("Ошибка"), true}));
    for (std::size_t r : {1U, 2U}) {
        EXPECT_FALSE(cases[r][8].quoted || cases[r][9].quoted || cases[r][8].text.isEmpty())
            << "row " << r + 1;
        EXPECT_TRUE(cases[r][11].text.isEmpty());
    }
    EXPECT_TRUE(cases[3][8].text.isEmpty() && !cases[3][11].text.isEmpty());
    const std::vector<CsvRow>& summary = after.at(QStringLiteral("Итого (госпошлина)"));
    ASSERT_GE(summary.size(), 3U);
    EXPECT_EQ(summary[0][0].text, QStringLiteral("Строк с делами"));
    EXPECT_EQ(summary[0][1], (Field{QStringLiteral("3"), false}));

    // A second, independent reader.
    QString error;
    const QString names = OpenpyxlSheets(priced, error);
    EXPECT_EQ(names, QStringLiteral("Дела|Справочник|Итого|Итого (госпошлина)")) << error.toStdString();

    // Priced again, the book gives the same sheets: our columns and our summary replaced, not added.
    const QString again = dir.filePath(QStringLiteral("снова.xlsx"));
    ASSERT_EQ(RunBatch({priced, QStringLiteral("-o"), again}).exitCode, 1);
    EXPECT_EQ(office.Sheets(again, dir.filePath(QStringLiteral("again"))), after);
}

INSTANTIATE_TEST_SUITE_P(Table, XlsxRegister,
                         ::testing::Values(RegisterCase{"under the sheet's filter", false},
                                           RegisterCase{"as an Excel table", true}));

} // namespace
