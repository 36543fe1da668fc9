#include "ui/entry/paste_normalisation.h"

#include <QRegularExpression>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases/u16_view.h"
#include "tariff/money.h"
#include "tariff/written_amount.h"

namespace entry {

namespace {

// PCRE2 refuses to search text that is not valid UTF-16 and reports no match, so a
// clipboard holding a lone surrogate (Windows lets a program put one there) would go
// in unnormalised. A surrogate is no digit either way: one that pairs with nothing
// is searched as a replacement character, which separates numbers like any letter.
QString Searchable(QStringView text) {
    QString fixed = text.toString();
    if (text.isValidUtf16()) return fixed;
    const qsizetype n = fixed.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = fixed.at(i);
        if (c.isHighSurrogate() && i + 1 < n && fixed.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) fixed[i] = QChar::ReplacementCharacter;
    }
    return fixed;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The pasted text's lines, whichever line breaks it uses, a final empty line (the
// break after the last line) not counted.
std::vector<QStringView> SplitLines(QStringView text) {
    std::vector<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\n' && c != u'\r' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator) continue;
        lines.push_back(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.push_back(text.mid(start));
    return lines;
}

// The list holds an amount as digits with at most one decimal separator between
// digits: the form the key filter lets a user type.
bool IsListForm(std::u16string_view amount, char16_t separator) {
    std::size_t i = 0;
    while (i < amount.size() && IsDigit(amount[i])) ++i;
    if (i == 0) return false;
    if (i == amount.size()) return true;
    if (amount[i] != separator) return false;
    const std::size_t fraction = ++i;
    while (i < amount.size() && IsDigit(amount[i])) ++i;
    return i > fraction && i == amount.size();
}

// The one amount a pasted line reads as, whole, in the list's form: written with
// group marks ("1.500.000,50", "1,500,000.50", "1 500 000,00") and a currency mark
// as in the amount fields. Word, web pages and letters set thousands apart with plain
// blanks, so a line that is nothing but groups of three after its first ("100 000",
// "2 500 000,50") is that one amount; blanks between anything else still separate
// numbers ("12 45" is two). A negative amount or one written with an exponent is no
// claim the list could hold.
std::optional<QString> WholeAmount(QStringView line, char16_t separator) {
    const std::u16string_view text = U16View(line);
    // Most cells are already in the list's form: they need only be within range.
    if (IsListForm(text, separator)) {
        if (!tariff::ReadMoney(text, separator)) return std::nullopt;
        return line.toString();
    }
    const std::optional<std::u16string> plain = tariff::PlainAmount(text, separator);
    if (!plain || !IsListForm(*plain, separator)) return std::nullopt;
    return QString::fromStdU16String(*plain);
}

// Every number of a line, each as the list writes it.
void AppendNumbers(QStringView line, QChar separator, QStringList& numbers) {
    // Without the Unicode-properties option \d is the ASCII digits only, as wanted:
    // digits of other scripts would not parse as an amount anyway.
    static const QRegularExpression pattern(QStringLiteral("(\\d+([.,]\\d+)?)"));
    // Spreadsheets and accounting programs group digits with no-break, narrow
    // no-break or thin spaces: "1 500 000,00" is one number. A plain blank still
    // separates numbers, since a row of numbers with blanks between them is a list.
    static const QRegularExpression groupSpace(
        QStringLiteral("(?<=\\d)[\\x{00A0}\\x{202F}\\x{2009}](?=\\d)"));
    const QString subject = Searchable(line).replace(groupSpace, QString());
    QRegularExpressionMatchIterator it =
        pattern.globalMatch(subject, 0, QRegularExpression::NormalMatch, QRegularExpression::NoMatchOption);
    while (it.hasNext()) {
        QString number = it.next().captured(1);
        for (QChar& ch : number)
            if (ch == u'.' || ch == u',') ch = separator;
        numbers.append(number);
    }
}

} // namespace

QString NormalisePastedText(const QString& text, QChar separator) {
    const std::vector<QStringView> lines = SplitLines(text);
    const QString lineBreak = QStringLiteral("\r\n");

    // A column of cells, as a spreadsheet copies one: one list line per cell, so the
    // results line up with the rows they were copied from.
    if (lines.size() > 1 && !text.contains(u'\t')) {
        QString column;
        column.reserve(text.size() + static_cast<qsizetype>(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) column += lineBreak;
            if (const std::optional<QString> amount = WholeAmount(lines[i], separator.unicode()))
                column += *amount;
        }
        return column;
    }

    QStringList numbers;
    for (const QStringView line : lines) {
        if (const std::optional<QString> amount = WholeAmount(line, separator.unicode()))
            numbers.append(*amount);
        else
            AppendNumbers(line, separator, numbers);
    }
    // Without a number there is nothing to keep, and the text goes in as it was.
    if (numbers.isEmpty()) return text;
    return numbers.join(lineBreak);
}

} // namespace entry
