// A register of 10^5 cases made by LibreOffice Calc, priced by stavron-batch into a book (the
// same book patched) and into a CSV, against inflating the book's sheet alone in the same run:
// the floor any reader of the book stands on, measured twice: inflated here in memory
// (x_inflate), and unzipped by the unzip program to nowhere (x_unzip), as one times it by hand. The pricing
// runs as a program, as a user runs it, with its wall time and peak resident memory. Beside them, the priced
// sheet's XML deflated at the levels worth weighing, with the size each gives.
//
// The book is made once per build tree: a flat OpenDocument file written here, converted by
// soffice --headless, kept as bench_books/calc_<rows>.xlsx in the build folder.
//
//   xlsx_patch_bench                                  (the figures of the README)
//   STAVRON_BENCH_BATCH=/path/to/stavron-batch xlsx_patch_bench   (another build of the program)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zlib.h>

#include <minizip/unzip.h>

#include "bench/program_run.h"

#include <chrono>
#include <vector>

namespace {

using bench_run::Run;
using bench_run::RunProgram;

constexpr int kRows = 100000;

QString BookFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_books"));
}

// The register as flat OpenDocument: the columns the pricing reads, money and date formats, a
// formula column and a text column passed through.
QByteArray Fods(int rows) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
        "<office:styles><number:number-style style:name=\"amount\"><number:number "
        "number:decimal-places=\"2\" "
        "number:min-decimal-places=\"2\" number:min-integer-digits=\"1\" number:grouping=\"true\"/>"
        "</number:number-style><number:date-style style:name=\"day\"><number:day number:style=\"long\"/>"
        "<number:text>.</number:text><number:month number:style=\"long\"/><number:text>.</number:text>"
        "<number:year number:style=\"long\"/></number:date-style></office:styles><office:automatic-styles>"
        "<style:style style:name=\"a\" style:family=\"table-cell\" style:data-style-name=\"amount\"/>"
        "<style:style style:name=\"d\" style:family=\"table-cell\" style:data-style-name=\"day\"/>"
        "<style:style style:name=\"b\" style:family=\"table-cell\"><style:text-properties "
        "fo:font-weight=\"bold\"/>"
        "</style:style></office:automatic-styles><office:body><office:spreadsheet><table:table "
        "table:name=\"Дела\">";
    const auto text = [](const QByteArray& t, const char* style = nullptr) {
        return QByteArray("<table:table-cell") +
               (style ? QByteArray(" table:style-name=\"") + style + '"' : "") +
               " office:value-type=\"string\"><text:p>" + t + "</text:p></table:table-cell>";
    };
    xml += "<table:table-row>";
    for (const char* title : {"Номер дела", "Цена иска", "Суд", "Инстанция", "Плательщик", "Судебный приказ",
                              "Защита прав потребителей", "Дата подачи", "Должник", "Цена с пенями"})
        xml += text(title, "b");
    xml += "</table:table-row>";
    static const char* const kCourts[] = {"СОЮ", "АС", "мировой"};
    static const char* const kInstances[] = {"первая", "апелляция", "кассация", "ВС"};
    std::uint64_t seed = 88172645463325252ULL;
    for (int i = 0; i < rows; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        const std::uint64_t r = seed;
        const qint64 kopecks = static_cast<qint64>(r % 500000000ULL);
        const QByteArray amount = QByteArray::number(kopecks / 100) + '.' +
                                  QByteArray::number(kopecks % 100).rightJustified(2, '0');
        const int day = static_cast<int>((r >> 20) % 400);
        const QByteArray date = QDate(2024, 9, 9).addDays(day).toString(Qt::ISODate).toLatin1();
        const QByteArray n = QByteArray::number(i + 2);
        xml += "<table:table-row>" + text("2-" + QByteArray::number(i + 1) + "/2025") +
               "<table:table-cell table:style-name=\"a\" office:value-type=\"float\" office:value=\"" +
               amount + "\"><text:p>" + amount + "</text:p></table:table-cell>" + text(kCourts[r % 3]) +
               text(kInstances[(r >> 8) % 4]) + text((r >> 12) % 2 ? "физ" : "юр") +
               "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"" +
               ((r >> 16) % 2 ? "true" : "false") + "\"/><table:table-cell office:value-type=\"boolean\" " +
               "office:boolean-value=\"" + ((r >> 17) % 5 == 0 ? "true" : "false") + "\"/>" +
               "<table:table-cell table:style-name=\"d\" office:value-type=\"date\" office:date-value=\"" +
               date + "\"/>" + text("Должник № " + QByteArray::number(r % 100000)) +
               "<table:table-cell table:style-name=\"a\" table:formula=\"of:=[.B" + n +
               "]*1.1\" office:value-type=\"float\" office:value=\"0\"/></table:table-row>";
    }
    return xml + "</table:table></office:spreadsheet></office:body></office:document>";
}

