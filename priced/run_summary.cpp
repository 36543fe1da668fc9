#include "priced/run_summary.h"

namespace priced {

namespace {

// Digit groups of three set apart by a no-break space, from the right; the sign stays in front.
QString GroupDigits(const QString& digits) {
    const qsizetype start = digits.startsWith(u'-') ? 1 : 0;
    qsizetype end = digits.indexOf(u',');
    if (end < 0) end = digits.size();
    QString out = digits;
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
    if (summary.courtOrdersOverLimit != 0)
        lines.push_back(
            {QStringLiteral("Судебный приказ невозможен (свыше 500 000 руб.), рассчитано как иск"),
             Kind::Count, summary.courtOrdersOverLimit, 0});
    lines.push_back({QStringLiteral("Госпошлина всего"), Kind::Kopecks, 0, summary.totalDuty});
    lines.push_back({QStringLiteral("К уплате всего"), Kind::Rubles, 0, summary.totalToPay});
    return lines;
}

QString SummaryValueText(const SummaryLine& line, bool grouped) {
    if (line.kind == SummaryLine::Kind::Count) return QString::number(line.count);
    const QString text =
        line.kind == SummaryLine::Kind::Kopecks ? KopecksText(line.amount) : RublesText(line.amount);
    return (grouped ? GroupDigits(text) : text) + QStringLiteral(" руб.");
}

QString SummaryText(const Summary& summary, bool grouped) {
    QStringList out;
    for (const SummaryLine& line : SummaryLines(summary))
        out << QStringLiteral("%1: %2").arg(line.title, SummaryValueText(line, grouped));
    return out.join(u'\n');
}

namespace {

// "в 1 строке", "в 21 строке", but "в 11 строках", "в 3 строках".
QString InRows(qint64 n) {
    const bool one = n % 10 == 1 && n % 100 != 11;
    return QStringLiteral("в %1 %2").arg(n).arg(one ? QStringLiteral("строке") : QStringLiteral("строках"));
}

} // namespace

QStringList ColumnReportLines(const Summary& summary) {
    QStringList out;
    for (const ColumnSource& s : summary.columns) {
        QString line = s.parameter + QStringLiteral(" — ");
        const QString option = s.byDefault ? s.option + QStringLiteral(" (по умолчанию)") : s.option;
        if (!s.title.isEmpty()) {
            line += QStringLiteral("столбец «%1»").arg(s.title);
            if (s.named) line += QStringLiteral(" (указан)");
            if (s.emptyTaken > 0 && !s.option.isEmpty())
                line += QStringLiteral("; пусто %1 — взято: %2").arg(InRows(s.emptyTaken), option);
        } else {
            line += QStringLiteral("нет столбца, взято: %1").arg(option);
            if (!s.lookalikes.isEmpty()) {
                QStringList quoted;
                for (const QString& title : s.lookalikes) quoted << QStringLiteral("«%1»").arg(title);
                line += QStringLiteral("; %1 %2 не распознан%3: назовите его «%4»")
                            .arg(quoted.size() == 1 ? QStringLiteral("столбец") : QStringLiteral("столбцы"),
                                 quoted.join(QStringLiteral(", ")),
                                 quoted.size() == 1 ? QString() : QStringLiteral("ы"), s.parameter);
            }
        }
        out << line;
    }
    return out;
}

QStringList ErrorRowLines(const Summary& summary) {
    QStringList out;
    for (const RowErrorNote& note : summary.firstErrors)
        out << QStringLiteral("Строка %1: %2").arg(note.row).arg(note.reason);
    return out;
}

QString ReportText(const Summary& summary, bool grouped) {
    QString text = SummaryText(summary, grouped);
    const QStringList columns = ColumnReportLines(summary);
    if (!columns.isEmpty()) text += QStringLiteral("\n\nСтолбцы:\n") + columns.join(u'\n');
    const QStringList errors = ErrorRowLines(summary);
    if (!errors.isEmpty()) {
        text += summary.errors > static_cast<qint64>(errors.size())
                    ? QStringLiteral("\n\nПервые строки с ошибками:\n")
                    : QStringLiteral("\n\nСтроки с ошибками:\n");
        text += errors.join(u'\n');
    }
    return text;
}

} // namespace priced
