// A table of cases read, priced and written, beside two measures of the engine alone on the same
// claims, and the memory a run takes at two sizes of table: it should not grow with the rows.
// BareEngine prices records already made; EngineFromText does what the table asks of the engine
// for each row: read the claim as the file writes it, price it, and write the duty and the sum to
// pay as text.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cases/case_run.h"
#include "priced/priced_table.h"
#include "tariff/tariff.h"

namespace {

struct Table {
    QString path;
    std::vector<tariff::TDutyParams> params; // what each row means, for the bare engine
    std::vector<std::u16string> claims;      // each row's claim as the file writes it
    long peakRssKib = -1;
};

long PeakRssKib(const Table& t);
void Generate(Table& t, qint64 rows, bool writeFile);

// A realistic table: claim, court, instance, payer, both flags, filing date and two columns of
// the office's own, as a collection department keeps it; a few rows the pricing must refuse.
Table& MakeTable(qint64 rows) {
    static std::map<qint64, Table> tables;
    auto found = tables.find(rows);
    if (found != tables.end()) return found->second;
    Table& t = tables[rows];
    Generate(t, rows, true);
    t.peakRssKib = PeakRssKib(t);
    return t;
}

// The same table's claims for the engine alone. They are made only once the memory of every run
// is measured: the measured program starts from this process, and a child's peak counts what it
// had before its exec, so it would otherwise inherit this process's size.
const Table& MakeClaims(qint64 rows) {
    Table& t = MakeTable(rows);
    if (t.params.empty()) Generate(t, rows, false);
    return t;
}

void Generate(Table& t, qint64 rows, bool writeFile) {
    t.path = QDir::temp().filePath(QStringLiteral("stavron-bench-%1-%2.csv").arg(rows).arg(::getpid()));
    QFile file(t.path);
    if (writeFile && !file.open(QIODevice::WriteOnly)) std::abort();
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> magnitude(3.0, 7.5);
    const char* courts[] = {"СОЮ", "мировой", "АС", "общей юрисдикции"};
    const char* instances[] = {"первая", "первая", "первая", "первая", "апелляция", "кассация"};
    QByteArray out = "Номер дела;Должник;Цена иска;Суд;Инстанция;Плательщик;Судебный приказ;"
                     "Защита прав потребителей;Дата подачи\r\n";
    for (qint64 i = 0; i < rows; ++i) {
        const auto kopecks = static_cast<qint64>(std::pow(10.0, magnitude(rng)) * 100.0);
        const int court = static_cast<int>(rng() % 4);
        const int instance = static_cast<int>(rng() % 6);
        const bool individual = rng() % 2 == 0;
        const bool order = instance == 0 && rng() % 3 == 0;
        const bool consumer = court != 2 && rng() % 5 == 0;
        const int year = 2011 + static_cast<int>(rng() % 15);
        out += "2-" + QByteArray::number(i) + "/2025;\"ООО \"\"Должник " + QByteArray::number(i % 977) +
               "\"\"\";";
        out += QByteArray::number(kopecks / 100) + ',' +
               QByteArray::number(kopecks % 100).rightJustified(2, '0') + ';';
        out += QByteArray(courts[court]) + ';' + instances[instance] + ';' + (individual ? "физ;" : "юр;");
        out += (order ? "да;" : "нет;") + QByteArray(consumer ? "да;" : ";");
        const int day = 1 + static_cast<int>(rng() % 28);
        const int month = 1 + static_cast<int>(rng() % 12);
        out += QByteArray::number(day).rightJustified(2, '0') + '.' +
               QByteArray::number(month).rightJustified(2, '0') + '.' + QByteArray::number(year) + "\r\n";
        tariff::TDutyParams p;
        p.Claim = kopecks * tariff::kCountsPerKopeck;
        p.Court = court == 2 ? tariff::Court::Arbitration : tariff::Court::General;
        p.Instance = instance < 4 ? tariff::Instance::First
                                  : (instance == 4 ? tariff::Instance::Appeal : tariff::Instance::Cassation);
        p.Payer = individual ? tariff::Payer::Individual : tariff::Payer::LegalEntity;
        p.CourtOrder = order ? 1 : 0;
        p.ConsumerProtection = consumer ? 1 : 0;
        const bool current = year * 10000 + month * 100 + day >= 2024'0909;
        p.CalcType = current ? tariff::Regime::Current : tariff::Regime::Previous;
        if (!writeFile) {
            t.params.push_back(p);
            t.claims.push_back(QString::number(kopecks / 100).toStdU16String() + u',' +
                               QString::number(kopecks % 100).rightJustified(2, u'0').toStdU16String());
        }
        if (out.size() > (1 << 20)) {
            if (writeFile) file.write(out);
            out.clear();
        }
    }
    if (writeFile) file.write(out);
}

QString OutputPath(const Table& t) {
    return t.path + QStringLiteral(".out.csv");
}

// The peak resident memory of the console program pricing the whole table, in a process of its own
// so that nothing before the run counts.
long PeakRssKib(const Table& t) {
    const QByteArray program = STAVRON_BATCH_PROGRAM;
    const QByteArray input = QFile::encodeName(t.path);
    const QByteArray output = QFile::encodeName(OutputPath(t));
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(program.constData(), program.constData(), input.constData(), "-o", output.constData(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1)
        return -1;
    return usage.ru_maxrss;
}

void CaseFile(benchmark::State& state) {
    const Table& t = MakeTable(state.range(0));
    priced::Summary summary;
    for (auto _ : state) summary = cases::PriceFile(t.path, OutputPath(t), tariff::TDutyParams{});
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["priced"] = static_cast<double>(summary.priced);
    state.counters["peak_rss_MiB"] = static_cast<double>(t.peakRssKib) / 1024.0;
    QFile::remove(OutputPath(t));
}

void BareEngine(benchmark::State& state) {
    const Table& t = MakeClaims(state.range(0));
    for (auto _ : state) {
        tariff::Money total = 0;
        for (const tariff::TDutyParams& p : t.params) total += tariff::CalcStateDuty(p);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void EngineFromText(benchmark::State& state) {
    const Table& t = MakeClaims(state.range(0));
    for (auto _ : state) {
        std::size_t written = 0;
        for (std::size_t i = 0; i < t.params.size(); ++i) {
            tariff::TDutyParams p = t.params[i];
            const std::optional<std::u16string> plain = tariff::PlainAmount(t.claims[i], u',');
            if (!plain) std::abort();
            p.Claim = tariff::ReadMoney(*plain, u',').value();
            const tariff::Money duty = tariff::CalcStateDuty(p);
            written +=
                tariff::MoneyToStr(duty).size() + tariff::MoneyToStr(tariff::WholeRublesToPay(duty)).size();
        }
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(CaseFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareEngine)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFromText)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The tables are made, and the memory of a run measured, while this process is still small.
    for (qint64 rows : {100000, 1000000}) MakeTable(rows);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (qint64 rows : {100000, 1000000}) QFile::remove(MakeTable(rows).path);
    return 0;
}
