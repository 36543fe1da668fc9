// The threads of a book's pricing failing: the sheet inflated ahead and the priced sheet deflated
// beside each stop at an injected failure, and the run ends as any refused run does, with the
// failure's own message (memory run out said in Russian), nothing written, the input as it was.
// In debug builds, the rules those threads rely on are asserted.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <minizip/unzip.h>

#include <new>
#include <stdexcept>

#include "cases/case_run.h"
#include "formats/file_error.h"
#include "formats/zip_parts.h"
#include "tests/cases/xlsx_books.h"

namespace {

// A register whose sheet is large enough to be inflated ahead and deflated beside.
QByteArray LargeSheetRows() {
    QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Номер дела</t></is></c>"
                      "<c r=\"B1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>";
    for (int i = 2; i <= 6000; ++i) {
        const QByteArray n = QByteArray::number(i);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>Дело № 2-" + n +
                "/2025, должник из реестра</t></is></c><c r=\"B" + n + "\"><v>1" + n + "00.5</v></c></row>";
    }
    return rows;
}

struct Injected {
    const char* what;
    formats::PartThread thread;
    const char* output; // the kind written
    void (*fail)();
    QString message; // what the run says; "%1" stands for the input's path
};

void PrintTo(const Injected& c, std::ostream* os) {
    *os << c.what;
}

class PartThreadFailure : public ::testing::TestWithParam<Injected> {
protected:
    void TearDown() override { formats::SetPartThreadFault({}); }
};

TEST_P(PartThreadFailure, EndsTheRunWithItsMessageAndWritesNothing) {
    const Injected& c = GetParam();
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("реестр.xlsx"));
    ASSERT_TRUE(xlsx_books::WriteZip(book, xlsx_books::OneSheet(LargeSheetRows())));
    const QByteArray before = xlsx_books::FileHash(book);
    const QString output = dir.filePath(QStringLiteral("итог.") + QLatin1String(c.output));

    // The control run: the threads work, and the table is written.
    ASSERT_NO_THROW(cases::PriceFile(book, output, {}));
    ASSERT_TRUE(QFile::remove(output));

    int calls = 0;
    formats::SetPartThreadFault([&c, &calls](formats::PartThread thread) {
        // The second block: the run is under way, not at its start.
        if (thread == c.thread && ++calls == 2) c.fail();
    });
    QString said;
    try {
        cases::PriceFile(book, output, {});
    } catch (const formats::FileError& e) {
        said = e.Message();
    }
    formats::SetPartThreadFault({});
    EXPECT_GE(calls, 2) << "the thread never reached its second block";
    EXPECT_EQ(said, c.message.arg(QDir::toNativeSeparators(book)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("реестр.xlsx")});
    EXPECT_EQ(xlsx_books::FileHash(book), before);
}

const QString kOutOfMemory = QStringLiteral("Недостаточно памяти, чтобы рассчитать таблицу: %1");

INSTANTIATE_TEST_SUITE_P(
    Table, PartThreadFailure,
    ::testing::Values(
        Injected{"memory run out inflating ahead, into a book", formats::PartThread::ReadAhead, "xlsx",
                 [] { throw std::bad_alloc(); }, kOutOfMemory},
        Injected{"memory run out inflating ahead, into CSV", formats::PartThread::ReadAhead, "csv",
                 [] { throw std::bad_alloc(); }, kOutOfMemory},
        Injected{"memory run out deflating beside", formats::PartThread::Deflate, "xlsx",
                 [] { throw std::bad_alloc(); }, kOutOfMemory},
        Injected{"a refusal of the file's own inflating ahead", formats::PartThread::ReadAhead, "xlsx",
                 [] { throw formats::FileError(QStringLiteral("Книга повреждена.")); },
                 QStringLiteral("Книга повреждена.")},
        Injected{"a refusal of the file's own deflating beside", formats::PartThread::Deflate, "xlsx",
                 [] { throw formats::FileError(QStringLiteral("Диск переполнен.")); },
                 QStringLiteral("Диск переполнен.")},
        Injected{"anything else thrown deflating beside", formats::PartThread::Deflate, "xlsx",
                 [] { throw std::logic_error("broken"); },
                 QStringLiteral("Внутренняя ошибка программы (broken), не удалось рассчитать таблицу: %1")},
        Injected{"something that is no exception class at all inflating ahead",
                 formats::PartThread::ReadAhead, "csv", [] { throw 7; },
                 QStringLiteral("Внутренняя ошибка программы, не удалось рассчитать таблицу: %1")}));

#ifndef NDEBUG

// A zip of two parts in memory, its handle open on it.
struct TwoParts {
    QBuffer buffer;
    unzFile zip = nullptr;
    formats::ZipEntry first, second;
    TwoParts() {
        buffer.open(QIODevice::ReadWrite);
        xlsx_books::WriteZip(buffer, {{QStringLiteral("a.xml"), QByteArray(1 << 20, 'a')},
                                      {QStringLiteral("b.xml"), QByteArray("b")}});
        buffer.seek(0);
        zlib_filefunc64_def io = formats::DeviceFileFunctions();
        zip = unzOpen2_64(&buffer, &io);
        for (formats::ZipEntry* e : {&first, &second}) {
            if (e == &second) unzGoToNextFile(zip);
            unzGetFilePos64(zip, &e->position);
        }
    }
    ~TwoParts() { unzClose(zip); }
};

TEST(PartThreadRules, NothingElseUsesAHandleWhileItsPartIsReadAhead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TwoParts zip;
    ASSERT_NE(zip.zip, nullptr);
    EXPECT_DEATH(
        {
            formats::BoundedPart ahead(zip.zip, qint64{1} << 30);
            ahead.Open(zip.first);
            ahead.ReadAhead();
            formats::BoundedPart other(zip.zip, qint64{1} << 30);
            other.Open(zip.second);
        },
        "read ahead");
}

TEST(PartThreadRules, NothingElseIsWrittenWhileAPartIsDeflatedBeside) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            QBuffer out;
            out.open(QIODevice::ReadWrite);
            formats::ZipSink sink(&out);
            sink.Begin(QStringLiteral("a.xml"), 1, false, true);
            sink.Put(QStringLiteral("b.xml"), "b", 1);
        },
        "deflated beside");
}

#endif

} // namespace
