#pragma once

#include <limits>
#include <optional>

#include "tariff/money.h"

// a − b exactly, or nothing when the difference lies outside Money (only pasted
// extremes get there).
inline std::optional<tariff::Money> ExactDifference(tariff::Money a, tariff::Money b) {
    const __int128 d = static_cast<__int128>(a) - static_cast<__int128>(b);
    if (d < std::numeric_limits<tariff::Money>::min() || d > std::numeric_limits<tariff::Money>::max())
        return std::nullopt;
    return static_cast<tariff::Money>(d);
}
