#pragma once
// The calculation a lawyer puts into a statement of claim, written from the duty's steps.

#include <string>

#include "tariff/duty_params.h"

namespace tariff {

// The calculation for this record, lines joined by u"\n": the claim, the court and the document,
// the formula of the bracket, every special case with its legal basis, and the whole rubles to pay.
// Amounts are written with no-break spaces between digit groups and a decimal comma, whatever the
// separator in force.
std::u16string CalcFilingText(const TDutyParams& params);

} // namespace tariff
