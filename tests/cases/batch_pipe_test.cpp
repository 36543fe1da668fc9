// stavron-batch between two programs of a pipe: the table on standard input, the priced table on
// standard output and nothing else there; the report, the reasons and no progress on standard
// error.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "book/xlsx_reader.h"
#include "cases/start_options.h"
#include "cases/table_stream.h"
#include "formats/cells.h"
#include "formats/csv_format.h"
#include "formats/csv_reader.h"
#include "formats/text_encoding.h"
#include "priced/priced_table.h"
#include "tariff/tariff.h"
#include "tests/cases/batch_program.h"
#include "tests/file_bytes.h"

namespace {

using tariff::Money;

constexpr Money kRub = tariff::kCountsPerRuble;

// The duty of a claim under the console's defaults with the instance given.
Money Duty(Money claim, tariff::Instance instance = tariff::Instance::First) {
    // Starts from cases::StartOptions() so that every field except the claim and the instance
    // keeps its start-up value, and the expected figure is priced the same way a row without those
    // columns would be.
    tariff::TDutyParams p = cases::StartOptions();
    p.Claim = claim;
    p.Instance = instance;
    return tariff::CalcStateDuty(p);
}

// Every row of a CSV in memory.
std::vector<formats::Row> CsvRows(const QByteArray& bytes, formats::CsvFormat* format = nullptr) {
    // The reader works on bytes held in memory. "stdout" is passed as the source's name where a
    // file path would otherwise go.
    formats::CsvReader reader(bytes, QStringLiteral("stdout"));
    std::vector<formats::Row> rows;
    formats::Row row;
    while (reader.ReadRow(row)) rows.push_back(row);
    // The format is copied out only when the caller passes a pointer. The encoding and delimiter
    // checks need it; the plain row comparisons do not.
    if (format != nullptr) *format = reader.Format();
    return rows;
}

// Every row of a book's sheet in memory.
std::vector<formats::Row> BookRows(const QByteArray& bytes, const QString& sheet = QString()) {
    // XlsxReader reads from a QIODevice, so the bytes go into a buffer. The buffer must be opened
    // read-only before the reader is built, and it stays alive until after the last ReadRow.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    book::XlsxReader reader(&buffer, sheet);
    std::vector<formats::Row> rows;
    formats::Row row;
    while (reader.ReadRow(row)) rows.push_back(row);
    return rows;
}

// A CSV piped in comes back on standard output in its own encoding, delimiter and line end. The
// priced columns follow the input's own, and the case runs once for a Windows-1251 table and once
// for a UTF-8 table.
TEST(BatchPipe, ACsvComesBackInItsEncodingAndDelimiter) {
    struct Case {
        const char* name;
        QString text;
        formats::TextEncoding encoding;
        char delimiter;
        QByteArray lineEnd;
    };
    // In the UTF-8 case, the claim "1 250 000,75" is quoted because its decimal comma is also the
    // delimiter. The debtor "Петров, П. П." is quoted for the same reason.
    const Case cases[] = {
        {"Windows-1251 with semicolons",
         QStringLiteral("Должник;Цена иска;Инстанция\r\nИванов И. И.;1 250 000,75;первая\r\n"
                        "Петров П. П.;250 000;апелляция\r\n"),
         formats::TextEncoding::Windows1251, ';', "\r\n"},
        {"UTF-8 with commas",
         QStringLiteral("Должник,Цена иска,Инстанция\nИванов И. И.,\"1 250 000,75\",первая\n"
                        "\"Петров, П. П.\",250 000,апелляция\n"),
         formats::TextEncoding::Utf8, ',', "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QByteArray input = formats::Encode(c.text, c.encoding);
        // A lone "-" takes the table from standard input and sends the result to standard output.
        // The temporary directory is the working directory, so any file the run left behind would
        // show up in FilesIn below.
        const BatchPipe run = RunBatchPiped({QStringLiteral("-")}, input, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The table alone on standard output, the report on standard error, no file anywhere.
        formats::CsvFormat format;
        const std::vector<formats::Row> rows = CsvRows(run.out, &format);
        EXPECT_EQ(format.encoding, c.encoding);
        EXPECT_EQ(format.delimiter, c.delimiter);
        EXPECT_EQ(format.lineEnd, c.lineEnd);
        // There are three rows: the header and two cases. Each row has seven cells, the input's
        // three plus four added ones; cell 3 is the duty and cell 6 is the error.
        ASSERT_EQ(rows.size(), 3u);
        ASSERT_EQ(rows[0].size(), 7u);
        EXPECT_EQ(rows[0][3].text, QStringLiteral("Госпошлина"));
        // The claim 1 250 000,75 has kopecks, so it is given in raw counts rather than as a
        // multiple of kRub. "первая" is the default first instance.
        EXPECT_EQ(rows[1][3].text, priced::KopecksText(Duty(12500007500)));
        // "апелляция" in the instance column selects Instance::Appeal, so this row's duty differs
        // from a first-instance one.
        EXPECT_EQ(rows[2][3].text, priced::KopecksText(Duty(250000 * kRub, tariff::Instance::Appeal)));
        EXPECT_TRUE(rows[2][6].text.isEmpty()) << rows[2][6].text.toStdString();
        // The summary goes to standard error, because standard output carries nothing but the
        // table.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Рассчитано: 2"))) << run.err.toStdString();
        EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
        // The input's lines begin the output's, byte for byte.
        const QList<QByteArray> in = input.split('\n'), out = run.out.split('\n');
        // Splitting on '\n' leaves one empty piece after the last line end. The loop below stops
        // before that piece.
        ASSERT_EQ(in.size(), out.size());
        for (qsizetype i = 0; i + 1 < in.size(); ++i)
            EXPECT_TRUE(out[i].startsWith(in[i].chopped(c.lineEnd.size() - 1))) << "line " << i + 1;
    }
}

// A book on standard input is told by its bytes, read whole and priced; --format says what
// standard output takes.
TEST(BatchPipe, ABookOnStandardInputComesBackAsAskedFor) {
    // A UTF-8 CSV carrying two date forms: a two-digit year ("05.03.25") and a date without
    // leading zeros ("1.6.2024").
    const QByteArray csv =
        QStringLiteral("Цена иска;Дата подачи\n250000;05.03.25\n100000;1.6.2024\n").toUtf8();
    const BatchPipe made =
        RunBatchPiped({QStringLiteral("-"), QStringLiteral("--format"), QStringLiteral("xlsx")}, csv);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    ASSERT_TRUE(cases::LooksLikeBook(made.out));
    tariff::TDutyParams previous = cases::StartOptions();
    // The second row was filed on 1.6.2024, so it is priced under the previous sizes. The first
    // row, filed on 05.03.2025, stays under the current ones.
    previous.CalcType = tariff::Regime::Previous;
    previous.Claim = 100000 * kRub;
    const Money duties[] = {Duty(250000 * kRub), tariff::CalcStateDuty(previous)};
    // This guards the test. If both regimes gave the same duty for 100000, a date that had been
    // misread would go unnoticed.
    ASSERT_NE(duties[1], Duty(100000 * kRub));
    // Rows 1 and 2 are compared with duties[0] and duties[1]. In a book, cell 1 must be a date
    // cell and cell 2 a number cell whose text ReadMoney parses with '.' as the decimal mark. In a
    // CSV, cell 2 must be the kopeck text.
    const auto check = [&duties](const std::vector<formats::Row>& rows, bool book) {
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t r = 1; r < 3; ++r) {
            ASSERT_GE(rows[r].size(), 3u);
            if (book) {
                EXPECT_EQ(rows[r][1].type, formats::Cell::Type::Date) << "row " << r;
                EXPECT_EQ(rows[r][2].type, formats::Cell::Type::Number) << "row " << r;
                EXPECT_EQ(tariff::ReadMoney(rows[r][2].text.toStdU16String(), u'.'), duties[r - 1]);
            } else {
                EXPECT_EQ(rows[r][2].text, priced::KopecksText(duties[r - 1]));
            }
        }
    };
    check(BookRows(made.out), true);
    // "05.03.25" must come back as 5 March 2025: the day comes first and the two-digit year falls
    // in the 2000s.
    EXPECT_EQ(BookRows(made.out)[1][1].date, QDate(2025, 3, 5));

    struct Case {
        const char* name;
        QStringList arguments;
        bool book;
    };
    // Each case feeds the book made above back in. The second case names its sheet as «РАСЧЕТ» and
    // expects the run to find it. The third asks for CSV output from book input.
    const Case cases[] = {
        {"a book priced again into a book", {QStringLiteral("-")}, true},
        {"its sheet named in other letters",
         {QStringLiteral("-"), QStringLiteral("--sheet"), QStringLiteral("РАСЧЕТ")},
         true},
        {"a book into a CSV",
         {QStringLiteral("-"), QStringLiteral("--format"), QStringLiteral("csv")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchPipe run = RunBatchPiped(c.arguments, made.out);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(cases::LooksLikeBook(run.out), c.book);
        // Whichever form the output takes, the priced cells read back to the same two duties.
        check(c.book ? BookRows(run.out) : CsvRows(run.out), c.book);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Рассчитано: 2"))) << run.err.toStdString();
    }
}

// "-o -" sends the table of a named file to standard output; "-" with a named output writes the
// file and reports on standard output, as a named input does.
TEST(BatchPipe, EitherEndCanBeAFile) {
    QTemporaryDir dir;
    const QByteArray input = QStringLiteral("Цена иска\r\n250000\r\n").toUtf8();
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("дела.csv")), input));

    const BatchPipe toOut = RunBatchPiped(
        {QStringLiteral("дела.csv"), QStringLiteral("-o"), QStringLiteral("-")}, {}, dir.path());
    ASSERT_EQ(toOut.exitCode, 0) << toOut.err.toStdString();
    // The one-column input shows no delimiter, and the header comes back with ';' between the four
    // added titles. It keeps the input's "\r\n".
    EXPECT_TRUE(toOut.out.startsWith(
        QStringLiteral("Цена иска;Госпошлина;К уплате, руб.;Основание;Ошибка\r\n250000;").toUtf8()));
    const std::vector<formats::Row> priced = CsvRows(toOut.out);
    ASSERT_EQ(priced.size(), 2u);
    EXPECT_EQ(priced[1][1].text, priced::KopecksText(Duty(250000 * kRub)));
    EXPECT_TRUE(toOut.err.contains(QStringLiteral("Рассчитано: 1"))) << toOut.err.toStdString();
    // The directory still holds only the input, so "-o -" wrote no file beside it.
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("дела.csv")});

    const BatchPipe fromIn = RunBatchPiped(
        {QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("итог.xlsx")}, input, dir.path());
    ASSERT_EQ(fromIn.exitCode, 0) << fromIn.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(fromIn.out).contains(QStringLiteral("Записано: итог.xlsx")))
        << fromIn.out.toStdString();
    const std::vector<formats::Row> rows = BookRows(ReadBytes(dir.filePath(QStringLiteral("итог.xlsx"))));
    ASSERT_EQ(rows.size(), 2u);
    // A book stores the duty as a number. Its text is read with '.' as the decimal mark and
    // compared exactly with the engine's figure.
    EXPECT_EQ(tariff::ReadMoney(rows[1][1].text.toStdU16String(), u'.'), Duty(250000 * kRub));
}

