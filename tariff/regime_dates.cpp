#include "tariff/regime_dates.h"

namespace tariff {

namespace {

constexpr bool NumberedInOrder() {
    for (std::size_t i = 0; i < std::size(kRegimeDates); ++i)
        if (kRegimeDates[i].regime != kAllRegimes[i]) return false;
    return true;
}
static_assert(NumberedInOrder());

const RegimeDates* DatesOf(Regime regime) {
    for (const RegimeDates& r : kRegimeDates)
        if (r.regime == regime) return &r;
    return nullptr;
}

void AppendNumber(std::u16string& out, int value, int digits) {
    std::u16string text;
    for (; digits > 0 || value > 0; --digits, value /= 10)
        text.insert(text.begin(), char16_t(u'0' + value % 10));
    out += text;
}

} // namespace

std::optional<Regime> RegimeOn(Day filed) {
    return RegimeOnJulianDay(JulianDayOf(filed));
}

std::optional<Regime> RegimeOnJulianDay(std::int64_t filed) {
    const RegimeDates* latest = nullptr;
    for (const RegimeDates& r : kRegimeDates)
        if (JulianDayOf(r.firstDay) <= filed && (latest == nullptr || latest->firstDay < r.firstDay))
            latest = &r;
    if (latest == nullptr) return std::nullopt;
    return latest->regime;
}

Day FirstDayOf(Regime regime) {
    const RegimeDates* dates = DatesOf(regime);
    return dates != nullptr ? dates->firstDay : Day{};
}

Day EarliestFirstDay() {
    Day earliest = kRegimeDates[0].firstDay;
    for (const RegimeDates& r : kRegimeDates)
        if (r.firstDay < earliest) earliest = r.firstDay;
    return earliest;
}

std::optional<Day> EndOf(Regime regime) {
    const Day first = FirstDayOf(regime);
    std::optional<Day> next;
    for (const RegimeDates& r : kRegimeDates)
        if (first < r.firstDay && (!next || r.firstDay < *next)) next = r.firstDay;
    return next;
}

std::u16string DayText(Day day) {
    std::u16string text;
    AppendNumber(text, day.day, 2);
    text += u'.';
    AppendNumber(text, day.month, 2);
    text += u'.';
    AppendNumber(text, day.year, 4);
    return text;
}

} // namespace tariff
