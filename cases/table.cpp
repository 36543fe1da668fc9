#include "cases/table.h"

namespace cases {

CaseFileError::CaseFileError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QStringList ResultTitles() {
    return {QStringLiteral("Госпошлина"), QStringLiteral("К уплате, руб."), QStringLiteral("Основание"),
            QStringLiteral("Ошибка")};
}

namespace {

// Magnitude as unsigned, so that the lowest Money value has one too.
quint64 Magnitude(tariff::Money m) {
    return m < 0 ? 0 - static_cast<quint64>(m) : static_cast<quint64>(m);
}

} // namespace

QString KopecksText(tariff::Money amount) {
    const quint64 kopecks = (Magnitude(amount) + static_cast<quint64>(tariff::kCountsPerKopeck) / 2) /
                            static_cast<quint64>(tariff::kCountsPerKopeck);
    return QStringLiteral("%1%2,%3")
        .arg(amount < 0 ? QStringLiteral("-") : QString())
        .arg(kopecks / 100)
        .arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

QString RublesText(tariff::Money amount) {
    const quint64 rubles = Magnitude(amount) / static_cast<quint64>(tariff::kCountsPerRuble);
    return (amount < 0 ? QStringLiteral("-") : QString()) + QString::number(rubles);
}

} // namespace cases
