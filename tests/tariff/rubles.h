#pragma once
// Writes amounts in tests as rubles ("-12.34") instead of raw counts.

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "tariff/money.h"

namespace tariff_test {

// Both ends of the range of an amount.
inline constexpr tariff::Money kLowest = std::numeric_limits<tariff::Money>::min();
inline constexpr tariff::Money kHighest = std::numeric_limits<tariff::Money>::max();

// Parses "[-]digits[.digits]" with at most four fraction digits; independent of the engine.
inline tariff::Money Rub(std::string_view s) {
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (char c : s) {
        if (c == '.') {
            inFraction = true;
        } else if (c < '0' || c > '9' || fractionDigits == 4) {
            throw std::invalid_argument("bad ruble literal");
        } else if (inFraction) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        } else {
            whole = whole * 10 + (c - '0');
        }
    }
    for (; fractionDigits < 4; ++fractionDigits) fraction *= 10;
    // Built on the sign's side so the lowest amount does not overflow on the way.
    return negative ? -(whole * 10000) - fraction : whole * 10000 + fraction;
}

} // namespace tariff_test
