// CSV as Russian offices write it, read and written back; and files that are no such thing.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <atomic>

#include "cases/case_run.h"
#include "cases/table_files.h"
#include "formats/cells.h"
#include "formats/csv_format.h"
#include "formats/csv_reader.h"
#include "formats/file_error.h"
#include "formats/text_encoding.h"
#include "priced/csv_writer.h"
#include "priced/priced_table.h"
#include "tariff/tariff.h"
#include "tests/file_bytes.h"

namespace {

using formats::CsvFormat;
using formats::TextEncoding;

class CsvFileTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    QStringList Files() const { return FilesIn(dir_.path()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

QByteArray Cp1251(const QString& text) {
    return formats::Encode(text, TextEncoding::Windows1251);
}

TEST(TextEncoding, Windows1251BothWays) {
    const QString text = QStringLiteral("Цена иска ёЁ №«»—\u00A0 Ђђ");
    const QByteArray bytes = Cp1251(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD6); // Ц
    QString back;
    ASSERT_TRUE(formats::Decode(bytes, TextEncoding::Windows1251, back));
    EXPECT_EQ(back, text);
    // Not in the code page: written as their plain equivalents, never as a "?".
    EXPECT_EQ(Cp1251(QStringLiteral("5 ₽")), Cp1251(QStringLiteral("5 руб.")));
    EXPECT_EQ(Cp1251(QStringLiteral("+/\u2212")), QByteArray("+/-"));
    EXPECT_EQ(Cp1251(QStringLiteral("\U0001F600")), QByteArray("??"));
}

TEST(TextEncoding, RecognisedFromTheBytes) {
    const QString text = QStringLiteral("Цена иска;Суд\r\n100;СОЮ\r\n");
    EXPECT_EQ(formats::DetectEncoding(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), true),
              TextEncoding::Utf8WithBom);
    EXPECT_EQ(formats::DetectEncoding(text.toUtf8(), true), TextEncoding::Utf8);
    EXPECT_EQ(formats::DetectEncoding(Cp1251(text), true), TextEncoding::Windows1251);
    // A sequence cut by the end of what was read is still UTF-8 where the file goes on.
    const QByteArray cut = text.toUtf8().left(1);
    EXPECT_EQ(formats::DetectEncoding(cut, false), TextEncoding::Utf8);
    EXPECT_EQ(formats::DetectEncoding(cut, true), TextEncoding::Windows1251);
    EXPECT_FALSE(formats::IsUtf8(QByteArray("\xC0\xAF")));     // overlong
    EXPECT_FALSE(formats::IsUtf8(QByteArray("\xED\xA0\x80"))); // surrogate
}

// Our own Windows-1251 table, held against the system's codec wherever the system has one (Qt
// with ICU; the Windows build's Qt has none): every byte of the upper half decodes alike, and the
// text comes back as the same byte.
TEST(TextEncoding, Windows1251TableAgreesWithTheSystemsCodec) {
    QStringDecoder system("windows-1251");
    if (!system.isValid()) GTEST_SKIP() << "this Qt has no Windows-1251 codec to compare with";
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const QByteArray bytes(1, static_cast<char>(byte));
        QString ours;
        ASSERT_TRUE(formats::Decode(bytes, TextEncoding::Windows1251, ours));
        system.resetState();
        EXPECT_EQ(ours, system.decode(bytes));
        EXPECT_EQ(Cp1251(ours), bytes);
    }
}

// Every format: the delimiter from the header, quotes doubled and line breaks inside them, the
// encoding, the line end. The cells come back as written, and their bytes as they stood.
TEST_F(CsvFileTest, FormatsAsOfficesWriteThem) {
    struct Case {
        const char* name;
        QByteArray bytes;
        TextEncoding encoding;
        char delimiter;
        QByteArray lineEnd;
    };
    const QString table = QStringLiteral("Цена иска;Комментарий, с запятой;Суд\r\n"
                                         "\"1 000,50\";\"он сказал \"\"нет\"\"\r\nи ушёл\";СОЮ\r\n");
    QString comma = QStringLiteral("Цена иска,\"Комментарий, с запятой\",Суд\n"
                                   "\"1 000,50\",\"он сказал \"\"нет\"\"\r\nи ушёл\",СОЮ\n");
    QString tab = table;
    tab.replace(u';', u'\t');
    const Case cases[] = {
        {"cp1251 ; CRLF", Cp1251(table), TextEncoding::Windows1251, ';', "\r\n"},
        {"utf-8 BOM ; CRLF", QByteArray("\xEF\xBB\xBF") + table.toUtf8(), TextEncoding::Utf8WithBom, ';',
         "\r\n"},
        {"utf-8 , LF", comma.toUtf8(), TextEncoding::Utf8, ',', "\n"},
        {"utf-8 tab CRLF", tab.toUtf8(), TextEncoding::Utf8, '\t', "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QStringLiteral("in.csv"), c.bytes);
        formats::CsvReader reader(path);
        EXPECT_EQ(reader.Format().encoding, c.encoding);
        EXPECT_EQ(reader.Format().delimiter, c.delimiter);
        EXPECT_EQ(reader.Format().lineEnd, c.lineEnd);
        formats::Row header, row;
        ASSERT_TRUE(reader.ReadRow(header));
        ASSERT_EQ(header.size(), 3u);
        EXPECT_EQ(header[1].text, QStringLiteral("Комментарий, с запятой"));
        ASSERT_TRUE(reader.ReadRow(row));
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[0].text, QStringLiteral("1 000,50"));
        EXPECT_EQ(row[0].raw, QByteArray("\"1 000,50\""));
        EXPECT_EQ(row[1].text, QStringLiteral("он сказал \"нет\"\r\nи ушёл"));
        EXPECT_EQ(row[2].text, QStringLiteral("СОЮ"));
        EXPECT_EQ(reader.LineNumber(), 2);
        EXPECT_FALSE(reader.ReadRow(row));
        EXPECT_EQ(reader.Permille(), 1000);
    }
}

// What the writer adds is in the input's format; what it repeats is the input's bytes.
TEST_F(CsvFileTest, WrittenBackByteForByteInTheInputsFormat) {
    const QString table = QStringLiteral("Должник;Цена иска;Комментарий\r\n"
                                         "\"ООО \"\"Ромашка\"\"\";  150000 ;\"два\r\nабзаца\"\r\n"
                                         "ИП Петров;сто;\r\n"
                                         ";;\r\n"
                                         "Сидоров;200000\r\n");
    const QByteArray input = Cp1251(table);
    const QString in = Write(QStringLiteral("in.csv"), input);
    const QString out = Path(QStringLiteral("out.csv"));
    const priced::Summary s = cases::PriceFile(in, out, tariff::TDutyParams{});
    EXPECT_EQ(s.rows, 3);
    EXPECT_EQ(s.priced, 2);
    EXPECT_EQ(s.errors, 1);

    tariff::TDutyParams a, b;
    a.Claim = 150000 * tariff::kCountsPerRuble;
    b.Claim = 200000 * tariff::kCountsPerRuble;
    EXPECT_EQ(s.totalDuty, tariff::CalcStateDuty(a) + tariff::CalcStateDuty(b));

    const QByteArray written = ReadBytes(out);
    const QList<QByteArray> lines = written.split('\n');
    // Each input line is the start of its output line, byte for byte.
    EXPECT_TRUE(
        written.startsWith(Cp1251(QStringLiteral("Должник;Цена иска;Комментарий;Госпошлина;К уплате, руб.;"
                                                 "Основание;Ошибка\r\n"))));
    EXPECT_TRUE(written.contains(Cp1251(QStringLiteral("\"ООО \"\"Ромашка\"\"\";  150000 ;\"два\r\nабзаца\";"
                                                       "5500,00;5500;"))))
        << written.toStdString();
    EXPECT_TRUE(
        written.contains(Cp1251(QStringLiteral("ИП Петров;сто;;;;;Цена иска не прочитана: «сто»\r\n"))));
    EXPECT_TRUE(written.contains("\r\n;;\r\n")); // a row with nothing in it passes through
    // A short row is filled up to the header, so its results stand under their titles.
    EXPECT_TRUE(written.contains(Cp1251(QStringLiteral("Сидоров;200000;;"))));
    EXPECT_TRUE(written.endsWith("\r\n"));
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF")); // no byte-order mark in a Windows-1251 file
    EXPECT_EQ(ReadBytes(in), input);
}

TEST(CsvWriterField, OurTextsStayText) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"=СУММ(A1:A3)", "'=СУММ(A1:A3)"},
        {"+7 999", "'+7 999"},
        // A number, and a sign alone (a flag), go as they are; a sign before anything else would
        // make a formula.
        {"-5", "-5"},
        {"\u22125", "\u22125"},
        {"-5000", "-5000"},
        {"-5000,5", "-5000,5"},
        {"+1.5E+3", "+1.5E+3"},
        {"+", "+"},
        {"-", "-"},
        {"-Минусов", "'-Минусов"},
        {"+7 (900) 123-45-67", "'+7 (900) 123-45-67"},
        {"-5 000", "'-5 000"},
        {"-5E", "'-5E"},
        {"-,", "'-,"},
        {"@A1", "'@A1"},
        {"\t=1", "'\t=1"},
        {"a;b", "\"a;b\""},
        {"он \"сказал\"", "\"он \"\"сказал\"\"\""},
        {"=a;b", "\"'=a;b\""},
        {"подп. 1 п. 1 ст. 333.19 НК РФ", "подп. 1 п. 1 ст. 333.19 НК РФ"},
        {"", ""},
    };
    CsvFormat format;
    format.encoding = TextEncoding::Utf8;
    for (const Case& c : cases)
        EXPECT_EQ(priced::CsvWriter::Field(QString::fromUtf8(c.text), format), QByteArray(c.field)) << c.text;
}