// The book, made by LibreOffice once per build tree; empty where soffice is missing or failed.
QString CalcBook(int rows) {
    const QString book = QDir(BookFolder()).filePath(QStringLiteral("calc_%1.xlsx").arg(rows));
    if (QFile::exists(book)) return book;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) return {};
    QDir().mkpath(BookFolder());
    const QString fods = QDir(BookFolder()).filePath(QStringLiteral("calc_%1.fods").arg(rows));
    QFile out(fods);
    if (!out.open(QIODevice::WriteOnly) || out.write(Fods(rows)) < 0) return {};
    out.close();
    QTemporaryDir profile;
    QProcess office;
    office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("xlsx"), QStringLiteral("--outdir"), BookFolder(), fods});
    office.waitForFinished(-1);
    QFile::remove(fods);
    return QFile::exists(book) ? book : QString();
}

// The first sheet's part of the book, inflated whole (kept for the deflate measures) or only
// counted; the seconds it took.
double InflateSheet(const QString& book, QByteArray* keep) {
    const auto start = std::chrono::steady_clock::now();
    unzFile zip = unzOpen64(QFile::encodeName(book).constData());
    if (!zip) return 0;
    if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        std::vector<char> buffer(std::size_t{1} << 18);
        for (int n; (n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0;) {
            if (keep) keep->append(buffer.data(), n);
        }
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString BatchProgram() {
    const QByteArray other = qgetenv("STAVRON_BENCH_BATCH");
    if (!other.isEmpty()) return QString::fromLocal8Bit(other);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(STAVRON_BATCH_RELATIVE));
}

// The sheet unzipped by Info-ZIP's unzip into nothing, as a user measures "unzipping the sheet":
// a program run, as the pricing is. Zero where unzip is not installed.
double UnzipSheet(const QString& book) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) return 0;
    return RunProgram({unzip, QStringLiteral("-p"), book, QStringLiteral("xl/worksheets/sheet1.xml")})
        .seconds;
}

// Pricing into `suffix`, each run beside an inflation of the sheet in this process and by unzip:
// the ratios are the goal's figures.
void Price(benchmark::State& state, const char* suffix) {
    const QString book = CalcBook(kRows);
    if (book.isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed, or did not make the book");
        return;
    }
    QTemporaryDir out;
    const QString priced = out.filePath(QStringLiteral("priced.") + QLatin1String(suffix));
    double inflate = 0, unzipped = 0;
    for (auto _ : state) {
        inflate = InflateSheet(book, nullptr);
        unzipped = UnzipSheet(book);
        QFile::remove(priced);
        const Run run = RunProgram({BatchProgram(), book, QStringLiteral("-o"), priced});
        state.SetIterationTime(run.seconds);
        state.counters["peak_rss_MB"] = run.peakMegabytes;
        state.counters["exit_status"] = run.status;
        state.counters["inflate_s"] = inflate;
        state.counters["x_inflate"] = inflate > 0 ? run.seconds / inflate : 0;
        state.counters["unzip_s"] = unzipped;
        state.counters["x_unzip"] = unzipped > 0 ? run.seconds / unzipped : 0;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InflateSheet(benchmark::State& state) {
    const QString book = CalcBook(kRows);
    if (book.isEmpty()) {
        state.SkipWithError("no book");
        return;
    }
    for (auto _ : state) state.SetIterationTime(InflateSheet(book, nullptr));
}

void BM_PriceIntoXlsx(benchmark::State& state) {
    Price(state, "xlsx");
}

void BM_PriceIntoCsv(benchmark::State& state) {
    Price(state, "csv");
}

// The sheet's XML deflated as the patched sheet is, at a level: time, and size against level 6.
void BM_DeflateSheet(benchmark::State& state) {
    static QByteArray sheet;
    const QString book = CalcBook(kRows);
    if (book.isEmpty()) {
        state.SkipWithError("no book");
        return;
    }
    if (sheet.isEmpty()) InflateSheet(book, &sheet);
    const int level = static_cast<int>(state.range(0));
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(sheet.size())));
    uLongf size = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        z_stream z{};
        deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        z.next_in = reinterpret_cast<Bytef*>(sheet.data());
        z.avail_in = static_cast<uInt>(sheet.size());
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(packed.size());
        deflate(&z, Z_FINISH);
        size = z.total_out;
        deflateEnd(&z);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["packed_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
    state.counters["sheet_MB"] = static_cast<double>(sheet.size()) / (1024.0 * 1024.0);
}

BENCHMARK(BM_InflateSheet)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceIntoXlsx)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceIntoCsv)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateSheet)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(6)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
