#include "tariff/extended.h"

#include <cmath>

#include "tariff/arith_error.h"

namespace tariff {

namespace {

// Both ends of Money are powers of two, so they are exact in the extended real.
constexpr long double kMoneyLowest = -0x1p63L;
constexpr long double kMoneyBeyondHighest = 0x1p63L;

} // namespace

Money StoreMoney(long double x) {
    if (!std::isfinite(x)) throw ArithError("Invalid floating point operation");
    // The default rounding mode is to nearest, ties to even; nothing in the program changes it.
    const long double r = std::nearbyint(x);
    if (r < kMoneyLowest || r >= kMoneyBeyondHighest) throw ArithError("Floating point overflow");
    return static_cast<Money>(r);
}

long double Divide(long double a, long double b) {
    if (b == 0.0L) throw ArithError("Floating point division by zero");
    const long double q = a / b;
    if (std::isnan(q)) throw ArithError("Invalid floating point operation");
    if (std::isinf(q)) throw ArithError("Floating point overflow");
    return q;
}

} // namespace tariff
