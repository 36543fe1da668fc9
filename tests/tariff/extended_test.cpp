// Storing reals as Money, checked division and rounding to kopecks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rubles.h"
#include "tariff/tariff.h"

namespace {

using tariff::ArithError;
using tariff::Money;
using tariff_test::Rub;

using tariff_test::kHighest;
using tariff_test::kLowest;

TEST(StoreMoney, RoundsToTheNearestCountTiesToEven) {
    const struct {
        long double x;
        Money expected;
    } cases[] = {
        {0.0L, 0},
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {0.49999L, 0},
        {2.5000001L, 3},
        {-7.6L, -8},
        {1e15L, 1000000000000000},
        {0x1p63L - 1, kHighest}, // 2^63 - 1 is exact in 64 bits
        {-0x1p63L, kLowest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        EXPECT_EQ(tariff::StoreMoney(c.x), c.expected);
    }
}

TEST(StoreMoney, RefusesWhatMoneyCannotHold) {
    const long double inf = std::numeric_limits<long double>::infinity();
    for (const long double x : {0x1p63L, 0x1p63L - 0.5L /* tie, rounds up to 2^63 */, -0x1p63L - 1, 1e30L,
                                -1e30L, inf, -inf, std::numeric_limits<long double>::quiet_NaN()}) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_THROW(tariff::StoreMoney(x), ArithError);
    }
    EXPECT_EQ(tariff::StoreMoney(0x1p63L - 0.75L), kHighest);
}

TEST(Divide, DividesOrRaisesTheEngineError) {
    EXPECT_EQ(tariff::Divide(1.0L, 4.0L), 0.25L);
    EXPECT_EQ(tariff::Divide(-3.0L, 2.0L), -1.5L);
    EXPECT_EQ(tariff::Divide(1.0L, 3.0L), 1.0L / 3.0L);
    EXPECT_EQ(tariff::Divide(0.0L, 5.0L), 0.0L);
    const long double big = std::numeric_limits<long double>::max();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_THROW(tariff::Divide(1.0L, 0.0L), ArithError);
    EXPECT_THROW(tariff::Divide(-1.0L, -0.0L), ArithError);
    EXPECT_THROW(tariff::Divide(0.0L, 0.0L), ArithError);
    EXPECT_THROW(tariff::Divide(big, 0.5L), ArithError);
    EXPECT_THROW(tariff::Divide(nan, 1.0L), ArithError);
    EXPECT_THROW(tariff::Divide(1.0L, nan), ArithError);
}

// Half-kopeck amounts go up or down with the binary value of the rubles, not to the even kopeck.
TEST(RoundToKopecks, FollowsTheBinaryValueOfTheRubles) {
    const struct {
        const char* amount;
        const char* kopecks;
    } cases[] = {
        {"0", "0"},
        {"0.0050", "0.00"},
        {"0.0150", "0.02"},
        {"0.0250", "0.02"},
        {"0.1050", "0.10"},
        {"2000.0150", "2000.02"},
        {"4000.0050", "4000.00"},
        {"4000.0150", "4000.02"},
        {"4000.0250", "4000.02"},
        {"10000.0250", "10000.03"},
        {"13200.0050", "13200.00"},
        {"33000.0050", "33000.00"},
        {"900000.0050", "900000.00"},
        {"40000.4999", "40000.50"},
        {"40000.5001", "40000.50"},
        {"0.0049", "0.00"},
        {"0.0051", "0.01"},
        {"-0.0150", "-0.02"},
        {"-10000.0250", "-10000.03"},
        {"922337203685477.5807", "922337203685477.58"},
        {"-922337203685477.5808", "-922337203685477.58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(tariff::RoundToKopecks(Rub(c.amount)), Rub(c.kopecks));
    }
}

} // namespace
