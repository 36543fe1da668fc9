// The regime a filing date falls under, on the days the regimes change, and the options' places
// among the bases a case file works out once.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "tariff/duty_params.h"
#include "tariff/regime_dates.h"

namespace {

using tariff::Day;
using tariff::Regime;

TEST(RegimeDates, EachDayFallsUnderTheRegimeInForce) {
    struct Case {
        Day filed;
        std::optional<Regime> regime;
    };
    const Case cases[] = {
        {{1, 1, 1}, std::nullopt},         {{2005, 1, 1}, std::nullopt},
        {{2009, 12, 31}, std::nullopt},    {{2010, 1, 28}, std::nullopt},
        {{2010, 1, 29}, Regime::Previous}, {{2010, 2, 1}, Regime::Previous},
        {{2024, 8, 31}, Regime::Previous}, {{2024, 9, 8}, Regime::Previous},
        {{2024, 9, 9}, Regime::Current},   {{2024, 10, 1}, Regime::Current},
        {{2025, 1, 1}, Regime::Current},   {{9999, 12, 31}, Regime::Current},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tariff::RegimeOn(c.filed), c.regime)
            << c.filed.day << "." << c.filed.month << "." << c.filed.year;
}

// The numbers a calendar library keeps these days as (Python's date.toordinal() + 1721425).
TEST(RegimeDates, JulianDayNumbersAreTheCalendarsOwn) {
    struct Case {
        Day day;
        std::int64_t julian;
    };
    const Case cases[] = {
        {{1, 1, 1}, 1721426},     {{1900, 3, 1}, 2415080}, {{2000, 1, 1}, 2451545}, {{2010, 1, 28}, 2455225},
        {{2010, 1, 29}, 2455226}, {{2024, 9, 8}, 2460562}, {{2024, 9, 9}, 2460563}, {{9999, 12, 31}, 5373484},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tariff::JulianDayOf(c.day), c.julian)
            << c.day.day << "." << c.day.month << "." << c.day.year;
        EXPECT_EQ(tariff::RegimeOnJulianDay(c.julian), tariff::RegimeOn(c.day));
    }
}

TEST(RegimeDates, TheDaysAsTheirTextsGiveThem) {
    EXPECT_EQ(tariff::DayText(tariff::FirstDayOf(Regime::Current)), u"09.09.2024");
    EXPECT_EQ(tariff::DayText(tariff::FirstDayOf(Regime::Previous)), u"29.01.2010");
    EXPECT_EQ(tariff::DayText(tariff::EarliestFirstDay()), u"29.01.2010");
    EXPECT_EQ(tariff::EndOf(Regime::Previous), tariff::FirstDayOf(Regime::Current));
    EXPECT_EQ(tariff::EndOf(Regime::Current), std::nullopt);
    EXPECT_EQ(tariff::DayText({987, 3, 1}), u"01.03.0987");
}

// The bases of a case file are kept by these places: two options that share one would share a
// basis.
TEST(OptionCombinations, EveryCombinationHasAPlaceOfItsOwn) {
    std::set<std::size_t> places;
    for (const Regime regime : tariff::kAllRegimes)
        for (const tariff::Court court : tariff::kAllCourts)
            for (const tariff::Instance instance : tariff::kAllInstances)
                for (const tariff::Payer payer : tariff::kAllPayers)
                    for (const int order : {0, 1, 7})
                        for (const int consumer : {0, 1}) {
                            tariff::TDutyParams p;
                            p.CalcType = regime;
                            p.Court = court;
                            p.Instance = instance;
                            p.Payer = payer;
                            p.CourtOrder = static_cast<std::uint8_t>(order);
                            p.ConsumerProtection = static_cast<std::uint8_t>(consumer);
                            const std::optional<std::size_t> place = tariff::OptionCombination(p);
                            ASSERT_TRUE(place);
                            EXPECT_LT(*place, tariff::kOptionCombinations);
                            places.insert(*place);
                        }
    EXPECT_EQ(places.size(), tariff::kOptionCombinations);
    tariff::TDutyParams outside;
    outside.Instance = static_cast<tariff::Instance>(4);
    EXPECT_EQ(tariff::OptionCombination(outside), std::nullopt);
    outside.Instance = static_cast<tariff::Instance>(-1);
    EXPECT_EQ(tariff::OptionCombination(outside), std::nullopt);
    outside = {};
    outside.CalcType = static_cast<Regime>(std::size(tariff::kAllRegimes));
    EXPECT_EQ(tariff::OptionCombination(outside), std::nullopt);
}

} // namespace
