/*
 * Builds the four result column titles, finds them in a header, and writes money as ASCII text
 * into a caller's AmountBuffer, filled backwards from its end so that no length has to be known
 * first. The returned view points into that buffer, so it is only valid while the buffer lives.
 */
#include "priced/priced_table.h"

namespace priced {

using formats::Cell;
using formats::Row;

QStringList ResultTitles() {
    return {QStringLiteral("Госпошлина"), QStringLiteral("К уплате, руб."), QStringLiteral("Основание"),
            QStringLiteral("Ошибка")};
}

std::optional<std::size_t> ResultColumnsAt(const Row& header) {
    const QStringList titles = ResultTitles();
    const auto n = static_cast<std::size_t>(titles.size());
    // Matches only where all four titles stand in a row as text cells, in order, with spaces
    // trimmed. The first such place wins: for a header [Дата, Госпошлина, К уплате, руб.,
    // Основание, Ошибка] it returns 1.
    for (std::size_t at = 0; at + n <= header.size(); ++at) {
        std::size_t same = 0;
        while (same < n && header[at + same].type == Cell::Type::Text &&
               header[at + same].text.trimmed() == titles[static_cast<qsizetype>(same)])
            ++same;
        if (same == n) return at;
    }
    return std::nullopt;
}

namespace {

// Magnitude as unsigned, so that the lowest Money value has one too.
quint64 Magnitude(tariff::Money m) {
    // Negating in unsigned arithmetic keeps the lowest value from overflowing.
    return m < 0 ? 0 - static_cast<quint64>(m) : static_cast<quint64>(m);
}

// Digits of `value` written backwards, ending just before `end`; where they begin.
char* DigitsBefore(char* end, quint64 value) {
    // A do-while, so a zero still gives the digit "0".
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

QByteArrayView Span(const char* begin, const AmountBuffer& buffer) {
    return QByteArrayView(begin, buffer.data() + buffer.size() - begin);
}

} // namespace

QByteArrayView KopecksBytes(tariff::Money amount, AmountBuffer& buffer) {
    // Rounds half up on the magnitude, so a negative amount rounds the same way as a positive one.
    const quint64 kopecks = (Magnitude(amount) + static_cast<quint64>(tariff::kCountsPerKopeck) / 2) /
                            static_cast<quint64>(tariff::kCountsPerKopeck);
    char* p = buffer.data() + buffer.size();
    *--p = static_cast<char>('0' + kopecks % 10);
    *--p = static_cast<char>('0' + kopecks % 100 / 10);
    *--p = ',';
    p = DigitsBefore(p, kopecks / 100);
    if (amount < 0) *--p = '-';
    return Span(p, buffer);
}

QByteArrayView RublesBytes(tariff::Money amount, AmountBuffer& buffer) {
    // Whole rubles, with the remainder dropped rather than rounded.
    char* p = DigitsBefore(buffer.data() + buffer.size(),
                           Magnitude(amount) / static_cast<quint64>(tariff::kCountsPerRuble));
    if (amount < 0) *--p = '-';
    return Span(p, buffer);
}

QString KopecksText(tariff::Money amount) {
    AmountBuffer buffer;
    return QString::fromLatin1(KopecksBytes(amount, buffer));
}

QString RublesText(tariff::Money amount) {
    AmountBuffer buffer;
    return QString::fromLatin1(RublesBytes(amount, buffer));
}

} // namespace priced