TEST(CsvWriterField, AmountsToTheKopeckAndInWholeRubles) {
    EXPECT_EQ(priced::KopecksText(40005000), QStringLiteral("4000,50"));
    EXPECT_EQ(priced::KopecksText(0), QStringLiteral("0,00"));
    EXPECT_EQ(priced::KopecksText(9000000000000), QStringLiteral("900000000,00"));
    EXPECT_EQ(priced::RublesText(40000000), QStringLiteral("4000"));
}

// Hostile files: a clear reason, nothing written, the input as it was.
TEST_F(CsvFileTest, HostileInputGivesAClearErrorAndLosesNothing) {
    const QByteArray header = "Цена иска;Комментарий\r\n";
    QByteArray manyColumns = "Цена иска";
    for (int i = 0; i < 100000; ++i) manyColumns += ";x";
    manyColumns += "\r\n1;2\r\n";
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) % 256);
    const QByteArray mixed = header + QByteArray("1000;утф\r\n") + Cp1251(QStringLiteral("2000;вин\r\n"));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"binary", binary, "нулев"},
        {"empty", QByteArray(), "пуст"},
        {"no header", "Должник;Сумма\r\nИванов;100\r\n", "Не найден столбец «Цена иска»"},
        {"only blank lines", "\r\n\r\n;;\r\n", "нет ни одной строки"},
        {"10 MB cell", header + "100;\"" + QByteArray(10 << 20, 'a') + "\"\r\n", "длиннее 1 МБ"},
        {"100 000 columns", manyColumns, "больше 16384 столбцов"},
        {"unterminated quote", header + "100;\"не закрыто\r\n200;x\r\n", "не закрыта"},
        {"mixed encodings", mixed, "смешаны кодировки"},
        {"NUL inside", header + QByteArray("100;a\0b\r\n", 10), "нулев"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = Write(QStringLiteral("hostile.csv"), c.bytes);
        const QByteArray hash = QCryptographicHash::hash(c.bytes, QCryptographicHash::Sha256);
        const QString out = Path(QStringLiteral("hostile (госпошлина).csv"));
        try {
            cases::PriceFile(in, out, tariff::TDutyParams{});
            ADD_FAILURE() << "no error";
        } catch (const formats::FileError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.reason))) << e.Message().toStdString();
        }
        EXPECT_EQ(Files(), QStringList{QStringLiteral("hostile.csv")});
        EXPECT_EQ(QCryptographicHash::hash(ReadBytes(in), QCryptographicHash::Sha256), hash);
    }
}

