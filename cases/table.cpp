/*
 * Implements the small helpers of the table interface: the user-facing error type, the result
 * column titles and the exact text of money amounts. The amounts are worked on as an unsigned
 * magnitude, and the sign is put back by hand.
 */
#include "cases/table.h"

namespace cases {

// Keeps the QString as well as the std::string that what() reports, so Message returns the Russian
// text with no round trip.
CaseFileError::CaseFileError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QStringList ResultTitles() {
    return {QStringLiteral("Госпошлина"), QStringLiteral("К уплате, руб."), QStringLiteral("Основание"),
            QStringLiteral("Ошибка")};
}

namespace {

// Magnitude as unsigned, so that the lowest Money value has one too.
quint64 Magnitude(tariff::Money m) {
    // Negating in unsigned arithmetic wraps modulo 2^64, so even the lowest value gets its true
    // magnitude, where a signed negation would overflow.
    return m < 0 ? 0 - static_cast<quint64>(m) : static_cast<quint64>(m);
}

} // namespace

QString KopecksText(tariff::Money amount) {
    // Rounds to the nearest kopeck, halves away from zero, because it works on the magnitude.
    const quint64 kopecks = (Magnitude(amount) + static_cast<quint64>(tariff::kCountsPerKopeck) / 2) /
                            static_cast<quint64>(tariff::kCountsPerKopeck);
    // For 400000 kopecks this gives "4000", then ",", "0" and "0": "4000,00".
    QString text = QString::number(kopecks / 100);
    if (amount < 0) text.prepend(QLatin1Char('-'));
    text += QLatin1Char(',');
    text += QLatin1Char(static_cast<char>('0' + kopecks % 100 / 10));
    text += QLatin1Char(static_cast<char>('0' + kopecks % 10));
    return text;
}

QString RublesText(tariff::Money amount) {
    // Whole rubles are cut off, not rounded.
    const quint64 rubles = Magnitude(amount) / static_cast<quint64>(tariff::kCountsPerRuble);
    QString text = QString::number(rubles);
    if (amount < 0) text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace cases
