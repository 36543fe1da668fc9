/*
 * Builds the Russian help text and row-error hints from the vocabulary tables: the column titles,
 * the values of the court, instance and payer options with their defaults, the values a column
 * expects, and the claim's titles. Words reach the help only when their `shown` bits hold kInHelp,
 * and reach the hints only when they hold kInHint. ValuesOf groups a table's words by value, in
 * the order each value first appears. Joined and Wrapped then join those pieces and lay them out
 * in lines.
 */
#include "cases/case_vocabulary_text.h"

#include <QStringList>

#include <algorithm>
#include <span>
#include <vector>

#include "cases/case_vocabulary.h"
#include "cases/case_words.h"
#include "cases/start_options.h"

namespace cases {

namespace {

// The help fits a console of 80 columns.
constexpr qsizetype kHelpWidth = 79;

QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString Quoted(std::u16string_view text) {
    return QStringLiteral("«") + Text(text) + QStringLiteral("»");
}

// Pieces laid out in lines of the help: the first after `lead`, the rest after `indent`, a line
// broken only between pieces.
QString Wrapped(const QString& lead, const QString& indent, const QStringList& pieces) {
    QString text = lead;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A piece goes to a new line when the line so far, a space and the piece would pass 79
        // columns. For example, 70 + 1 + 9 = 80 wraps. The lead counts toward the first line, and
        // a piece wider than the limit still stands whole on its own line.
        if (i > 0 && text.size() - lineStart + 1 + pieces[i].size() > kHelpWidth) {
            text += u'\n';
            lineStart = text.size();
            text += indent;
        } else if (i > 0) {
            text += u' ';
        }
        text += pieces[i];
    }
    return text;
}

// Items joined by commas, the last by `last`.
QString Joined(const QStringList& items, const QString& last) {
    // With no items the result is empty, and with one item it is that item alone.
    if (items.size() < 2) return items.join(QString());
    // {"a", "b", "c"} joined with " или " gives "a, b или c".
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + last + items.back();
}

// A table's values in the order of their first words.
template <typename Word> auto ValuesOf(std::span<const Word> words) {
    std::vector<decltype(words.front().value)> values;
    for (const Word& w : words)
        if (std::find(values.begin(), values.end(), w.value) == values.end()) values.push_back(w.value);
    return values;
}

// The help of an option's values: each value by its name, the words it may also be given in
// after it, the default marked; the values joined by commas and "или".
template <typename Word, typename T>
QString OptionValues(std::span<const Word> words, T byDefault, const QString& also, const QString& after) {
    QStringList values;
    for (const T value : ValuesOf(words)) {
        QString name;
        QStringList others;
        for (const Word& w : words) {
            if (w.value != value) continue;
            // The first word of a value names it whether or not it is shown in the help. Later
            // words appear only with kInHelp.
            if (name.isEmpty()) {
                name = Text(w.text);
            } else if ((w.shown & kInHelp) != 0) {
                others << Text(w.text);
            }
        }
        const bool isDefault = value == byDefault;
        if (others.isEmpty()) {
            values << (isDefault ? name + QStringLiteral(" (по умолчанию)") : name);
        } else {
            // For the court default this gives "name (по умолчанию; также x, y)". A value that is
            // not the default lists only its other words.
            values << name + QStringLiteral(" (") +
                          (isDefault ? QStringLiteral("по умолчанию; ") + also : QString()) +
                          others.join(QStringLiteral(", ")) + u')';
        }
    }
    return Joined(values, QStringLiteral(" или ")) + after;
}

// What a row error expects: the words shown in hints, quoted, digits bare after them.
template <typename Word> QString Expected(std::span<const Word> words, const QString& last) {
    QStringList quoted;
    QStringList digits;
    for (const Word& w : words) {
        if ((w.shown & kInHint) == 0) continue;
        bool number = true;
        // A word counts as digits only when every one of its characters is 0 to 9.
        for (const char16_t c : w.text) number = number && c >= u'0' && c <= u'9';
        (number ? digits : quoted) << (number ? Text(w.text) : Quoted(w.text));
    }
    if (digits.isEmpty()) return Joined(quoted, last);
    // When there are digits, the quoted words are joined by commas only and `last` goes before the
    // digits: "«первая», «ВС» или 1, 2, 3".
    return quoted.join(QStringLiteral(", ")) + last + digits.join(QStringLiteral(", "));
}

} // namespace

