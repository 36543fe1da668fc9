// The quote rule of a CSV record, on its own: where fields and records end, whether the bytes come
// whole or one at a time, and what a quoted field's text is. And the reader over bytes in memory,
// which must read them as it reads the same bytes from a file.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "formats/cells.h"
#include "formats/csv_grammar.h"
#include "formats/csv_reader.h"
#include "formats/file_error.h"
#include "tests/file_bytes.h"

namespace {

using formats::CsvScanner;

// What a scan of one record told: its fields' bytes and its line break's length, or that a quote
// was left open.
struct Scanned {
    std::vector<QByteArray> fields;
    qsizetype breakLength = 0;
    bool unclosed = false;
    bool operator==(const Scanned&) const = default;
};

void PrintTo(const Scanned& s, std::ostream* os) {
    *os << (s.unclosed ? "unclosed " : "") << "break " << s.breakLength << ":";
    for (const QByteArray& f : s.fields) *os << " [" << f.toStdString() << "]";
}

// The first record of `input`, handed to the scanner `step` bytes more at a time (all at once
// where `step` is 0), as the reader hands it the chunks it reads.
Scanned Scan(const QByteArray& input, const QByteArray& delimiters, qsizetype step) {
    CsvScanner scanner(delimiters);
    Scanned out;
    qsizetype given = step == 0 ? input.size() : 0;
    qsizetype begin = 0;
    for (;;) {
        const bool final = given >= input.size();
        const CsvScanner::Result result = scanner.Next(QByteArrayView(input).first(given), final);
        if (result == CsvScanner::Result::NeedMoreInput) {
            given = qMin(input.size(), given + step);
            continue;
        }
        if (result == CsvScanner::Result::UnclosedQuote) {
            out.unclosed = true;
            return out;
        }
        out.fields.push_back(input.sliced(begin, scanner.End() - begin));
        begin = scanner.Position();
        if (result == CsvScanner::Result::Record) {
            out.breakLength = scanner.BreakLength();
            return out;
        }
    }
}

TEST(CsvScanner, FindsFieldsAndRecordsWhetherTheBytesComeWholeOrOneByOne) {
    struct Case {
        const char* name;
        QByteArray input;
        QByteArray delimiters;
        Scanned expected;
    };
    const Case table[] = {
        {"plain, LF", "a;b;c\nnext", ";", {{"a", "b", "c"}, 1}},
        {"quoted delimiter, CR LF", "\"a;b\";c\r\nx", ";", {{"\"a;b\"", "c"}, 2}},
        {"doubled quotes, a lone CR",
         "\"he said \"\"no\"\"\";x\rnext",
         ";",
         {{"\"he said \"\"no\"\"\"", "x"}, 1}},
        {"a quote inside a field is text", "a\"b;\"c\"\"d\"e\n", ";", {{"a\"b", "\"c\"\"d\"e"}, 1}},
        {"a text quote opens nothing", "a\"b\nc\"\n", ";", {{"a\"b"}, 1}},
        {"a line break inside quotes", "\"line\nbreak\";2", ";", {{"\"line\nbreak\"", "2"}, 0}},
        {"a doubled quote before the line break", "\"a\"\"\",b\r\n", ",", {{"\"a\"\"\"", "b"}, 2}},
        {"only delimiters", ";;", ";", {{"", "", ""}, 0}},
        {"nothing", "", ";", {{""}, 0}},
        {"another delimiter is text", "a,b;c\n", ";", {{"a,b", "c"}, 1}},
        {"every candidate at once", "a;b,\"x\ny\"\tz\n", ";\t,", {{"a", "b", "\"x\ny\"", "z"}, 1}},
        {"no delimiter at all", "\"a;b\";c\n", "", {{"\"a;b\";c"}, 1}},
        {"a quote left open", "\"abc\n;d", ";", {{}, 0, true}},
        {"a quote closed by the last byte", "\"abc\"", ";", {{"\"abc\""}, 0}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        for (const qsizetype step : {0, 1, 2, 3}) {
            SCOPED_TRACE(step);
            EXPECT_EQ(Scan(c.input, c.delimiters, step), c.expected);
        }
    }
}

// A field as split from its record, taken as text: what its quotes enclose, each doubled quote
// made one, and whatever follows the closing quote kept as it stands.
TEST(CsvScanner, AQuotedFieldsText) {
    const struct {
        QByteArray field;
        QByteArray text;
    } table[] = {
        {"\"a\"\"b\"", "a\"b"}, {"\"ab\"cd", "abcd"},         {"\"ab\"c\"d", "abc\"d"}, {"\"\"", ""},
        {"\"ab\"\"\"", "ab\""}, {"\"a;b\r\nc\"", "a;b\r\nc"}, {"\"\"\"\"\"\"", "\"\""},
    };
    CsvScanner scanner{QByteArrayView()};
    for (const auto& c : table) {
        SCOPED_TRACE(c.field.toStdString());
        QByteArray text = "left from before";
        text.resize(0);
        scanner.Restart();
        EXPECT_EQ(scanner.Next(c.field, true, &text), CsvScanner::Result::Record);
        EXPECT_EQ(text, c.text);
    }
}

// Everything the reader tells of a table: its format and rows, or its refusal.
struct Reading {
    std::optional<QString> error;
    char delimiter = 0;
    QByteArray lineEnd;
    std::vector<std::vector<QByteArray>> raw;
    std::vector<QStringList> text;
    std::vector<qint64> lines;
    bool operator==(const Reading&) const = default;
};

template <typename... Source> Reading Read(const Source&... source) {
    Reading out;
    try {
        formats::CsvReader reader(source...);
        out.delimiter = reader.Format().delimiter;
        out.lineEnd = reader.Format().lineEnd;
        formats::Row row;
        while (reader.ReadRow(row)) {
            out.lines.push_back(reader.LineNumber());
            auto& raw = out.raw.emplace_back();
            auto& text = out.text.emplace_back();
            for (const formats::Cell& cell : row) {
                raw.push_back(cell.raw);
                text.push_back(cell.text);
            }
        }
    } catch (const formats::FileError& e) {
        out.error = e.Message();
    }
    return out;
}

TEST(CsvReaderInMemory, ReadsAsFromAFile) {
    const QByteArray table[] = {
        "\xEF\xBB\xBF\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0;\"a\r\nb\";'=1\r\n100;\"x\"\"y\";\r\n",
        "\n\n\"a,b\",c\td\nx,y",
        "a;b\n\"open\n",
        QByteArray("a;b\n1;\0;2\n", 10),
        "\xD6\xE5\xED\xE0;b\n\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0;2\n",
        "",
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    for (const QByteArray& bytes : table) {
        SCOPED_TRACE(bytes.toStdString());
        ASSERT_TRUE(WriteBytes(path, bytes));
        const Reading fromFile = Read(path);
        EXPECT_EQ(Read(bytes, path), fromFile);
        EXPECT_TRUE(fromFile.error || !fromFile.raw.empty());
    }
}

} // namespace
