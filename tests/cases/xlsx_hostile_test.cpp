// Books that must not be read: each gives a clear reason in Russian, leaves the file as it was,
// and stavron-batch writes nothing for it.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "book/xlsx_reader.h"
#include "formats/cells.h"
#include "formats/file_error.h"
#include "tests/cases/batch_program.h"
#include "tests/cases/xlsx_books.h"
#include "tests/cases/xlsx_print.h"
#include "tests/file_bytes.h"

namespace {

using xlsx_books::Part;

// One refused file. `what` names the case, `make` writes the file, and `reason` must appear in
// both the reader's message and the program's error output. `sheet` is the sheet asked for; empty
// means none is named.
struct HostileCase {
    const char* what;
    // Writes the hostile file at the given path.
    std::function<void(const QString&)> make;
    const char* reason; // a piece of the message the user reads
    const char* sheet = "";
};

// An ASSERT here only ends this helper. A file left unwritten still stops the test, because its
// hash then comes back empty.
void WriteBook(const QString& path, const std::vector<Part>& parts) {
    ASSERT_TRUE(xlsx_books::WriteZip(path, parts));
}

// The parts are captured by value: the writer runs later, in each test, long after the vector it
// was built from is gone.
std::function<void(const QString&)> Book(const std::vector<Part>& parts) {
    return [parts](const QString& path) { WriteBook(path, parts); };
}

// A one-sheet book. A shared-strings part is added only when `strings` is non-empty.
std::function<void(const QString&)> Rows(const QByteArray& rows, const QByteArray& strings = {}) {
    return Book(xlsx_books::OneSheet(rows, strings));
}

// An OLE compound file: its header, then directory entries naming its streams in UTF-16.
QByteArray CompoundFile(const QStringList& streams) {
    // A 512-byte header, then one 128-byte entry per stream. Each name's characters are written as
    // low bytes at even offsets, which is enough for these ASCII names.
    QByteArray bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    bytes.append(512 - bytes.size(), '\0');
    for (const QString& name : streams) {
        QByteArray entry(128, '\0');
        for (int i = 0; i < name.size(); ++i) entry[2 * i] = static_cast<char>(name[i].unicode());
        bytes += entry;
    }
    bytes.append(4096, '\x5A');
    return bytes;
}

// The central directory's record of `name` told that the part unpacks to `size` bytes.
void LieAboutSize(const QString& path, const QByteArray& name, quint32 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4), 0);
    ASSERT_GE(central, 0);
    // The search resumes 4 bytes past each signature found, so every later record is visited.
    for (qsizetype at = central; at >= 0; at = bytes.indexOf(QByteArray("PK\x01\x02", 4), at + 4)) {
        const auto nameLength =
            static_cast<quint8>(bytes[at + 28]) | (static_cast<quint8>(bytes[at + 29]) << 8);
        if (bytes.mid(at + 46, nameLength) != name) continue;
        for (int i = 0; i < 4; ++i) bytes[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    // The patched bytes are the same length as the file, so writing them over it from the start
    // moves nothing.
    f.seek(0);
    f.write(bytes);
}

// Rows 1..count, each with one number cell equal to its row number. 20000 of them unpack to far
// more than the 1000 bytes the archive is later made to claim.
QByteArray ManyRows(int count) {
    QByteArray rows;
    for (int i = 1; i <= count; ++i)
        rows += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) + "\"><v>" +
                QByteArray::number(i) + "</v></c></row>";
    return rows;
}

// Lets gtest name a failing parameter by its `what` instead of dumping the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.what;
}

class XlsxHostile : public ::testing::TestWithParam<HostileCase> {};

// The file is checked twice. First the reader is driven directly and must throw a FileError whose
// message holds the reason. Then stavron-batch must exit with 2, report the same reason, leave no
// file beside the input, and leave the input's hash unchanged.
TEST_P(XlsxHostile, IsRefusedWithAReasonAndLeftAsItWas) {
    const HostileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("дела.xlsx"));
    c.make(path);
    const QByteArray before = xlsx_books::FileHash(path);
    ASSERT_FALSE(before.isEmpty());

    // If the reader reaches the end without throwing, `message` stays empty and the check below
    // fails.
    QString message;
    try {
        book::XlsxReader reader(path, QString::fromUtf8(c.sheet));
        formats::Row row;
        // Every row is read, because some damage is met only partway through the sheet.
        while (reader.ReadRow(row)) {
        }
    } catch (const formats::FileError& e) {
        message = e.Message();
    }
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason)))
        << c.what << ": «" << message.toStdString() << "»";
    EXPECT_EQ(xlsx_books::FileHash(path), before) << c.what;

    // The output goes in the same folder, so the FilesIn check below also catches any partial or
    // temporary file left behind.
    QStringList arguments{path, QStringLiteral("-o"), dir.filePath(QStringLiteral("итог.xlsx"))};
    if (*c.sheet != '\0') arguments << QStringLiteral("--sheet") << QString::fromUtf8(c.sheet);
    const BatchRun run = RunBatch(arguments);
    EXPECT_EQ(run.exitCode, 2) << c.what;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << c.what << ": " << run.err.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("дела.xlsx")})
        << c.what << ": something was written";
    EXPECT_EQ(xlsx_books::FileHash(path), before) << c.what;
}

