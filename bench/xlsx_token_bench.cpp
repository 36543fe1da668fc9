// A book whose sheet holds one very long token, an attribute of 16 and of 64 MiB on a row, priced
// by stavron-batch into CSV and into a book. The time of a token four times longer should be
// about four times the time. (A cell's text that long is refused at once: no cell holds it.)
//
//   xlsx_token_bench
//   STAVRON_BENCH_BATCH=/path/to/stavron-batch xlsx_token_bench   (another build of the program)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <vector>

#include "bench/program_run.h"

namespace {

using bench_run::Run;
using bench_run::RunProgram;

// Picks the program to time: the path in STAVRON_BENCH_BATCH where it is set and not empty, else a
// path relative to this executable's own directory, which needs the QCoreApplication that main
// creates first.
QString BatchProgram() {
    const QByteArray other = qgetenv("STAVRON_BENCH_BATCH");
    if (!other.isEmpty()) return QString::fromLocal8Bit(other);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(STAVRON_BATCH_RELATIVE));
}

// Zips a minimal book: package relationships, a workbook naming one sheet, its relationships, and
// `sheet` as that sheet. Returns false if opening, any entry or closing fails; after one failure
// the && chain skips the later steps, but the archive is still closed.
bool WriteBook(const QString& path, const QByteArray& sheet) {
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::vector<std::pair<const char*, QByteArray>> parts = {
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
             rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"" +
             rel + "\"><sheets><sheet name=\"Дела\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"" +
             rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const auto& [name, data] : parts) {
        zip_fileinfo info{};
        // Deflate level 1 with zip64 headers on, so the 64 MiB sheet is written quickly and the
        // entry's sizes have room.
        ok = ok && zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1,
                                         1) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, data.constData(), static_cast<unsigned>(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The sheet: a header, a row carrying the long attribute, a few plain rows.
QByteArray Sheet(qsizetype tokenBytes) {
    // Row 2 carries the token as the attribute `note` of `tokenBytes` bytes of 'x'. With Arg(16)
    // that is 16 << 20 = 16,777,216 bytes, with Arg(64) four times that.
    QByteArray sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>"
        "<row r=\"2\" note=\"" +
        QByteArray(tokenBytes, 'x') + "\"><c r=\"A2\"><v>150000</v></c></row>";
    // Rows 3 to 99, 97 in all, each holding one number, i * 1000.
    for (int i = 3; i < 100; ++i)
        sheet += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) + "\"><v>" +
                 QByteArray::number(i * 1000) + "</v></c></row>";
    return sheet + "</sheetData></worksheet>";
}

void LongAttribute(benchmark::State& state, const char* suffix) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("token.xlsx"));
    // The benchmark's argument is in MiB, turned into bytes by the shift by 20.
    if (!WriteBook(book, Sheet(static_cast<qsizetype>(state.range(0)) << 20))) {
        state.SkipWithError("the book is not written");
        return;
    }
    const QString priced = dir.filePath(QStringLiteral("priced.") + QLatin1String(suffix));
    // Only the program's own run counts (UseManualTime), not the removal or the spawning around
    // it. The counters are overwritten on each iteration, so the last run's values are the ones
    // reported.
    for (auto _ : state) {
        // Each run writes the output afresh rather than finding the previous run's file there.
        QFile::remove(priced);
        const Run run = RunProgram({BatchProgram(), book, QStringLiteral("-o"), priced});
        state.SetIterationTime(run.seconds);
        state.counters["peak_rss_MB"] = run.peakMegabytes;
        state.counters["exit_status"] = run.status;
    }
}

void BM_AttributeIntoCsv(benchmark::State& state) {
    LongAttribute(state, "csv");
}
void BM_AttributeIntoXlsx(benchmark::State& state) {
    LongAttribute(state, "xlsx");
}
// Three fixed iterations, since each one runs the whole program once. The 64 MiB time should be
// about four times the 16 MiB time.
BENCHMARK(BM_AttributeIntoCsv)
    ->Arg(16)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributeIntoXlsx)
    ->Arg(16)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // Must exist before any benchmark runs, since BatchProgram asks it for the executable's
    // directory.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
