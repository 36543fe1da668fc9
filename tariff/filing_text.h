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

// Whether the record prices a court order for a sum above the limit no court issues one for: the
// duty is the order's, but the order is not to be had.
bool CourtOrderAboveLimit(const TDutyParams& params);

// What the window says beside such a duty: that no order can be issued, on what rule, and what the
// same claim costs as a claim, amounts written as in the filing text. Empty where
// CourtOrderAboveLimit is false.
std::u16string CourtOrderLimitNote(const TDutyParams& params);

} // namespace tariff