// Nested entities: "&c;" expands to 10 × 10 × 11 = 1100 characters. The cases expect a refusal
// naming the DTD itself, whatever the size.
const QByteArray kDtd =
    "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"ааааааааааа\">"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>";

INSTANTIATE_TEST_SUITE_P(
    Table, XlsxHostile,
    ::testing::Values(
        HostileCase{"a CSV file named .xlsx",
                    [](const QString& p) { ASSERT_TRUE(WriteBytes(p, "Цена иска;Суд\r\n100000;СОЮ\r\n")); },
                    "нет zip-архива"},
        HostileCase{"an empty file", [](const QString& p) { ASSERT_TRUE(WriteBytes(p, {})); },
                    "нет zip-архива"},
        HostileCase{"a book saved with a password (an encrypted package)",
                    [](const QString& p) {
                        // The stream names tell the two compound files apart: EncryptionInfo with
                        // EncryptedPackage must be reported as a password-protected book, while a
                        // Workbook stream (below) means an old .xls.
                        ASSERT_TRUE(WriteBytes(
                            p, CompoundFile({QStringLiteral("Root Entry"), QStringLiteral("EncryptionInfo"),
                                             QStringLiteral("EncryptedPackage")})));
                    },
                    "защищена паролем"},
        HostileCase{"an old .xls book",
                    [](const QString& p) {
                        ASSERT_TRUE(WriteBytes(
                            p, CompoundFile({QStringLiteral("Root Entry"), QStringLiteral("Workbook")})));
                    },
                    "старого формата Excel (.xls)"},
        HostileCase{"a zip whose parts are encrypted",
                    [](const QString& p) {
                        // Every part, the workbook included, carries the zip's traditional
                        // encryption, and the message expected is the same as for an encrypted
                        // package.
                        auto parts = xlsx_books::OneSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
                        for (Part& part : parts) part.password = "секрет";
                        WriteBook(p, parts);
                    },
                    "защищена паролем"},
        HostileCase{"a zip bomb: a sheet that unpacks to 100 MB from a hundred KB",
                    [](const QString& p) { WriteBook(p, xlsx_books::OneSheet(QByteArray(100 << 20, ' '))); },
                    "zip-бомбу"},
        HostileCase{"a sheet whose size the archive understates",
                    [](const QString& p) {
                        WriteBook(p, xlsx_books::OneSheet(ManyRows(20000)));
                        // The stated size is far below the real one, so reading past it must end
                        // in "повреждена".
                        LieAboutSize(p, "xl/worksheets/sheet1.xml", 1000);
                    },
                    "повреждена"},
        HostileCase{"a cell in column 1 000 000",
                    Rows("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"BDWGN1\"><v>2</v></c></row>"),
                    "столбцов"},
        HostileCase{"a row of a million cells without references",
                    [](const QString& p) {
                        QByteArray cells;
                        // Four bytes per "<c/>" plus room for the row tags. Without references,
                        // each cell takes the next column, so the column limit is crossed without
                        // any reference naming a far column.
                        cells.reserve(4 * 1000000 + 20);
                        for (int i = 0; i < 1000000; ++i) cells += "<c/>";
                        WriteBook(p, xlsx_books::OneSheet("<row r=\"1\">" + cells + "</row>"));
                    },
                    "столбцов"},
        HostileCase{"a shared-string table of 100 MB",
                    [](const QString& p) {
                        // Each item is 1016 bytes. Items are appended until the table reaches 100
                        // << 20 = 104 857 600 bytes, which takes 103 207 items.
                        QByteArray strings =
                            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
                        const QByteArray item = "<si><t>" + QByteArray(1000, 'x') + "</t></si>";
                        while (strings.size() < (100 << 20)) strings += item;
                        strings += "</sst>";
                        auto parts = xlsx_books::OneSheet(
                            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", strings);
                        for (Part& part : parts) part.stored = true; // as big on disk as unpacked: no bomb
                        WriteBook(p, parts);
                    },
                    "общих строк"},
        HostileCase{
            "entities declared in the sheet (a billion laughs)",
            Book(xlsx_books::Book({{"Лист1", xlsx_books::SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                                                                  "<is><t>&c;</t></is></c></row>",
                                                                  kDtd)}})),
            "DTD"},
        HostileCase{"an external entity declared in the shared strings",
                    Rows("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                         "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                         "<sst><si><t>&x;</t></si></sst>"),
                    "DTD"},
        HostileCase{"a sheet that is not there", Rows("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"),
                    "нет листа «Итоги». Листы книги: «Лист1»", "Итоги"},
        HostileCase{"a zip without a workbook", Book({{QStringLiteral("readme.txt"), "не книга"}}),
                    "нет части «xl/workbook.xml»"},
        HostileCase{"a book cut short",
                    [](const QString& p) {
                        // Halving the file drops the central directory at its end, so the archive
                        // can only be reported as damaged.
                        WriteBook(p, xlsx_books::OneSheet(ManyRows(3000)));
                        QFile f(p);
                        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                        ASSERT_TRUE(f.resize(f.size() / 2));
                    },
                    "повреждена"},
        HostileCase{"a large sheet damaged in the middle, inflated ahead on a thread of its own",
                    [](const QString& p) {
                        // A header the pricing takes, so that the run reads on to the damage.
                        QByteArray rows =
                            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>";
                        // 39 999 data rows under one header, with varied values i*7919 % 1000003.
                        for (int i = 2; i <= 40000; ++i)
                            rows += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" +
                                    QByteArray::number(i) + "\"><v>" +
                                    QByteArray::number(i * 7919 % 1000003) + "</v></c></row>";
                        WriteBook(p, xlsx_books::OneSheet(rows));
                        QFile f(p);
                        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                        // The packed book must be over 100 000 bytes before 64 bytes are
                        // overwritten at half its size.
                        ASSERT_GT(f.size(), 100000);
                        ASSERT_TRUE(f.seek(f.size() / 2));
                        ASSERT_EQ(f.write(QByteArray(64, '\x5A')), 64);
                    },
                    "повреждена"},
        HostileCase{"rows out of order", Rows("<row r=\"5\"/><row r=\"3\"/>"), "не по порядку"},
        HostileCase{"a row past the last row of a sheet", Rows("<row r=\"1048577\"/>"), "строк"},
        HostileCase{
            "a reference to a shared string that is not there",
            Rows("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>", "<sst><si><t>одна</t></si></sst>"),
            "общую строку 1, которой нет"},
        HostileCase{"broken XML in the sheet", Rows("<row r=\"1\"><c r=\"A1\"><v>1</c></row>"),
                    "неверный XML"}));

} // namespace

