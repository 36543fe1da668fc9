#pragma once
// The tariff tables of both regimes. Internal to the engine: the one pricing of each regime reads
// them, for the duty and for its explanation alike.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

#include "tariff/duty_rate.h"
#include "tariff/money.h"

namespace tariff::detail {

inline constexpr Money kNoBound = std::numeric_limits<Money>::max();
inline constexpr Money kNoMinimum = std::numeric_limits<Money>::min();

// ---------------------------------------------------------------------------------------------
// In force since 09.09.2024. A bracket runs from just above its lower bound up to and including
// its upper bound.

struct CurrentBracket {
    Money upper;   // inclusive, counts; kNoBound for the last
    Money lower;   // counts
    Money base;    // counts
    DutyRate rate; // perTenThousand 0: the base alone
};

inline constexpr CurrentBracket kCurrentGeneral[] = {
    {1000000000, 0, 40000000, {0.0L, 0}},
    {3000000000, 1000000000, 40000000, {0.03L, 300}},
    {5000000000, 3000000000, 100000000, {0.025L, 250}},
    {10000000000, 5000000000, 150000000, {0.02L, 200}},
    {30000000000, 10000000000, 250000000, {0.01L, 100}},
    {80000000000, 30000000000, 450000000, {0.007L, 70}},
    {240000000000, 80000000000, 800000000, {0.0035L, 35}},
    {500000000000, 240000000000, 1360000000, {0.003L, 30}},
    {1000000000000, 500000000000, 2140000000, {0.002L, 20}},
    {kNoBound, 1000000000000, 3140000000, {0.0015L, 15}},
};

inline constexpr CurrentBracket kCurrentArbitration[] = {
    {1000000000, 0, 100000000, {0.0L, 0}},
    {10000000000, 1000000000, 100000000, {0.05L, 500}},
    {100000000000, 10000000000, 550000000, {0.03L, 300}},
    {500000000000, 100000000000, 3250000000, {0.01L, 100}},
    {kNoBound, 500000000000, 7250000000, {0.005L, 50}},
};

struct CurrentScale {
    const CurrentBracket* brackets;
    std::size_t size;
    Money cap;
};

// [court]
inline constexpr CurrentScale kCurrentScales[] = {
    {kCurrentGeneral, std::size(kCurrentGeneral), 9000000000},
    {kCurrentArbitration, std::size(kCurrentArbitration), 100000000000},
};

inline constexpr Money kCurrentConsumerThreshold = 10000000000;
inline constexpr Money kCurrentConsumerDeduction = 250000000;
// The floor is a sum in rubles, so the arbitration half goes through rubles and back.
inline constexpr long double kCurrentOrderFloorRubles = 8000.0L;
inline constexpr Money kCurrentOrderFloor = 80000000;

// [court][payer][instance - 1]
inline constexpr Money kCurrentFixedFees[2][2][3] = {
    {{150000000, 200000000, 250000000}, {30000000, 50000000, 70000000}},
    {{300000000, 500000000, 800000000}, {100000000, 200000000, 300000000}},
};

// The first bracket whose upper bound holds the claim; the last takes every larger claim.
inline std::size_t SelectCurrentBracket(const CurrentScale& scale, Money claim) {
    std::size_t i = 0;
    while (claim > scale.brackets[i].upper) ++i; // the last bracket's bound is the top of Money
    return i;
}

// ---------------------------------------------------------------------------------------------
// The regime the program labels 01.01.2005 to 08.09.2024 (these scales themselves date from
// 29.01.2010). A claim belongs to the first bracket whose selection bound lies above it. The selection bounds
// sit one ruble above the bounds the formulas use, as the old scale was applied.

struct PreviousBracket {
    Money selectBelow; // exclusive, counts; kNoBound for the last
    Money lower;       // counts
    Money base;        // counts
    DutyRate rate;
    Money minimum; // kNoMinimum: none
    Money cap;     // kNoBound: none
};

inline constexpr PreviousBracket kPreviousGeneral[] = {
    {200010000, 0, 0, {0.04L, 400}, 4000000, kNoBound},
    {1000010000, 200000000, 8000000, {0.03L, 300}, kNoMinimum, kNoBound},
    {2000010000, 1000000000, 32000000, {0.02L, 200}, kNoMinimum, kNoBound},
    {10000010000, 2000000000, 52000000, {0.01L, 100}, kNoMinimum, kNoBound},
    {kNoBound, 10000000000, 132000000, {0.005L, 50}, kNoMinimum, 600000000},
};

inline constexpr PreviousBracket kPreviousArbitration[] = {
    {1000010000, 0, 0, {0.04L, 400}, 20000000, kNoBound},
    {2000010000, 1000000000, 40000000, {0.03L, 300}, kNoMinimum, kNoBound},
    {10000010000, 2000000000, 70000000, {0.02L, 200}, kNoMinimum, kNoBound},
    {20000010000, 10000000000, 230000000, {0.01L, 100}, kNoMinimum, kNoBound},
    {kNoBound, 20000000000, 330000000, {0.005L, 50}, kNoMinimum, 2000000000},
};

struct PreviousScale {
    const PreviousBracket* brackets;
    std::size_t size;
};

// [court]
inline constexpr PreviousScale kPreviousScales[] = {
    {kPreviousGeneral, std::size(kPreviousGeneral)},
    {kPreviousArbitration, std::size(kPreviousArbitration)},
};

inline constexpr Money kPreviousConsumerThreshold = 10000010000;
inline constexpr Money kPreviousConsumerDeduction = 132000000;

// [court][payer][instance - 1]; the Supreme Court instance carried no fee.
inline constexpr Money kPreviousFixedFees[2][2][3] = {
    {{30000000, 60000000, 0}, {1500000, 3000000, 0}},
    {{30000000, 30000000, 0}, {30000000, 30000000, 0}},
};

inline std::size_t SelectPreviousBracket(const PreviousScale& scale, Money claim) {
    std::size_t i = 0;
    // The last bracket's bound is the top of Money; a claim there still takes it.
    while (claim >= scale.brackets[i].selectBelow && scale.brackets[i].selectBelow != kNoBound) ++i;
    return i;
}

} // namespace tariff::detail