QString HelpColumnTitles() {
    QStringList lines;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        const auto column = static_cast<Column>(c);
        QString lead = ColumnName(column).toLower();
        if (column == Column::Claim) lead += QStringLiteral(" (обязательный)");
        QStringList titles;
        for (const TitleWord& t : TitleWords())
            if (t.column == column && (t.shown & kInHelp) != 0) titles << Quoted(t.text) + u',';
        // A column with no titles shown in the help gets no line at all.
        if (titles.isEmpty()) continue;
        // The final column's line ends in a full stop and every other line ends in a semicolon.
        titles.back().back() = c + 1 == kColumnCount ? u'.' : u';';
        lines << Wrapped(QStringLiteral("  ") + lead + QStringLiteral(" — "), QStringLiteral("      "),
                         titles);
    }
    return lines.join(u'\n');
}

QString HelpOptionValues(Column column) {
    // The start options supply the defaults that are marked "по умолчанию".
    const tariff::TDutyParams start = StartOptions();
    QString option;
    QString values;
    switch (column) {
    case Column::Court:
        option = QStringLiteral("--court СУД");
        values = OptionValues(CourtWords(), start.Court, QStringLiteral("также "), QString());
        break;
    case Column::Instance:
        option = QStringLiteral("--instance ИНСТАНЦИЯ");
        values = OptionValues(
            InstanceWords(), start.Instance, QString(),
            QStringLiteral(" — те же слова и цифры, что в столбце «%1»").arg(ColumnName(column)));
        break;
    case Column::Payer:
        option = QStringLiteral("--payer ПЛАТЕЛЬЩИК");
        values = OptionValues(PayerWords(), start.Payer, QString(), QString());
        break;
    // The other columns have no option, so they have no help.
    default:
        return {};
    }
    // The descriptions of the options begin in one column.
    const QString indent(26, u' ');
    QString lead = QStringLiteral("  ") + option;
    // The option is padded to column 26, with at least one space if it is longer. "  --court СУД"
    // is 13 characters, so 13 spaces follow it.
    lead += QString(std::max<qsizetype>(indent.size() - lead.size(), 1), u' ');
    // Splitting at spaces lets the wrap break between any two words of the values.
    return Wrapped(lead, indent, values.split(u' '));
}

QString ExpectedValues(Column column) {
    switch (column) {
    case Column::Court:
        return Expected(CourtWords(), QStringLiteral(" или "));
    case Column::Instance:
        return Expected(InstanceWords(), QStringLiteral(" или "));
    case Column::Payer:
        // Payers are joined with a comma before the last one, not "или".
        return Expected(PayerWords(), QStringLiteral(", "));
    case Column::CourtOrder:
    case Column::Consumer: {
        QStringList pairs;
        // Flag columns list their pairs as "yes/no", one pair after another.
        for (const FlagWords& f : FlagWordPairs())
            if ((f.shown & kInHint) != 0) pairs << Text(f.yes) + u'/' + Text(f.no);
        return pairs.join(QStringLiteral(", "));
    }
    // The claim and the filing date have no fixed words, so they expect nothing listed.
    case Column::Claim:
    case Column::FilingDate:
        break;
    }
    return {};
}

QString ClaimTitlesHint() {
    QStringList titles;
    for (const TitleWord& t : TitleWords())
        if (t.column == Column::Claim && (t.shown & kInHint) != 0) titles << Quoted(t.text);
    if (titles.isEmpty()) return {};
    // The first hint title stands alone, and the rest go inside parentheses after it.
    const QString first = titles.takeFirst();
    return titles.isEmpty() ? first
                            : first + QStringLiteral(" (или ") + titles.join(QStringLiteral(", ")) + u')';
}

} // namespace cases
