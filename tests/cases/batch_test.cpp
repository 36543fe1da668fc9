// stavron-batch run as a script runs it: a table saved by a Russian spreadsheet priced end to end,
// every row checked against the engine; the exit statuses and the command line.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include "formats/cells.h"
#include "formats/csv_reader.h"
#include "formats/text_encoding.h"
#include "priced/priced_table.h"
#include "tariff/tariff.h"
#include "tests/cases/batch_program.h"
#include "tests/cases/duty_params.h"
#include "tests/file_bytes.h"

namespace {

using tariff::Court;
using tariff::Instance;
using tariff::Money;
using tariff::Payer;
using tariff::Regime;
using tariff::TDutyParams;

// The number of Money counts in a ruble, so whole-ruble claims are written as N * kRub.
constexpr Money kRub = tariff::kCountsPerRuble;

// The fixture's rows as a lawyer reads them: what each means, or the cell its error must quote.
struct Expected {
    // An empty value marks a row that must be refused rather than priced.
    std::optional<TDutyParams> params;
    // The text that the refused row's error cell must contain, for example the quoted cell.
    const char* error = nullptr;
};

// There is one entry per case row of the fixture, in file order. Claims with kopecks are given in
// raw counts rather than as multiples of kRub.
const Expected kFixture[] = {
    {Params(Court::General, Instance::First, Payer::LegalEntity, 1, 0, Regime::Current, 150000 * kRub)},
    {Params(Court::General, Instance::First, Payer::Individual, 0, 0, Regime::Current, 12500007500)},
    {Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 3400000 * kRub)},
    {Params(Court::General, Instance::First, Payer::Individual, 0, 1, Regime::Current, 2500000 * kRub)},
    {Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 1, 0, Regime::Current, 480000 * kRub)},
    {Params(Court::General, Instance::Appeal, Payer::Individual, 0, 0, Regime::Current, 95000 * kRub)},
    {Params(Court::Arbitration, Instance::Cassation, Payer::LegalEntity, 0, 0, Regime::Current,
            1200000 * kRub)},
    {Params(Court::General, Instance::First, Payer::Individual, 0, 0, Regime::Previous, 700000 * kRub)},
    {Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 0, 0, Regime::Previous, 125000005000)},
    {std::nullopt, "«уточняется»"},
    {std::nullopt, "15.03.2009"},
    {Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 620000 * kRub)},
    {std::nullopt, "«ВС»"},
    {Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 1000165000)},
};