// The exit statuses of a named file hold in a pipe; standard output holds the table or nothing,
// and a long run says nothing of its progress into a log.
TEST(BatchPipe, ExitStatusesAndNothingButTheTableOnStandardOutput) {
    QByteArray longTable = "Цена иска;Комментарий\n";
    // i never reaches 900000, so i % 900000 is i and the claims run from 100000 to 199999. The
    // table has 100000 rows, enough for a run that would otherwise show progress.
    for (int i = 0; i < 100000; ++i) longTable += QByteArray::number(100000 + i % 900000) + ";строка\n";
    struct Case {
        const char* name;
        QStringList arguments;
        QByteArray input;
        int exitCode;
        const char* says; // on standard error
    };
    const QString dash = QStringLiteral("-");
    // Exit 0 means every row was priced; 1 means some rows have errors but the table is still
    // written; 2 means nothing is written.
    const Case cases[] = {
        {"every row priced", {dash}, "Цена иска\n100000\n", 0, "Рассчитано: 1"},
        {"a row with an error", {dash}, "Цена иска\n100000\nпять\n", 1, "Строка 3: Цена иска не прочитана"},
        {"a long table", {dash}, longTable, 0, "Рассчитано: 100000"},
        {"nothing on standard input", {dash}, "", 2, "пуст"},
        {"a quote left open", {dash}, "Цена иска\n100000\n\"пять\n", 2, "не закрыта"},
        {"no claim column", {dash}, "Должник\nИванов\n", 2, "Не найден столбец"},
        {"a sheet of a CSV",
         {dash, QStringLiteral("--sheet"), QStringLiteral("Лист1")},
         "Цена иска\n1\n",
         2,
         "нет листов"},
        {"an unknown format",
         {dash, QStringLiteral("--format"), QStringLiteral("pdf")},
         "Цена иска\n1\n",
         2,
         "--format: «pdf»"},
        {"a format against the output's name",
         {dash, QStringLiteral("-o"), QStringLiteral("итог.csv"), QStringLiteral("--format"),
          QStringLiteral("xlsx")},
         "Цена иска\n1\n",
         2,
         "расширение"},
        {"a damaged book",
         {dash},
         QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'),
         2,
         "Ничего не записано"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const BatchPipe run = RunBatchPiped(c.arguments, c.input, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        // "Расчет:" is the marker of a progress line. None may appear on standard error when that
        // stream is not a terminal.
        EXPECT_FALSE(run.err.contains(QStringLiteral("Расчет:"))) << "progress in a log";
        // Both successful and refused runs leave the working directory empty, because in a pipe
        // the table goes only to standard output.
        EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
        if (c.exitCode == 2) {
            // On exit 2 standard output stays empty, so the next program in the pipe gets no
            // partial table.
            EXPECT_TRUE(run.out.isEmpty()) << run.out.left(200).toStdString();
            continue;
        }
        const std::vector<formats::Row> rows = CsvRows(run.out);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().back().text, QStringLiteral("Ошибка"));
        EXPECT_FALSE(run.out.contains(QStringLiteral("Рассчитано").toUtf8()));
        // Each input line ends in '\n', so the newline count equals header plus data rows. Rows
        // with errors stay in the output; the three-line error case gives three rows.
        EXPECT_EQ(static_cast<qsizetype>(rows.size()), c.input.count('\n'));
    }
}

// Progress is for a person at a terminal: a run long enough to show it writes nothing of it into
// the log its standard error goes to.
TEST(BatchPipe, ALongRunSaysNothingOfItsProgressIntoALog) {
    QTemporaryDir dir;
    QByteArray table = "Цена иска;Комментарий\n";
    // This table has 400000 rows, written to a named output. Standard error goes to the test's
    // QProcess rather than a terminal, so progress must stay off it.
    for (int i = 0; i < 400000; ++i) table += QByteArray::number(100000 + i % 900000) + ";строка\n";
    const QString in = dir.filePath(QStringLiteral("дела.csv"));
    ASSERT_TRUE(WriteBytes(in, table));
    const BatchRun run = RunBatch({in, QStringLiteral("-o"), dir.filePath(QStringLiteral("итог.csv"))});
    ASSERT_EQ(run.exitCode, 0);
    // With a named output and no errors, standard error must be empty.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.left(200).toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Рассчитано: 400000"))) << run.out.toStdString();
}

TEST(BatchPipe, TheHelpTellsThePipeTheOutputAndTheDefaults) {
    // Help goes to standard output with exit 0. Each fragment below must appear in it.
    const BatchRun run = RunBatch({QStringLiteral("--help")});
    ASSERT_EQ(run.exitCode, 0);
    for (const char* says :
         {"stavron-batch - ", "-o ФАЙЛ, --output=ФАЙЛ", "«-» — в стандартный вывод", "--format csv|xlsx",
          "физическое лицо (по умолчанию", "с какими открывается", "Суд по интеллектуальным правам, СИП"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(says))) << says;
}

} // namespace