// A file changed under the reader: the rest it would have read is gone, and it says so rather
// than pass the shorter table for the whole one.
TEST_F(CsvFileTest, AFileCutShortOrRemovedWhileRead) {
    QByteArray big = "Цена иска;Комментарий\r\n";
    while (big.size() < 2 * 1024 * 1024) big += "100000;строка дела\r\n";
    const QString path = Write(QStringLiteral("big.csv"), big);
    {
        formats::CsvReader reader(path);
        formats::Row row;
        ASSERT_TRUE(reader.ReadRow(row));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(big.size() / 2));
        f.close();
        try {
            while (reader.ReadRow(row)) {
            }
            ADD_FAILURE() << "no error";
        } catch (const formats::FileError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("стал короче"))) << e.Message().toStdString();
        }
    }
    Write(QStringLiteral("big.csv"), big);
    formats::CsvReader reader(path);
    formats::Row row;
    ASSERT_TRUE(reader.ReadRow(row));
    if (!QFile::remove(path)) {
        // Windows keeps an open file from being removed; the reading then simply completes.
        qint64 rows = 0;
        while (reader.ReadRow(row)) ++rows;
        EXPECT_GT(rows, 1000);
        return;
    }
    try {
        while (reader.ReadRow(row)) {
        }
        ADD_FAILURE() << "no error";
    } catch (const formats::FileError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("удален"))) << e.Message().toStdString();
    }
}