TEST(Batch, ARussianSpreadsheetsTablePricedEndToEnd) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("Реестр дел.csv"));
    // The fixture comes from the Qt resources and is copied to a name with a space and Cyrillic
    // letters, as an office would save it.
    const QByteArray input = ReadBytes(QStringLiteral(":/cases/russian_office.csv"));
    ASSERT_FALSE(input.isEmpty());
    ASSERT_TRUE(WriteBytes(in, input));

    // With no -o option, the result is written beside the input as "<name> (госпошлина).csv".
    const BatchRun run = RunBatch({in});
    ASSERT_EQ(run.exitCode, 1) << run.err.toStdString(); // some rows have errors, the file is written
    const QString out = dir.filePath(QStringLiteral("Реестр дел (госпошлина).csv"));
    ASSERT_TRUE(QFile::exists(out));
    // The input file must be left byte for byte as it was.
    EXPECT_EQ(ReadBytes(in), input);

    formats::CsvReader reader(out);
    // The output keeps the fixture's Windows-1251, ';' and "\r\n" rather than switching to a
    // default.
    EXPECT_EQ(reader.Format().encoding, formats::TextEncoding::Windows1251);
    EXPECT_EQ(reader.Format().delimiter, ';');
    EXPECT_EQ(reader.Format().lineEnd, QByteArray("\r\n"));
    formats::Row header, row;
    ASSERT_TRUE(reader.ReadRow(header));
    // There are fourteen columns: the fixture's ten followed by the four added at 10 to 13.
    ASSERT_EQ(header.size(), 14u);
    EXPECT_EQ(header[10].text, QStringLiteral("Госпошлина"));
    EXPECT_EQ(header[11].text, QStringLiteral("К уплате, руб."));
    EXPECT_EQ(header[12].text, QStringLiteral("Основание"));
    EXPECT_EQ(header[13].text, QStringLiteral("Ошибка"));

    // The input's lines begin the output's, byte for byte.
    const QList<QByteArray> inputLines = input.split('\n');
    const QList<QByteArray> outputLines = ReadBytes(out).split('\n');
    ASSERT_EQ(inputLines.size(), outputLines.size());
    // A trailing '\r' is dropped only if the line has one. The empty piece after the last '\n'
    // matches trivially, since any line starts with "".
    for (qsizetype i = 0; i < inputLines.size(); ++i)
        EXPECT_TRUE(outputLines[i].startsWith(inputLines[i].chopped(inputLines[i].endsWith('\r') ? 1 : 0)))
            << "line " << i + 1;

    // The totals are summed from the engine's own figures so they can be compared with the
    // program's summary below.
    Money duty = 0, toPay = 0;
    qint64 priced = 0, errors = 0;
    for (const Expected& e : kFixture) {
        // Each fixture entry must have an output row, in the same order.
        ASSERT_TRUE(reader.ReadRow(row));
        ASSERT_EQ(row.size(), 14u);
        // Cell 0 holds the case's number and is used only to label failures.
        const QString number = row[0].text;
        if (e.params) {
            const Money expected = tariff::CalcStateDuty(*e.params);
            const tariff::DutyExplanation x = tariff::ExplainDuty(*e.params);
            EXPECT_EQ(row[10].text, priced::KopecksText(expected)) << "row " << number.toStdString();
            // "К уплате" is the whole-ruble sum computed from the unrounded duty. It is not the
            // kopeck figure rounded again.
            EXPECT_EQ(row[11].text, priced::RublesText(tariff::WholeRublesToPay(x.beforeRounding)))
                << "row " << number.toStdString();
            EXPECT_FALSE(row[12].text.isEmpty());
            EXPECT_TRUE(row[13].text.isEmpty()) << row[13].text.toStdString();
            duty += expected;
            toPay += tariff::WholeRublesToPay(x.beforeRounding);
            ++priced;
        } else {
            // A refused row gets empty duty cells and an error that quotes the cell at fault.
            EXPECT_TRUE(row[10].text.isEmpty());
            EXPECT_TRUE(row[11].text.isEmpty());
            EXPECT_TRUE(row[13].text.contains(QString::fromUtf8(e.error))) << row[13].text.toStdString();
            ++errors;
        }
    }
    // The output has no rows beyond the fixture's.
    EXPECT_FALSE(reader.ReadRow(row));
    // The last row's exact duty is 4000,495: 4000,50 to the kopeck, 4000 rubles to pay.
    EXPECT_EQ(priced::KopecksText(tariff::CalcStateDuty(*kFixture[13].params)), QStringLiteral("4000,50"));

    // "Строк с делами" counts priced and refused rows together, so with the fixture it is the
    // number of entries in kFixture.
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Строк с делами")), QString::number(priced + errors));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Рассчитано")), QString::number(priced));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("С ошибками")), QString::number(errors));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Госпошлина всего")), priced::KopecksText(duty));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("К уплате всего")), priced::RublesText(toPay));
}

