// stavron-batch short of memory, as on a busy office machine: run under a limit on its address
// space, from the least it starts with up to a comfortable one, it either prices the table or says
// why not and writes nothing; it never aborts, and never leaves a half file or touches the input.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "tests/cases/batch_program.h"
#include "tests/cases/xlsx_books.h"
#include "tests/file_bytes.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STAVRON_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define STAVRON_SANITIZED 1
#endif
#endif

namespace {

#if !defined(_WIN32) && !defined(STAVRON_SANITIZED)

struct LimitedRun {
    bool crashed = false;
    int exitCode = -1;
    QString err;
};

LimitedRun RunLimited(const QStringList& arguments, rlim_t bytes) {
    QProcess process;
    process.setChildProcessModifier([bytes] {
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    });
    process.start(BatchProgram(), arguments);
    LimitedRun run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        run.crashed = true;
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

#endif

TEST(BatchShortOfMemory, SaysSoAndWritesNothingUnderEveryLimit) {
#if defined(_WIN32)
    GTEST_SKIP() << "no limit on the address space to set";
#elif defined(STAVRON_SANITIZED)
    GTEST_SKIP() << "a sanitizer reserves more address space than any limit worth trying";
#else
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("реестр.xlsx"));
    ASSERT_TRUE(xlsx_books::WriteZip(book, xlsx_books::OneSheet(xlsx_books::RegisterRows(100000))));
    const QByteArray before = xlsx_books::FileHash(book);
    for (const char* kind : {"xlsx", "csv"}) {
        const QString output = dir.filePath(QStringLiteral("итог.") + QLatin1String(kind));
        bool started = false, priced = false;
        int refused = 0;
        for (rlim_t mib = 8; mib <= 2048 && !priced; mib += mib < 128 ? 8 : 64) {
            const LimitedRun run = RunLimited({book, QStringLiteral("-o"), output}, mib << 20);
            SCOPED_TRACE(::testing::Message() << kind << " under " << mib << " MiB: exit " << run.exitCode
                                              << ", " << run.err.toStdString());
            ASSERT_FALSE(run.crashed);
            // Below the least the program loads in, the loader refuses it before it runs.
            if (!started && run.exitCode == 127 && run.err.contains(QStringLiteral("shared librar")))
                continue;
            started = true;
            ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 2);
            EXPECT_EQ(xlsx_books::FileHash(book), before);
            if (run.exitCode == 2) {
                ++refused;
                EXPECT_TRUE(run.err.contains(QStringLiteral("Недостаточно памяти")));
                EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("реестр.xlsx")});
                continue;
            }
            priced = true;
            EXPECT_TRUE(QFile::remove(output));
        }
        EXPECT_TRUE(priced) << kind << ": not priced under any limit tried";
        EXPECT_GT(refused, 0) << kind << ": no limit tried was short enough to refuse";
    }
#endif
}

} // namespace
