// A book of cases priced by stavron-batch (read, priced and written as .xlsx) against
// LibreOffice doing less with the same book: only converting it to CSV, headless. Both run as
// the user would run them, as programs; the figures are each program's wall time and its peak
// resident memory. The book is made once per size with our own writer: claim, court, instance,
// payer, the two flags, the filing date and two columns passed through.
//
//   xlsx_batch_bench --benchmark_filter=/100000/     (10^5 rows; /1000000/ for 10^6)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "bench/program_run.h"
#include "book/xlsx_writer.h"
#include "formats/cells.h"

extern char** environ;

namespace {

using bench_run::Run;
using bench_run::RunProgram;

using formats::Cell;

QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

// The book of `rows` cases, made once.
QString Book(int rows) {
    static std::map<int, QString> made;
    if (const auto found = made.find(rows); found != made.end()) return found->second;
    const QString path = Scratch().filePath(QStringLiteral("cases_%1.xlsx").arg(rows));
    static const char* const kCourts[] = {"СОЮ", "АС", "мировой"};
    static const char* const kInstances[] = {"первая", "апелляция", "кассация", "ВС"};
    static const char* const kPayers[] = {"физ", "юр"};
    book::XlsxWriter writer(path);
    const auto text = [](const QString& t) { return Cell{Cell::Type::Text, t, {}, {}}; };
    writer.WriteHeader({text(QStringLiteral("Номер дела")), text(QStringLiteral("Цена иска")),
                        text(QStringLiteral("Суд")), text(QStringLiteral("Инстанция")),
                        text(QStringLiteral("Плательщик")), text(QStringLiteral("Судебный приказ")),
                        text(QStringLiteral("Защита прав потребителей")), text(QStringLiteral("Дата подачи")),
                        text(QStringLiteral("Должник"))});
    std::uint64_t seed = 88172645463325252ULL;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < rows; ++i) {
        const std::uint64_t r = next();
        const qint64 kopecks = static_cast<qint64>(r % 500000000ULL);
        formats::Row row{
            text(QStringLiteral("2-%1/2025").arg(i + 1)),
            {Cell::Type::Number,
             QStringLiteral("%1.%2").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0')),
             {},
             {}},
            text(QString::fromUtf8(kCourts[r % 3])),
            text(QString::fromUtf8(kInstances[(r >> 8) % 4])),
            text(QString::fromUtf8(kPayers[(r >> 12) % 2])),
            {Cell::Type::Boolean, (r >> 16) % 2 ? QStringLiteral("1") : QStringLiteral("0"), {}, {}},
            {Cell::Type::Boolean, (r >> 17) % 5 == 0 ? QStringLiteral("1") : QStringLiteral("0"), {}, {}},
            {Cell::Type::Date, {}, QDate(2024, 9, 9).addDays(static_cast<qint64>((r >> 20) % 400)), {}},
            text(QStringLiteral("Должник № %1").arg(r % 100000))};
        writer.WriteRow(row, {});
    }
    writer.Finish({});
    made[rows] = path;
    return path;
}

void Report(benchmark::State& state, const Run& run) {
    state.SetIterationTime(run.seconds);
    state.counters["peak_rss_MB"] = run.peakMegabytes;
    state.counters["exit_status"] = run.status;
}

void BM_StavronBatchXlsxToXlsx(benchmark::State& state) {
    const QString book = Book(static_cast<int>(state.range(0)));
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(STAVRON_BATCH_RELATIVE));
    const QString out = Scratch().filePath(QStringLiteral("priced.xlsx"));
    for (auto _ : state) {
        QFile::remove(out);
        Report(state, RunProgram({program, book, QStringLiteral("-o"), out}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LibreOfficeXlsxToCsv(benchmark::State& state) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    const QString book = Book(static_cast<int>(state.range(0)));
    QTemporaryDir profile;
    const QString out = Scratch().filePath(QStringLiteral("csv"));
    // One conversion first, so that the profile is made outside the measurement.
    RunProgram({soffice, QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                QStringLiteral("--outdir"), out, Book(100)});
    for (auto _ : state) {
        // soffice starts the office process itself (oosplash → soffice.bin); the peak is the
        // largest of the process tree as wait4 reports for the program started.
        Report(state, RunProgram({soffice, QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                  QStringLiteral("csv"), QStringLiteral("--outdir"), out, book}));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StavronBatchXlsxToXlsx)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LibreOfficeXlsxToCsv)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
