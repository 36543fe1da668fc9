#pragma once
// The days the tariff regimes came into force, and the regime a filing date falls under. A regime
// added to the engine gets its first day here; what prices a case by its date asks here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tariff/duty_params.h"

namespace tariff {

// A calendar day, as a table of cases gives it.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;

    friend constexpr auto operator<=>(const Day&, const Day&) = default;
};

struct RegimeDates {
    Regime regime;
    // The first day of filing the regime prices. The previous regime's scales are the ones in force
    // from 29.01.2010, though its name says "с 01.01.2005": an earlier claim was priced by an older
    // scale, which the engine does not have.
    Day firstDay;
    // The regime as a command names it ("--regime current").
    std::u16string_view word;
};

// Every regime, in the order of its number.
inline constexpr RegimeDates kRegimeDates[] = {
    {Regime::Current, {2024, 9, 9}, u"current"},
    {Regime::Previous, {2010, 1, 29}, u"previous"},
};
static_assert(std::size(kRegimeDates) == std::size(kAllRegimes));

// The day's number in the Julian day count, the count a calendar library keeps a day as (QDate's
// toJulianDay): days compare as their numbers do.
constexpr std::int64_t JulianDayOf(Day day) {
    const std::int64_t a = (14 - day.month) / 12;
    const std::int64_t y = std::int64_t{day.year} + 4800 - a;
    const std::int64_t m = day.month + 12 * a - 3;
    return day.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The regime a case filed on `filed` is priced by: the one that came last before or on that day;
// nothing before the earliest regime's first day.
std::optional<Regime> RegimeOn(Day filed);

// The same for a day given by its Julian day number: a table of a million cases asks once a row,
// and its dates are kept as such numbers already.
std::optional<Regime> RegimeOnJulianDay(std::int64_t filed);

// The first day of the regime; of the earliest, the day before which nothing is priced by date.
Day FirstDayOf(Regime regime);
Day EarliestFirstDay();

// The first day of the regime that followed this one; nothing for the regime in force.
std::optional<Day> EndOf(Regime regime);

// "09.09.2024".
std::u16string DayText(Day day);

} // namespace tariff
