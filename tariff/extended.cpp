#include "tariff/extended.h"

#include <cmath>

#include "tariff/arith_error.h"

namespace tariff {

namespace {

// The reals that round into Money: from -2^63 up to, not including, 2^63 - 1/2 (which is a tie
// that goes to the even 2^63). All three are exact in the extended real.
constexpr long double kMoneyLowest = -0x1p63L;
constexpr long double kRoundsBeyondHighest = 0x1p63L - 0.5L;

} // namespace

Money StoreMoney(long double x) {
    if (!std::isfinite(x)) throw ArithError("Invalid floating point operation");
    if (x < kMoneyLowest || x >= kRoundsBeyondHighest) throw ArithError("Floating point overflow");
    // The rounding mode is the default one, to nearest, ties to even; nothing in the program
    // changes it. llrint rounds in one instruction, where nearbyint saves and restores the
    // whole floating-point environment.
    return static_cast<Money>(std::llrint(x));
}

long double Divide(long double a, long double b) {
    if (b == 0.0L) throw ArithError("Floating point division by zero");
    const long double q = a / b;
    if (std::isnan(q)) throw ArithError("Invalid floating point operation");
    if (std::isinf(q)) throw ArithError("Floating point overflow");
    return q;
}

} // namespace tariff
