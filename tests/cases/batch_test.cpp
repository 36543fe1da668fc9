// stavron-batch run as a script runs it: a table saved by a Russian spreadsheet priced end to end,
// every row checked against the engine; the exit statuses and the command line.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include "cases/csv_reader.h"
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

constexpr Money kRub = tariff::kCountsPerRuble;

// The fixture's rows as a lawyer reads them: what each means, or the cell its error must quote.
struct Expected {
    std::optional<TDutyParams> params;
    const char* error = nullptr;
};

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
    const QByteArray input = ReadBytes(QStringLiteral(":/cases/russian_office.csv"));
    ASSERT_FALSE(input.isEmpty());
    ASSERT_TRUE(WriteBytes(in, input));

    const BatchRun run = RunBatch({in});
    ASSERT_EQ(run.exitCode, 1) << run.err.toStdString(); // some rows have errors, the file is written
    const QString out = dir.filePath(QStringLiteral("Реестр дел (госпошлина).csv"));
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_EQ(ReadBytes(in), input);

    cases::CsvReader reader(out);
    EXPECT_EQ(reader.Format().encoding, cases::TextEncoding::Windows1251);
    EXPECT_EQ(reader.Format().delimiter, ';');
    EXPECT_EQ(reader.Format().lineEnd, QByteArray("\r\n"));
    cases::Row header, row;
    ASSERT_TRUE(reader.ReadRow(header));
    ASSERT_EQ(header.size(), 14u);
    EXPECT_EQ(header[10].text, QStringLiteral("Госпошлина"));
    EXPECT_EQ(header[11].text, QStringLiteral("К уплате, руб."));
    EXPECT_EQ(header[12].text, QStringLiteral("Основание"));
    EXPECT_EQ(header[13].text, QStringLiteral("Ошибка"));

    // The input's lines begin the output's, byte for byte.
    const QList<QByteArray> inputLines = input.split('\n');
    const QList<QByteArray> outputLines = ReadBytes(out).split('\n');
    ASSERT_EQ(inputLines.size(), outputLines.size());
    for (qsizetype i = 0; i < inputLines.size(); ++i)
        EXPECT_TRUE(outputLines[i].startsWith(inputLines[i].chopped(inputLines[i].endsWith('\r') ? 1 : 0)))
            << "line " << i + 1;

    Money duty = 0, toPay = 0;
    qint64 priced = 0, errors = 0;
    for (const Expected& e : kFixture) {
        ASSERT_TRUE(reader.ReadRow(row));
        ASSERT_EQ(row.size(), 14u);
        const QString number = row[0].text;
        if (e.params) {
            const Money expected = tariff::CalcStateDuty(*e.params);
            const tariff::DutyExplanation x = tariff::ExplainDuty(*e.params);
            EXPECT_EQ(row[10].text, cases::KopecksText(expected)) << "row " << number.toStdString();
            EXPECT_EQ(row[11].text, cases::RublesText(tariff::WholeRublesToPay(x.beforeRounding)))
                << "row " << number.toStdString();
            EXPECT_FALSE(row[12].text.isEmpty());
            EXPECT_TRUE(row[13].text.isEmpty()) << row[13].text.toStdString();
            duty += expected;
            toPay += tariff::WholeRublesToPay(x.beforeRounding);
            ++priced;
        } else {
            EXPECT_TRUE(row[10].text.isEmpty());
            EXPECT_TRUE(row[11].text.isEmpty());
            EXPECT_TRUE(row[13].text.contains(QString::fromUtf8(e.error))) << row[13].text.toStdString();
            ++errors;
        }
    }
    EXPECT_FALSE(reader.ReadRow(row));
    // The last row's exact duty is 4000,495: 4000,50 to the kopeck, 4000 rubles to pay.
    EXPECT_EQ(cases::KopecksText(tariff::CalcStateDuty(*kFixture[13].params)), QStringLiteral("4000,50"));

    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Строк с делами")), QString::number(priced + errors));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Рассчитано")), QString::number(priced));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("С ошибками")), QString::number(errors));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Госпошлина всего")), cases::KopecksText(duty));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("К уплате всего")), cases::RublesText(toPay));
}

TEST(Batch, ExitStatusesAndTheCommandLine) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("дела.csv"));
    const QByteArray input = QStringLiteral("Цена иска;Должник\r\n250000;Иванов\r\n").toUtf8();
    ASSERT_TRUE(WriteBytes(in, input));
    const QString out = dir.filePath(QStringLiteral("итог.csv"));
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* says; // on standard output for 0 and 1, on standard error for 2
    };
    const Case cases[] = {
        {"help", {QStringLiteral("--help")}, 0, "Использование"},
        {"no input", {}, 2, "не указан входной файл"},
        {"missing input", {dir.filePath(QStringLiteral("нет.csv"))}, 2, "не найден"},
        {"unknown option", {in, QStringLiteral("--fast")}, 2, "--fast"},
        {"instance out of range", {in, QStringLiteral("--instance"), QStringLiteral("4")}, 2, "«4»"},
        {"instance zero", {in, QStringLiteral("--instance"), QStringLiteral("0")}, 2, "первая (1)"},
        {"court misspelt", {in, QStringLiteral("--court"), QStringLiteral("arbitrage")}, 2, "arbitrage"},
        {"output is the input", {in, QStringLiteral("-o"), in}, 2, "входной файл"},
        {"all priced",
         {in, QStringLiteral("-o"), out, QStringLiteral("--court"), QStringLiteral("arbitration"),
          QStringLiteral("--instance"), QStringLiteral("2"), QStringLiteral("--payer"),
          QStringLiteral("individual"), QStringLiteral("--regime"), QStringLiteral("previous")},
         0,
         "Рассчитано: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(out);
        const BatchRun run = RunBatch(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE((c.exitCode == 2 ? run.err : run.out).contains(QString::fromUtf8(c.says)))
            << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.exitCode == 0 && !c.arguments.isEmpty() && c.arguments[0] == in);
        EXPECT_EQ(ReadBytes(in), input);
    }
    // The run's options stood for the missing columns.
    cases::CsvReader reader(out);
    cases::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    ASSERT_TRUE(reader.ReadRow(row));
    const TDutyParams meant = Params(Court::Arbitration, Instance::Appeal, Payer::Individual, 0, 0,
                                     Regime::Previous, 250000 * kRub);
    EXPECT_EQ(row[2].text, cases::KopecksText(tariff::CalcStateDuty(meant)));
    EXPECT_EQ(row[1].raw, QByteArray("Иванов"));
}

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
    EXPECT_EQ(FilesIn(dir.path()).size(), 2);
}

TEST(Batch, AnUnreadableFileWritesNothing) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("cases.csv"));
    ASSERT_TRUE(WriteBytes(in, "Цена иска\r\n100\r\n\"open\r\n"));
    const BatchRun run = RunBatch({in});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("не закрыта"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Ничего не записано")));
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("cases.csv")});
}

} // namespace
