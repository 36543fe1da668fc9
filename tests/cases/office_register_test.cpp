// A register of cases as an office keeps it in LibreOffice Calc under a Russian locale: amounts as
// numbers shown in "# ##0,00 ₽", as formulas and as text; courts, payers and flags spelt in many
// ways; dates as Calc types them; boolean cells; a hidden column; a title above the header, a
// blank row and a totals row below the data; a second sheet. Calc itself saves the book as .xlsx,
// as a Windows-1251 CSV with ";" and as a UTF-8 CSV with ","; each is priced by stavron-batch and
// every row is checked against the engine. Then our own output is priced again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <utility>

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

// Each row of the register by its number: what it means, or what its error must say.
struct Expected {
    int number;
    std::optional<tariff::TDutyParams> params;
    const char* error;
    bool overLimit; // marked as a court order, but above the limit: priced as a claim
};

const Expected kRegister[] = {
    {1, Params(Court::General, Instance::First, Payer::Individual, 0, 0, Regime::Current, 8757914500),
     nullptr, true},
    {2, Params(Court::General, Instance::First, Payer::LegalEntity, 1, 0, Regime::Current, 1500000000),
     nullptr, false},
    {3, Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 34000000000),
     nullptr, false},
    {4, Params(Court::General, Instance::First, Payer::Individual, 0, 1, Regime::Current, 25000000000),
     nullptr, false},
    {5, Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 1, 0, Regime::Current, 4800000000),
     nullptr, false},
    {6, Params(Court::General, Instance::Appeal, Payer::Individual, 0, 0, Regime::Current, 950000000),
     nullptr, false},
    {7,
     Params(Court::Arbitration, Instance::Cassation, Payer::LegalEntity, 0, 0, Regime::Current, 12000000000),
     nullptr, false},
    {8, Params(Court::General, Instance::First, Payer::Individual, 0, 0, Regime::Previous, 7000000000),
     nullptr, false},
    {9, Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 0, 0, Regime::Previous, 125000005000),
     nullptr, false},
    {10, Params(Court::General, Instance::First, Payer::Individual, 1, 0, Regime::Current, 5000000000),
     nullptr, false},
    {11, Params(Court::General, Instance::First, Payer::Individual, 0, 0, Regime::Current, 5000000100),
     nullptr, true},
    {12, std::nullopt, "равна нулю", false},
    {13, std::nullopt, "«уточняется»", false},
    {14, Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 1000165000),
     nullptr, false},
    {15, Params(Court::General, Instance::First, Payer::Individual, 0, 0, Regime::Current, 3000000000),
     nullptr, false},
    {16, Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 7500000000),
     nullptr, true},
    {17, Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 7500000100),
     nullptr, true},
    {18, Params(Court::General, Instance::First, Payer::Individual, 1, 0, Regime::Current, 450000000),
     nullptr, false},
    {19, Params(Court::General, Instance::Appeal, Payer::Individual, 0, 0, Regime::Current, 15000000000),
     nullptr, false},
    {20, Params(Court::General, Instance::Appeal, Payer::LegalEntity, 0, 0, Regime::Current, 6200000000),
     nullptr, false},
    {21, Params(Court::General, Instance::Cassation, Payer::Individual, 0, 0, Regime::Current, 990000000),
     nullptr, false},
    {22, std::nullopt, "«ВС»", false},
    {23, Params(Court::General, Instance::SupremeCourt, Payer::Individual, 0, 0, Regime::Current, 2500000000),
     nullptr, false},
    {24, Params(Court::General, Instance::First, Payer::Individual, 0, 0, Regime::Current, 1800000000),
     nullptr, false},
    {25, Params(Court::General, Instance::First, Payer::Individual, 0, 0, Regime::Previous, 1800000000),
     nullptr, false},
    {26, std::nullopt, "15.03.2009", false},
    {27, Params(Court::General, Instance::First, Payer::Individual, 0, 1, Regime::Current, 12000000000),
     nullptr, false},
    {28, std::nullopt, "арбитражном", false},
    {29, Params(Court::General, Instance::First, Payer::Individual, 1, 0, Regime::Current, 649999900),
     nullptr, false},
    {30,
     Params(Court::Arbitration, Instance::Appeal, Payer::LegalEntity, 0, 0, Regime::Previous, 20000000000),
     nullptr, false},
};