TEST(Batch, ExitStatusesAndTheCommandLine) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("дела.csv"));
    // The input is UTF-8 with "\r\n". It is shared by every case below, which must leave it
    // untouched.
    const QByteArray input = QStringLiteral("Цена иска;Должник\r\n250000;Иванов\r\n").toUtf8();
    ASSERT_TRUE(WriteBytes(in, input));
    const QString out = dir.filePath(QStringLiteral("итог.csv"));
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* says; // on standard output for 0 and 1, on standard error for 2
    };
    // Every case runs with absolute paths and no working directory. All of them use the same
    // output path, which is removed before each run.
    const Case cases[] = {
        {"help", {QStringLiteral("--help")}, 0, "Использование"},
        {"no input", {}, 2, "не указан входной файл"},
        {"missing input", {dir.filePath(QStringLiteral("нет.csv"))}, 2, "не найден"},
        {"unknown option", {in, QStringLiteral("--fast")}, 2, "--fast"},
        {"instance out of range", {in, QStringLiteral("--instance"), QStringLiteral("4")}, 2, "«4»"},
        {"instance zero", {in, QStringLiteral("--instance"), QStringLiteral("0")}, 2, "первая (1)"},
        {"court misspelt", {in, QStringLiteral("--court"), QStringLiteral("arbitrage")}, 2, "arbitrage"},
        {"output is the input", {in, QStringLiteral("-o"), in}, 2, "входной файл"},
        {"output joined to its option", {in, QStringLiteral("--output=") + out}, 0, "Рассчитано: 1"},
        {"all priced",
         {in, QStringLiteral("-o"), out, QStringLiteral("--court"), QStringLiteral("arbitration"),
          QStringLiteral("--instance"), QStringLiteral("2"), QStringLiteral("--payer"),
          QStringLiteral("individual"), QStringLiteral("--regime"), QStringLiteral("previous")},
         0,
         "Рассчитано: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the output first means the existence check below reflects only the current
        // case.
        QFile::remove(out);
        const BatchRun run = RunBatch(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // The report of a run that wrote a table goes to standard output; a refusal goes to
        // standard error.
        EXPECT_TRUE((c.exitCode == 2 ? run.err : run.out).contains(QString::fromUtf8(c.says)))
            << run.out.toStdString() << run.err.toStdString();
        // A file must exist only after exit 0 with the input as the first argument. That excludes
        // "help", which also exits 0.
        EXPECT_EQ(QFile::exists(out), c.exitCode == 0 && !c.arguments.isEmpty() && c.arguments[0] == in);
        EXPECT_EQ(ReadBytes(in), input);
    }
    // The run's options stood for the missing columns.
    formats::CsvReader reader(out);
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    ASSERT_TRUE(reader.ReadRow(row));
    // "--instance 2" means the appeal, "individual" the payer and "previous" the regime. Only the
    // claim comes from the table.
    const TDutyParams meant = Params(Court::Arbitration, Instance::Appeal, Payer::Individual, 0, 0,
                                     Regime::Previous, 250000 * kRub);
    EXPECT_EQ(row[2].text, priced::KopecksText(tariff::CalcStateDuty(meant)));
    // The debtor's cell keeps its raw bytes, here the UTF-8 of the input.
    EXPECT_EQ(row[1].raw, QByteArray("Иванов"));
}

// Options the command line leaves are the window's start-up ones, and the report says which
// were so taken; the courts' words are the columns' words.
TEST(Batch, TheWindowsDefaultsAndTheReportOfThem) {
    const auto duty = [](Court court, Instance instance, Payer payer) {
        return tariff::CalcStateDuty(Params(court, instance, payer, 0, 0, Regime::Current, 100000 * kRub));
    };
    // An appeal is where the payer tells: the window's individual pays a fifth of an organisation.
    ASSERT_NE(duty(Court::General, Instance::Appeal, Payer::Individual),
              duty(Court::General, Instance::Appeal, Payer::LegalEntity));
    // This guards the СИП cases: if the court did not change an individual's first-instance duty,
    // they could not tell arbitration from general.
    ASSERT_NE(duty(Court::Arbitration, Instance::First, Payer::Individual),
              duty(Court::General, Instance::First, Payer::Individual));
    struct Case {
        const char* name;
        const char* table;
        QStringList arguments;
        Money duty;
        std::vector<const char*> lines; // of the report, whole
    };
    // Each listed line must appear whole in the report. The first case shows the four defaults
    // taken when columns are missing.
    const Case cases[] = {
        {"an appeal without options",
         "Цена иска;Инстанция\n100000;апелляция\n",
         {},
         duty(Court::General, Instance::Appeal, Payer::Individual),
         {"Плательщик — нет столбца, взято: физическое лицо (по умолчанию)",
          "Суд — нет столбца, взято: общей юрисдикции (по умолчанию)",
          "Дата подачи — нет столбца, взято: размеры с 09.09.2024 (по умолчанию)",
          "Судебный приказ — нет столбца, взято: нет (по умолчанию)"}},
        {"an appeal of an organisation",
         "Цена иска;Инстанция\n100000;апелляция\n",
         {QStringLiteral("--payer"), QStringLiteral("legal")},
         duty(Court::General, Instance::Appeal, Payer::LegalEntity),
         {"Плательщик — нет столбца, взято: юридическое лицо"}},
        {"an empty payer's cell",
         "Цена иска;Инстанция;Плательщик\n100000;апелляция;\n",
         {},
         duty(Court::General, Instance::Appeal, Payer::Individual),
         {"Плательщик — столбец «Плательщик»; пусто в 1 строке — взято: физическое лицо (по умолчанию)"}},
        {"СИП on the command line",
         "Цена иска\n100000\n",
         {QStringLiteral("--court"), QStringLiteral("СИП")},
         duty(Court::Arbitration, Instance::First, Payer::Individual),
         {"Суд — нет столбца, взято: арбитражный"}},
        {"the court of intellectual property rights in its column",
         "Цена иска;Суд\n100000;Суд по интеллектуальным правам\n",
         {},
         duty(Court::Arbitration, Instance::First, Payer::Individual),
         {"Суд — столбец «Суд»"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("дела.csv"));
        ASSERT_TRUE(WriteBytes(in, QByteArray(c.table)));
        const QString out = dir.filePath(QStringLiteral("итог.csv"));
        // The case's options follow the input and the output, so they override the start-up
        // defaults.
        const BatchRun run = RunBatch(QStringList{in, QStringLiteral("-o"), out} + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Госпошлина всего")), priced::KopecksText(c.duty));
        QStringList report = run.out.split(u'\n');
        for (QString& line : report) line.remove(u'\r'); // a console program's line end on Windows
        for (const char* line : c.lines)
            EXPECT_TRUE(report.contains(QString::fromUtf8(line))) << line << "\n" << run.out.toStdString();
    }
}

// The input is named relative to the working directory, and the claim column is titled "Сумма
// иска" instead of "Цена иска".
TEST(Batch, WithoutAnOutputNameItWritesBesideTheInput) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("май.csv"));
    ASSERT_TRUE(WriteBytes(in, "Сумма иска\n1000\n"));
    const BatchRun run = RunBatch({QStringLiteral("май.csv")}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray written = ReadBytes(dir.filePath(QStringLiteral("май (госпошлина).csv")));
    EXPECT_TRUE(written.startsWith(
        QStringLiteral("Сумма иска;Госпошлина;К уплате, руб.;Основание;Ошибка\n").toUtf8()))
        << written.toStdString();
    // The directory holds exactly the input and the one written file.
    EXPECT_EQ(FilesIn(dir.path()).size(), 2);
}

TEST(Batch, AnUnreadableFileWritesNothing) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("cases.csv"));
    // The quote opened on the third line is never closed, so the whole file is refused before
    // anything is written.
    ASSERT_TRUE(WriteBytes(in, "Цена иска\r\n100\r\n\"open\r\n"));
    const BatchRun run = RunBatch({in});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("не закрыта"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Ничего не записано")));
    // No partial or temporary output is left beside the input.
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("cases.csv")});
}

