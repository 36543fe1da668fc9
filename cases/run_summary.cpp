/*
 * Renders a pricing Summary as titled lines. SummaryLines picks the lines and their kinds,
 * SummaryValueText formats one value as a count, kopecks or whole rubles, and SummaryText joins
 * them one per line. Money goes through KopecksText or RublesText and may then be split into digit
 * groups.
 */
#include "cases/run_summary.h"

namespace cases {

namespace {

// Digit groups of three set apart by a no-break space, from the right; the sign stays in front.
QString GroupDigits(const QString& digits) {
    // Skipping a leading minus keeps a space from landing between it and the first digit.
    const qsizetype start = digits.startsWith(u'-') ? 1 : 0;
    qsizetype end = digits.indexOf(u',');
    if (end < 0) end = digits.size();
    QString out = digits;
    // Groups stop at the decimal comma, and inserting from the right keeps earlier indices valid:
    // "-1234567,89" has start 1 and end 8, spaces go in at 5 and then 2, giving "-1 234 567,89".
    for (qsizetype at = end - 3; at > start; at -= 3) out.insert(at, QChar(0x00A0));
    return out;
}

} // namespace

std::vector<SummaryLine> SummaryLines(const Summary& summary) {
    using Kind = SummaryLine::Kind;
    std::vector<SummaryLine> lines = {
        {QStringLiteral("Строк с делами"), Kind::Count, summary.rows, 0},
        {QStringLiteral("Рассчитано"), Kind::Count, summary.priced, 0},
        {QStringLiteral("С ошибками"), Kind::Count, summary.errors, 0},
    };
    // This line appears only when some row was priced that way, so an ordinary summary has five
    // lines and such a run has six.
    if (summary.courtOrdersOverLimit != 0)
        lines.push_back(
            {QStringLiteral("Судебный приказ невозможен (свыше 500 000 руб.), рассчитано как иск"),
             Kind::Count, summary.courtOrdersOverLimit, 0});
    lines.push_back({QStringLiteral("Госпошлина всего"), Kind::Kopecks, 0, summary.totalDuty});
    lines.push_back({QStringLiteral("К уплате всего"), Kind::Rubles, 0, summary.totalToPay});
    return lines;
}

QString SummaryValueText(const SummaryLine& line, bool grouped) {
    switch (line.kind) {
    case SummaryLine::Kind::Count:
        return QString::number(line.count);
    case SummaryLine::Kind::Kopecks: {
        const QString text = KopecksText(line.amount);
        return (grouped ? GroupDigits(text) : text) + QStringLiteral(" руб.");
    }
    // Rubles leaves the switch for the code below, which also serves any value outside the three
    // kinds.
    case SummaryLine::Kind::Rubles:
        break;
    }
    const QString text = RublesText(line.amount);
    return (grouped ? GroupDigits(text) : text) + QStringLiteral(" руб.");
}

QString SummaryText(const Summary& summary, bool grouped) {
    QStringList out;
    for (const SummaryLine& line : SummaryLines(summary))
        out << QStringLiteral("%1: %2").arg(line.title, SummaryValueText(line, grouped));
    return out.join(u'\n');
}

} // namespace cases