// The book converted by LibreOffice once for the whole run: each conversion takes seconds.
struct Conversions {
    QTemporaryDir dir;
    QString skipped; // why there are none
    QString xlsx, cp1251, utf8;
};

const Conversions& Converted() {
    static const std::unique_ptr<Conversions> made = [] {
        auto c = std::make_unique<Conversions>();
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty()) {
            c->skipped =
                QStringLiteral("LibreOffice (soffice) is not installed here; ./test installs Debian's "
                               "libreoffice-calc");
            return c;
        }
        const QString book = c->dir.filePath(QStringLiteral("Реестр.fods"));
        QFile::copy(QStringLiteral(":/cases/office_register.fods"), book);
        // Calc's own CSV filter: the separator, the quote and the encoding by their numbers
        // (59 ";", 44 ",", 34 Windows-1251, 76 UTF-8), from the first line; cells saved as shown.
        const auto convert = [&](const QString& to, const QString& folder) {
            QProcess process;
            process.start(soffice,
                          {QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(c->dir.filePath(QStringLiteral("profile"))).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), to,
                           QStringLiteral("--outdir"), c->dir.filePath(folder), book});
            process.waitForFinished(300000);
            const QStringList files = QDir(c->dir.filePath(folder)).entryList(QDir::Files);
            return files.size() == 1 ? c->dir.filePath(folder + u'/' + files.front()) : QString();
        };
        c->xlsx = convert(QStringLiteral("xlsx"), QStringLiteral("xlsx"));
        c->cp1251 =
            convert(QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,34,1"), QStringLiteral("cp1251"));
        c->utf8 =
            convert(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("utf8"));
        return c;
    }();
    return *made;
}

// A priced table read back: its rows by their number in the register.
struct Priced {
    std::map<int, formats::Row> rows;
    int duty = -1, toPay = -1, basis = -1, error = -1;
};

Priced ReadPriced(const QString& path) {
    Priced p;
    formats::CsvReader reader(path);
    formats::Row row;
    bool header = false;
    while (reader.ReadRow(row)) {
        if (!header) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                const QString& t = row[i].text;
                if (t == QStringLiteral("Госпошлина")) p.duty = static_cast<int>(i);
                if (t == QStringLiteral("К уплате, руб.")) p.toPay = static_cast<int>(i);
                if (t == QStringLiteral("Основание")) p.basis = static_cast<int>(i);
                if (t == QStringLiteral("Ошибка")) p.error = static_cast<int>(i);
            }
            header = p.duty >= 0;
            continue;
        }
        bool ok = false;
        const int number = row.empty() ? 0 : row[0].text.toInt(&ok);
        if (ok) p.rows[number] = row;
    }
    return p;
}

QString At(const formats::Row& row, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < row.size()
               ? row[static_cast<std::size_t>(column)].text
               : QString();
}