TEST_F(CsvFileTest, TheInputIsNeverTheOutput) {
    const QByteArray bytes = "Цена иска\r\n100\r\n";
    const QString in = Write(QStringLiteral("cases.csv"), bytes);
    EXPECT_THROW(cases::PriceFile(in, in, tariff::TDutyParams{}), formats::FileError);
    EXPECT_THROW(cases::PriceFile(in, dir_.path() + QStringLiteral("/./cases.csv"), tariff::TDutyParams{}),
                 formats::FileError);
    EXPECT_EQ(ReadBytes(in), bytes);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("cases.csv")});
}

// An existing output is replaced only by a complete table: a cancelled run leaves it as it was.
TEST_F(CsvFileTest, ACancelledRunLeavesNoHalfFile) {
    QByteArray big = "Цена иска\r\n";
    for (int i = 0; i < 20000; ++i) big += QByteArray::number(100000 + i) + "\r\n";
    const QString in = Write(QStringLiteral("in.csv"), big);
    const QString out = Write(QStringLiteral("out.csv"), "earlier result");
    std::atomic<bool> cancel{false};
    int calls = 0;
    cases::RunControl control;
    control.cancel = &cancel;
    control.progress = [&](int permille) {
        EXPECT_GE(permille, 0);
        EXPECT_LE(permille, 1000);
        if (++calls == 3) cancel = true;
    };
    EXPECT_THROW(cases::PriceFile(in, out, tariff::TDutyParams{}, {}, control), cases::CancelledError);
    EXPECT_EQ(ReadBytes(out), QByteArray("earlier result"));
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("in.csv"), QStringLiteral("out.csv")}));

    cancel = false;
    calls = -1000000;
    const priced::Summary s = cases::PriceFile(in, out, tariff::TDutyParams{}, {}, control);
    EXPECT_EQ(s.rows, 20000);
    EXPECT_FALSE(ReadBytes(out).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(ReadBytes(out).startsWith(QStringLiteral("Цена иска;Госпошлина").toUtf8()));
}