namespace {

// Parts only a book priced into a book reads (an Excel table over the data): a hostile one is
// refused as the reader refuses its own parts, and nothing is written; the same book priced into
// CSV does not need them and is priced.
struct HostilePatchCase {
    const char* what;
    // The XML placed in the book as xl/tables/table1.xml.
    QByteArray table;
    const char* reason;
};

void PrintTo(const HostilePatchCase& c, std::ostream* os) {
    *os << c.what;
}

class XlsxHostilePatch : public ::testing::TestWithParam<HostilePatchCase> {};

// A book with a header and one priced row, whose sheet links a table part. Priced into .xlsx, it
// must exit with 2, report the reason, write nothing, and leave the input unchanged. Priced into
// .csv, it must succeed.
TEST_P(XlsxHostilePatch, IsRefusedWhenPricedIntoABook) {
    const HostilePatchCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("дела.xlsx"));
    std::vector<Part> parts = xlsx_books::Book(
        {{"Лист1",
          xlsx_books::SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c></row>"
                               "<row r=\"2\"><c r=\"A2\"><v>100000</v></c></row>")}});
    // The sheet's relationships part names the table by a target relative to the worksheets
    // folder.
    parts.push_back({QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/table\" Target=\"../tables/table1.xml\"/></Relationships>"});
    parts.push_back({QStringLiteral("xl/tables/table1.xml"), c.table});
    WriteBook(path, parts);
    const QByteArray before = xlsx_books::FileHash(path);

    const BatchRun run = RunBatch({path, QStringLiteral("-o"), dir.filePath(QStringLiteral("итог.xlsx"))});
    EXPECT_EQ(run.exitCode, 2) << c.what;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << c.what << ": " << run.err.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("дела.xlsx")})
        << c.what << ": something was written";
    EXPECT_EQ(xlsx_books::FileHash(path), before) << c.what;
    // This run writes итог.csv into the same folder, so it must come after the check that nothing
    // was written.
    EXPECT_EQ(RunBatch({path, QStringLiteral("-o"), dir.filePath(QStringLiteral("итог.csv"))}).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, XlsxHostilePatch,
    ::testing::Values(
        HostilePatchCase{"entities declared in the table",
                         kDtd + "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                "ref=\"A1:A2\"><tableColumns count=\"1\"><tableColumn id=\"1\" name=\"&c;\"/>"
                                "</tableColumns></table>",
                         "DTD"},
        HostilePatchCase{"broken XML in the table",
                         "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "ref=\"A1:A2\"><tableColumns count=\"1\"></table>",
                         "неверный XML"}));

} // namespace