// The register an office keeps, each way it differs from a clean table, through stavron-batch: what
// was read silently wrong or refused is now read, said or refused as it should be.
TEST(Batch, TablesAsOfficesSaveThem) {
    // The baseline is a general court, first instance, an organisation and current sizes. The with
    // helper changes only the fields it is given.
    const TDutyParams plain =
        Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 0);
    const auto with = [&plain](Money claim, Court court = Court::General, Regime regime = Regime::Current,
                               int order = 0, Payer payer = Payer::LegalEntity) {
        TDutyParams p = plain;
        p.Claim = claim;
        p.Court = court;
        p.CalcType = regime;
        p.CourtOrder = static_cast<std::uint8_t>(order);
        p.Payer = payer;
        return tariff::CalcStateDuty(p);
    };
#ifdef _WIN32
    // Under Wine the names lie on a Linux file system, whose bound is 255 bytes, not letters.
    const QString longName = QString(100, QChar(u'ж'));
#else
    // This is 244 bytes of letters plus ".csv", within 255. The default output name would add "
    // (госпошлина)" and reach 271 bytes, so this case does not check the written name.
    const QString longName = QString(122, QChar(u'ж'));
#endif
    struct Case {
        const char* name;
        QString text;
        // When set, the text is encoded to Windows-1251 before writing, and the written file is
        // decoded the same way.
        bool cp1251 = false;
        QStringList args = {};
        int exitCode = 0;
        const char* says = nullptr; // on standard output for 0 and 1, on standard error for 2
        std::optional<Money> totalDuty = std::nullopt;
        // The value -1 skips the check of "Строк с делами".
        qint64 rows = -1;
        QString fileName = QStringLiteral("дела.csv");
        const char* existing = nullptr;                // a file beside the input before the run
        // This is the file whose content is searched for writtenHas.
        const char* written = "дела (госпошлина).csv"; // nothing where no file is to be written
        const char* writtenHas = nullptr;
    };
    // "01.06.2015" and "15.03.23" fall before the current sizes, so they are priced under
    // Regime::Previous. "ИСТИНА" sets a court order of 1, and "АС" means arbitration.
    const Case cases[] = {
        {"titles in other words",
         QStringLiteral("Должник;Сумма иска;Вид суда;Дата подачи иска;Судебный приказ (да/нет)\r\n"
                        "А;1000000;АС;01.06.2015;нет\r\n"),
         false,
         {},
         0,
         "Суд — столбец «Вид суда»",
         with(1000000 * kRub, Court::Arbitration, Regime::Previous)},
        {"a date as Calc types it",
         QStringLiteral("Цена иска;Дата подачи\n100000;15.03.23\n"),
         false,
         {},
         0,
         "Дата подачи — столбец «Дата подачи»",
         with(100000 * kRub, Court::General, Regime::Previous)},
        {"a boolean cell",
         QStringLiteral("Цена иска;Судебный приказ\n100000;ИСТИНА\n"),
         false,
         {},
         0,
         nullptr,
         with(100000 * kRub, Court::General, Regime::Current, 1)},
        {"the ruble sign of Windows-1251",
         QStringLiteral("Цена иска\r\n875 791,45 ?\r\n"),
         true,
         {},
         0,
         nullptr,
         with(8757914500)},
        {"a zero claim",
         QStringLiteral("Цена иска\n0\n100000\n"),
         false,
         {},
         1,
         "Строка 2: Цена иска равна нулю",
         with(100000 * kRub),
         2},
        {"a totals row",
         QStringLiteral("Цена иска\n100000\nИтого;300000\n"),
         false,
         {},
         0,
         nullptr,
         with(100000 * kRub),
         1},
        {"a row of a stray space",
         QStringLiteral("Цена иска;Суд\n100000;СОЮ\n ;\n"),
         false,
         {},
         0,
         nullptr,
         with(100000 * kRub),
         1},
        {"a title above the header",
         QStringLiteral("Реестр исковых заявлений за март\n\nЦена иска\n100000\n"),
         false,
         {},
         0,
         nullptr,
         with(100000 * kRub),
         1,
         QStringLiteral("дела.csv"),
         nullptr,
         "дела (госпошлина).csv",
         "Реестр исковых заявлений за март\n\nЦена иска;Госпошлина"},
        {"courts and payers as offices write them",
         QStringLiteral("Цена иска;Суд;Плательщик\n100000;мировой судья;ФЛ\n100000;районный суд;ЮЛ\n"
                        "100000;Арбитражный суд города Москвы;ИП\n100000;АС;юр. лицо\n"),
         false,
         {},
         0,
         nullptr,
         with(100000 * kRub, Court::General, Regime::Current, 0, Payer::Individual) + with(100000 * kRub) +
             with(100000 * kRub, Court::Arbitration, Regime::Current, 0, Payer::Individual) +
             with(100000 * kRub, Court::Arbitration),
         4},
        {"instance 1 in the column is the first",
         QStringLiteral("Цена иска;Инстанция\n100000;1\n"),
         false,
         {QStringLiteral("--instance"), QStringLiteral("кассационная")},
         0,
         nullptr,
         with(100000 * kRub)},
        {"instance 1 on the command line is the first",
         QStringLiteral("Цена иска\n100000\n"),
         false,
         {QStringLiteral("--instance"), QStringLiteral("1")},
         0,
         "Инстанция — нет столбца, взято: первая",
         with(100000 * kRub)},
        {"our own columns filled in place",
         QStringLiteral("Цена иска;Госпошлина;К уплате, руб.;Основание;Ошибка\n100000;1;1;x;\n"),
         false,
         {},
         0,
         nullptr,
         with(100000 * kRub),
         1,
         QStringLiteral("дела.csv"),
         nullptr,
         "дела (госпошлина).csv",
         "Цена иска;Госпошлина;К уплате, руб.;Основание;Ошибка\n100000;4000,00;4000;"},
        {"the result open in Excel",
         QStringLiteral("Цена иска\n100000\n"),
         false,
         {QStringLiteral("-o"), QStringLiteral("итог.csv")},
         2,
         "открыт в другой программе",
         std::nullopt,
         -1,
         QStringLiteral("дела.csv"),
         "~$итог.csv",
         nullptr},
        {"the result open in LibreOffice",
         QStringLiteral("Цена иска\n100000\n"),
         false,
         {QStringLiteral("-o"), QStringLiteral("итог.csv")},
         2,
         "открыт в другой программе",
         std::nullopt,
         -1,
         QStringLiteral("дела.csv"),
         ".~lock.итог.csv#",
         nullptr},
        {"a file under the default name",
         QStringLiteral("Цена иска\n100000\n"),
         false,
         {},
         0,
         nullptr,
         with(100000 * kRub),
         1,
         QStringLiteral("дела.csv"),
         "дела (госпошлина).csv",
         "дела (госпошлина 2).csv"},
        {"a long Cyrillic name",
         QStringLiteral("Цена иска\n100000\n"),
         false,
         {},
         0,
         nullptr,
         with(100000 * kRub),
         1,
         longName + QStringLiteral(".csv"),
         nullptr,
         nullptr},
        {"a sign Windows-1251 lacks",
         QStringLiteral("Цена иска;Судебный приказ\r\n100000;может быть\r\n"),
         true,
         {},
         1,
         nullptr,
         std::nullopt,
         1,
         QStringLiteral("дела.csv"),
         nullptr,
         "дела (госпошлина).csv",
         "+/-, ИСТИНА/ЛОЖЬ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString in = dir.filePath(c.fileName);
        const QByteArray input =
            c.cp1251 ? formats::Encode(c.text, formats::TextEncoding::Windows1251) : c.text.toUtf8();
        ASSERT_TRUE(WriteBytes(in, input));
        if (c.existing != nullptr) {
            ASSERT_TRUE(WriteBytes(dir.filePath(QString::fromUtf8(c.existing)), "чужой файл"));
        }
        const QStringList before = FilesIn(dir.path());
        const BatchRun run = RunBatch(QStringList{c.fileName} + c.args, dir.path());
        // The input is named relative to the working directory. Any existing file lies beside it.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString() << run.err.toStdString();
        if (c.says != nullptr) {
            EXPECT_TRUE((c.exitCode == 2 ? run.err : run.out).contains(QString::fromUtf8(c.says)))
                << run.out.toStdString() << run.err.toStdString();
        }
        if (c.totalDuty) {
            EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Госпошлина всего")),
                      priced::KopecksText(*c.totalDuty));
        }
        if (c.rows >= 0) {
            EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Строк с делами")), QString::number(c.rows));
        }
        EXPECT_EQ(ReadBytes(in), input);
        if (c.existing != nullptr) {
            // A file already there, whether a lock file or one under the default name, must keep
            // its bytes.
            EXPECT_EQ(ReadBytes(dir.filePath(QString::fromUtf8(c.existing))), QByteArray("чужой файл"));
        }
        if (c.exitCode == 2) {
            // On exit 2 the directory listing must match its state before the run, so no file was
            // added or removed.
            EXPECT_EQ(FilesIn(dir.path()), before);
            continue;
        }
        // Exactly one new file: "the result open" cases exit 2 and stop above, and "a file under
        // the default name" writes under a numbered name.
        EXPECT_EQ(FilesIn(dir.path()).size(), before.size() + 1);
        if (c.written == nullptr) continue;
        const QByteArray written = ReadBytes(dir.filePath(QString::fromUtf8(c.written)));
        ASSERT_FALSE(written.isEmpty());
        if (c.writtenHas != nullptr) {
            QString text = c.cp1251 ? QString() : QString::fromUtf8(written);
            if (c.cp1251) {
                ASSERT_TRUE(formats::Decode(written, formats::TextEncoding::Windows1251, text));
            }
            // '\r' is removed so that patterns written with '\n' match files that end lines with
            // "\r\n".
            text.remove(u'\r');
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.writtenHas))) << text.toStdString();
        }
    }
}

} // namespace