TEST(CaseFileNames, TheDefaultOutputStandsBesideTheInput) {
    EXPECT_EQ(cases::DefaultOutputPath(QStringLiteral("/d/Дела за май.csv")),
              QStringLiteral("/d/Дела за май (госпошлина).csv"));
    EXPECT_EQ(cases::DefaultOutputPath(QStringLiteral("/d/a.b.csv")),
              QStringLiteral("/d/a.b (госпошлина).csv"));
}

// A save dialog that adds its entry's ending to a name typed with the other kind's: the name is
// taken as typed; any other name as it came.
TEST(CaseFileNames, ANameTypedWithATablesEndingKeepsIt) {
    const struct {
        const char* back;
        const char* typed;
    } cases[] = {
        {"/d/итог.xlsx.csv", "/d/итог.xlsx"},   {"/d/итог.csv.xlsx", "/d/итог.csv"},
        {"/d/ИТОГ.XLSX.CSV", "/d/ИТОГ.XLSX"},   {"/d/итог.csv", "/d/итог.csv"},
        {"/d/итог.xlsx", "/d/итог.xlsx"},       {"/d/итог.xlsx.xlsx", "/d/итог.xlsx.xlsx"},
        {"/d/.xlsx.csv", "/d/.xlsx.csv"},       {"/d.xlsx.csv/итог.csv", "/d.xlsx.csv/итог.csv"},
        {"/d/итог.txt.csv", "/d/итог.txt.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cases::NameAsTyped(QString::fromUtf8(c.back)), QString::fromUtf8(c.typed)) << c.back;
}

// The default never writes over a file: the next free name is taken.
TEST_F(CsvFileTest, TheDefaultNameTakesTheNextFreeOne) {
    const QString in = Write(QStringLiteral("май.csv"), "Цена иска\n1000\n");
    for (int n = 1; n <= 3; ++n) {
        const QString out = cases::DefaultOutputPath(in);
        EXPECT_EQ(QFileInfo(out).fileName(), n == 1 ? QStringLiteral("май (госпошлина).csv")
                                                    : QStringLiteral("май (госпошлина %1).csv").arg(n));
        cases::PriceFile(in, out, tariff::TDutyParams{});
    }
    EXPECT_EQ(Files().size(), 4);
}

// A name of 122 Cyrillic letters: the temporary name is short and of its own, and the default name,
// longer than the system allows, loses letters of the input's name rather than the mark.
TEST_F(CsvFileTest, ALongCyrillicNameWorks) {
    const QString name = QString(118, QChar(u'д')) + QStringLiteral(".csv");
    const QString in = Write(name, "Цена иска\n1000\n");
    ASSERT_TRUE(QFile::exists(in));
    const QString chosen = Path(QString(118, QChar(u'р')) + QStringLiteral(".csv"));
    EXPECT_EQ(cases::PriceFile(in, chosen, tariff::TDutyParams{}).priced, 1);
#ifndef _WIN32
    // Under Wine the names lie on this system's file system, whose bound in bytes a Windows name
    // in letters does not meet; Windows itself counts letters.
    const QString out = cases::DefaultOutputPath(in);
    EXPECT_TRUE(QFileInfo(out).fileName().endsWith(QStringLiteral(" (госпошлина).csv")));
    EXPECT_EQ(cases::PriceFile(in, out, tariff::TDutyParams{}).priced, 1);
    EXPECT_EQ(Files().size(), 3);
#endif
}

// A target a spreadsheet holds open is refused before anything is written; the message is Russian
// and names the file.
TEST_F(CsvFileTest, ATargetOpenInASpreadsheetIsRefused) {
    const QString in = Write(QStringLiteral("in.csv"), "Цена иска\n1000\n");
    const char* locks[] = {"~$итог.csv", ".~lock.итог.csv#", "~$ог.csv"};
    for (const char* lock : locks) {
        SCOPED_TRACE(lock);
        const QString out = Write(QStringLiteral("итог.csv"), "старое");
        const QString lockPath = Write(QString::fromUtf8(lock), "owner");
        try {
            cases::PriceFile(in, out, tariff::TDutyParams{});
            ADD_FAILURE() << "written over a file open elsewhere";
        } catch (const formats::FileError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("открыт в другой программе")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("итог.csv")));
        }
        EXPECT_EQ(ReadBytes(out), QByteArray("старое"));
        QFile::remove(lockPath);
        EXPECT_EQ(Files().size(), 2);
    }
}

