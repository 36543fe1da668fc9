#pragma once
// Arithmetic shared by the two tariff regimes. Internal to the engine.

#include <cstddef>
#include <cstdint>

#include "tariff/duty_params.h"
#include "tariff/extended.h"
#include "tariff/money.h"

namespace tariff::detail {

// B + r * (c - L): the difference is exact, the product and the sum are each rounded to the
// extended real, and the result is stored as Money. L and B are counts.
inline Money BracketDuty(Money claim, Money lower, Money base, long double rate) {
    long double t = static_cast<long double>(claim - lower);
    t = t * rate;
    t = t + static_cast<long double>(base);
    return StoreMoney(t);
}

// Half of a count, the even neighbour taken when it falls between two counts.
inline Money HalveToEven(Money d) {
    return StoreMoney(static_cast<long double>(d) / 2.0L);
}

// Half of a count in rubles, for a floor that the law sets in rubles: the halving is exact, the
// division by 10000 is rounded.
inline long double HalfInRubles(Money d) {
    return static_cast<long double>(d) / 2.0L / 10000.0L;
}

// A sum in rubles stored back as a count.
inline Money RublesToMoney(long double rubles) {
    return StoreMoney(rubles * 10000.0L);
}

// The index of a court in the tables; false for a value outside the set.
inline bool CourtIndex(Court court, std::size_t& index) {
    const auto c = static_cast<std::int32_t>(court);
    if (c < 0 || c > 1) return false;
    index = static_cast<std::size_t>(c);
    return true;
}

} // namespace tariff::detail
