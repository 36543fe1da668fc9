// Whatever is pasted into the mass list, what goes in is lines of amounts in the
// list's form: ASCII digits with at most one separator in force between them.
// A column (several lines, no tab) gives exactly one line per pasted line, empty or
// the digits of that line; anything else keeps every digit of the pasted text in
// its order, and a text without a digit goes in unchanged. Normalising the result
// again gives the same list lines, except that a number beyond the range of amounts
// may become the empty line such a cell gives (empty lines at the end aside). A slow input shows up as a
// libFuzzer timeout.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cases/u16_view.h"
#include "fuzz_text.h"
#include "tariff/money.h"
#include "ui/entry/paste_normalisation.h"

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

[[noreturn]] void Fail(const char* what, const QString& pasted, const QString& kept, QChar separator) {
    std::fprintf(stderr, "paste normalisation: %s (separator U+%04X)\n", what,
                 static_cast<unsigned>(separator.unicode()));
    fuzz::PrintText("pasted", U16View(pasted));
    fuzz::PrintText("kept", U16View(kept));
    std::abort();
}

QString DigitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (IsAsciiDigit(c)) digits += c;
    return digits;
}

// Digits, or digits, the separator and digits.
bool IsNumber(const QString& line, QChar separator) {
    qsizetype i = 0;
    const auto digitsFrom = [&] {
        const qsizetype start = i;
        while (i < line.size() && IsAsciiDigit(line[i])) ++i;
        return i > start;
    };
    if (!digitsFrom()) return false;
    if (i < line.size()) {
        if (line[i] != separator) return false;
        ++i;
        if (!digitsFrom()) return false;
    }
    return i == line.size();
}

// Lines joined by CR LF, each a number.
bool IsNumberList(const QString& text, QChar separator) {
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (!IsNumber(line, separator)) return false;
    return true;
}

// A text's lines, whatever breaks them, the empty piece after a final break not counted.
QStringList Rows(const QString& text) {
    QStringList rows;
    QString row;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            rows.append(row);
            row.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            row += c;
        }
    }
    if (!row.isEmpty()) rows.append(row);
    return rows;
}

bool ReadsAsAmount(const QString& line, QChar separator) {
    return tariff::ReadMoney(U16View(line), separator.unicode()).has_value();
}

QString Decode(const std::uint8_t* data, std::size_t size, int how) {
    switch (how) {
    case 0:
        return QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    case 1:
        return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    default: {
        const std::u16string units = fuzz::Utf16Text(data, size);
        return QString::fromStdU16String(units);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const QChar separator = (mode & 1) != 0 ? QChar(u'.') : QChar(u',');
    const QString pasted = Decode(data + 1, size - 1, (mode >> 1) % 3);

    const QString kept = entry::NormalisePastedText(pasted, separator);
    const QStringList rows = Rows(pasted);
    if (rows.size() > 1 && !pasted.contains(u'\t')) {
        const QStringList lines = kept.split(QStringLiteral("\r\n"));
        if (lines.size() != rows.size()) Fail("a column lost or gained rows", pasted, kept, separator);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty()) continue;
            if (!IsNumber(lines[i], separator)) Fail("a cell is not a number", pasted, kept, separator);
            if (DigitsOf(lines[i]) != DigitsOf(rows[i]))
                Fail("a cell's digits lost, added or reordered", pasted, kept, separator);
        }
    } else {
        const QString digits = DigitsOf(pasted);
        if (digits.isEmpty()) {
            if (kept != pasted) Fail("a text without a digit was changed", pasted, kept, separator);
            return 0;
        }
        if (!IsNumberList(kept, separator)) Fail("not a list of numbers", pasted, kept, separator);
        if (DigitsOf(kept) != digits) Fail("digits lost, added or reordered", pasted, kept, separator);
    }

    // Empty rows at the end line up with nothing; pasted again, the last of them is
    // taken for the break after the last cell.
    const QStringList first = Rows(kept);
    QStringList second = Rows(entry::NormalisePastedText(kept, separator));
    if (second.size() > first.size()) Fail("a second pass added lines", pasted, kept, separator);
    while (second.size() < first.size()) second.append(QString());
    for (qsizetype i = 0; i < first.size(); ++i)
        if (second[i] != first[i] && !(second[i].isEmpty() && !ReadsAsAmount(first[i], separator)))
            Fail("a second pass changed a line", pasted, kept, separator);
    return 0;
}