// A folder that cannot be written to: the reason in Russian, with the file's name.
TEST_F(CsvFileTest, SystemErrorsAreToldInRussian) {
    const QString in = Write(QStringLiteral("in.csv"), "Цена иска\n1000\n");
    for (const QString& out :
         {Path(QStringLiteral("нет такой папки/итог.csv")), QStringLiteral("/proc/итог.csv")}) {
        try {
            cases::PriceFile(in, out, tariff::TDutyParams{});
            ADD_FAILURE() << out.toStdString();
        } catch (const formats::FileError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("итог.csv"))) << e.Message().toStdString();
            // Outside the quoted names, not a word of the system's English.
            QString words = e.Message();
            words.remove(QRegularExpression(QStringLiteral("«[^»]*»")));
            EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << e.Message().toStdString();
        }
    }
}

// Our own output priced again: the apostrophes that kept texts from passing for formulas are not
// read as part of the cells, and our four columns are filled in place, not added once more.
TEST_F(CsvFileTest, OurOwnOutputPricedAgainReadsTheSameCases) {
    const QString in =
        Write(QStringLiteral("in.csv"),
              "Должник;Цена иска;Судебный приказ;Госпошлина;К уплате, руб.;Основание;Ошибка;Заметка\r\n"
              "'-Минусов;'+100000;'+;1;2;3;4;после\r\n"
              "'=Иванов;250000;'-;;;;;\r\n"
              "Итого;350000\r\n");
    const QString out = Path(QStringLiteral("out.csv"));
    const priced::Summary first = cases::PriceFile(in, out, tariff::TDutyParams{});
    EXPECT_EQ(first.rows, 2);
    EXPECT_EQ(first.priced, 2);
    tariff::TDutyParams order;
    order.CourtOrder = 1;
    order.Claim = 100000 * tariff::kCountsPerRuble;
    tariff::TDutyParams claim;
    claim.Claim = 250000 * tariff::kCountsPerRuble;
    EXPECT_EQ(first.totalDuty, tariff::CalcStateDuty(order) + tariff::CalcStateDuty(claim));
    const QList<QByteArray> lines = ReadBytes(out).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(
        lines[0],
        QByteArray("Должник;Цена иска;Судебный приказ;Госпошлина;К уплате, руб.;Основание;Ошибка;Заметка\r"));
    EXPECT_TRUE(lines[1].startsWith("'-Минусов;'+100000;'+;" +
                                    priced::KopecksText(tariff::CalcStateDuty(order)).toUtf8()))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(";после\r")) << lines[1].toStdString();
    EXPECT_EQ(lines[3], QByteArray("Итого;350000\r"));

    const QString again = Path(QStringLiteral("again.csv"));
    const priced::Summary second = cases::PriceFile(out, again, tariff::TDutyParams{});
    EXPECT_EQ(second.priced, first.priced);
    EXPECT_EQ(second.totalDuty, first.totalDuty);
    EXPECT_EQ(ReadBytes(again), ReadBytes(out));
}

} // namespace
