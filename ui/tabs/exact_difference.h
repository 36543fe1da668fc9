#pragma once

#include <limits>
#include <optional>

#include "tariff/money.h"

// 128-bit integers hold any sum or difference of a few amounts exactly.
__extension__ using WideMoney = __int128;

// a − b exactly, or nothing when the difference lies outside Money (only pasted
// extremes get there).
inline std::optional<tariff::Money> ExactDifference(tariff::Money a, tariff::Money b) {
    const WideMoney d = static_cast<WideMoney>(a) - static_cast<WideMoney>(b);
    if (d < std::numeric_limits<tariff::Money>::min() || d > std::numeric_limits<tariff::Money>::max())
        return std::nullopt;
    return static_cast<tariff::Money>(d);
}
