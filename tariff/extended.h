#pragma once
// Extended-real helpers shared by the scales and the window's own arithmetic.

#include "tariff/money.h"

namespace tariff {

// Stores an extended real as Money: nearest count, ties to even, range-checked.
// Throws ArithError for NaN, infinities and values outside Money.
Money StoreMoney(long double x);

// Checked extended division: throws ArithError on a zero divisor or an invalid or
// overflowing result.
long double Divide(long double a, long double b);

} // namespace tariff