void PriceAndCheck(const QString& kind, const QString& in) {
    ASSERT_FALSE(in.isEmpty()) << "LibreOffice did not save the book as " << kind.toStdString();
    const QByteArray input = ReadBytes(in);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("priced.csv"));
    // The book's sheet named as a user types it, whatever its case.
    QStringList arguments{in, QStringLiteral("-o"), out};
    if (kind == u"xlsx") arguments << QStringLiteral("--sheet") << QStringLiteral("РЕЕСТР");
    const BatchRun run = RunBatch(arguments);
    ASSERT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(ReadBytes(in), input);

    const Priced priced = ReadPriced(out);
    ASSERT_GE(priced.error, 0);
    Money duty = 0, toPay = 0;
    qint64 overLimit = 0, errors = 0;
    for (const Expected& e : kRegister) {
        SCOPED_TRACE(e.number);
        const auto found = priced.rows.find(e.number);
        ASSERT_NE(found, priced.rows.end());
        const formats::Row& row = found->second;
        if (!e.params) {
            EXPECT_TRUE(At(row, priced.duty).isEmpty());
            EXPECT_TRUE(At(row, priced.error).contains(QString::fromUtf8(e.error)))
                << At(row, priced.error).toStdString();
            ++errors;
            continue;
        }
        const Money exact = tariff::CalcStateDutyBeforeRounding(*e.params);
        EXPECT_EQ(At(row, priced.duty), priced::KopecksText(tariff::CalcStateDuty(*e.params)));
        EXPECT_EQ(At(row, priced.toPay), priced::RublesText(tariff::WholeRublesToPay(exact)));
        EXPECT_TRUE(At(row, priced.error).isEmpty()) << At(row, priced.error).toStdString();
        EXPECT_EQ(At(row, priced.basis).startsWith(QStringLiteral("судебный приказ невозможен")), e.overLimit)
            << At(row, priced.basis).toStdString();
        duty += tariff::CalcStateDuty(*e.params);
        toPay += tariff::WholeRublesToPay(exact);
        overLimit += e.overLimit ? 1 : 0;
    }
    // The blank row and the totals row are neither priced nor counted.
    const qint64 cases = static_cast<qint64>(std::size(kRegister));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Строк с делами")), QString::number(cases));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("С ошибками")), QString::number(errors));
    EXPECT_EQ(
        SummaryFigure(run.out,
                      QStringLiteral("Судебный приказ невозможен (свыше 500 000 руб.), рассчитано как иск")),
        QString::number(overLimit));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Госпошлина всего")), priced::KopecksText(duty));
    EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("К уплате всего")), priced::RublesText(toPay));
    // Which column gave each parameter is said.
    for (const char* line :
         {"Цена иска — столбец «Сумма долга (руб.)»", "Суд — столбец «Вид суда»",
          "Плательщик — столбец «Тип истца»", "Судебный приказ — столбец «Судебный приказ (да/нет)»",
          "Защита прав потребителей — столбец «ЗПП»", "Дата подачи — столбец «Дата подачи иска»"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << "\n" << run.out.toStdString();

    // The title above the header and the totals below the data stand where they stood.
    const QByteArray written = ReadBytes(out);
    EXPECT_TRUE(written.contains(
        kind == u"cp1251"
            ? formats::Encode(QStringLiteral("Реестр исковых заявлений"), formats::TextEncoding::Windows1251)
            : QStringLiteral("Реестр исковых заявлений").toUtf8()));
    if (kind == u"xlsx") {
        // Texts that would pass for formulas keep their protection; numbers and flags do not get it.
        EXPECT_EQ(priced.rows.at(1)[10].raw, QByteArray("'+7 (900) 123-45-67"));
        EXPECT_EQ(priced.rows.at(3)[11].raw, QByteArray("-5000"));
        EXPECT_EQ(priced.rows.at(4)[11].raw, QStringLiteral("'-Минусов").toUtf8());
        EXPECT_EQ(priced.rows.at(18)[6].raw, QByteArray("+"));
    }

    // Our own output priced again reads the same cases, and fills our columns in place.
    const QString again = dir.filePath(QStringLiteral("again.csv"));
    const BatchRun second = RunBatch({out, QStringLiteral("-o"), again});
    EXPECT_EQ(second.exitCode, 1) << second.err.toStdString();
    for (const char* figure :
         {"Строк с делами", "Рассчитано", "С ошибками", "Госпошлина всего", "К уплате всего"})
        EXPECT_EQ(SummaryFigure(second.out, QString::fromUtf8(figure)),
                  SummaryFigure(run.out, QString::fromUtf8(figure)))
            << figure;
    EXPECT_EQ(ReadBytes(again), written);
}

// The three in one test, so that the book is converted once however the tests are run.
TEST(OfficeRegister, SavedByCalcInEveryFormEveryRowPricedAsTheEngineHasIt) {
    const Conversions& c = Converted();
    if (!c.skipped.isEmpty()) GTEST_SKIP() << c.skipped.toStdString();
    for (const auto& [kind, path] :
         {std::pair{QStringLiteral("xlsx"), c.xlsx}, std::pair{QStringLiteral("cp1251"), c.cp1251},
          std::pair{QStringLiteral("utf8"), c.utf8}}) {
        SCOPED_TRACE(kind.toStdString());
        PriceAndCheck(kind, path);
    }
}

} // namespace
