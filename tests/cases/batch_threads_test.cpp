// stavron-batch with its threads at work, run as a script runs it: a register of 10^5 cases, whose
// sheet is inflated ahead and, into a book, deflated beside, and every seed of the readers'
// fuzzers, each priced into a book and into CSV. Every run ends with a status the program
// promises, and a refused one writes nothing. Under ThreadSanitizer a race ends the program with
// the sanitizer's own status, which is none of these.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vector>

#include "tests/cases/batch_program.h"
#include "tests/cases/xlsx_books.h"
#include "tests/file_bytes.h"

namespace {

// The runs into a book and into CSV, each checked and its output removed.
std::vector<BatchRun> PriceIntoBothKinds(const QString& input, const QString& dir) {
    std::vector<BatchRun> runs;
    for (const char* kind : {"xlsx", "csv"}) {
        const QString output = QDir(dir).filePath(QStringLiteral("итог.") + QLatin1String(kind));
        const QStringList before = FilesIn(dir);
        runs.push_back(RunBatch({input, QStringLiteral("-o"), output}));
        const BatchRun& run = runs.back();
        SCOPED_TRACE(::testing::Message() << QDir(dir).relativeFilePath(input).toStdString() << " into "
                                          << kind << ": " << run.err.toStdString());
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 2) << run.exitCode;
        if (run.exitCode == 2) {
            EXPECT_EQ(FilesIn(dir), before);
        } else {
            EXPECT_TRUE(QFile::remove(output));
        }
    }
    return runs;
}

TEST(BatchThreads, ALargeRegisterIntoBothKinds) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("реестр.xlsx"));
    ASSERT_TRUE(xlsx_books::WriteZip(book, xlsx_books::OneSheet(xlsx_books::RegisterRows(100000))));
    for (const BatchRun& run : PriceIntoBothKinds(book, dir.path())) {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(SummaryFigure(run.out, QStringLiteral("Строк с делами")), QStringLiteral("100000"));
    }
}

TEST(BatchThreads, EveryFuzzSeedIntoBothKinds) {
    int seeds = 0;
    for (const char* fuzzer : {"xlsx_reader_fuzzer", "csv_reader_fuzzer"}) {
        const QDir corpus(QDir(QStringLiteral(STAVRON_FUZZ_SEEDS)).filePath(QLatin1String(fuzzer)));
        for (const QString& seed : corpus.entryList(QDir::Files)) {
            QTemporaryDir dir;
            QFile file(corpus.filePath(seed));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray bytes = file.readAll();
            QString input = dir.filePath(QStringLiteral("seed.csv"));
            if (QLatin1String(fuzzer) == QLatin1String("xlsx_reader_fuzzer")) {
                if (bytes.isEmpty()) continue;
                bytes = xlsx_books::FuzzInputBook(static_cast<unsigned char>(bytes[0]), bytes.mid(1));
                input = dir.filePath(QStringLiteral("seed.xlsx"));
            }
            ASSERT_TRUE(WriteBytes(input, bytes));
            PriceIntoBothKinds(input, dir.path());
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 0);
}

} // namespace
