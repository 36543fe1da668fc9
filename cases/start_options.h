#pragma once
// The options a table is priced with where its user gives none: those the window starts with, so
// that a table priced on the console and in a window just opened comes out the same.

#include "tariff/duty_params.h"

namespace cases {

// A court of general jurisdiction, the first instance, an individual as payer, neither a court
// order nor a consumer's claim, the tariffs in force since 09.09.2024.
inline tariff::TDutyParams StartOptions() {
    tariff::TDutyParams options;
    options.Court = tariff::Court::General;
    options.Instance = tariff::Instance::First;
    options.Payer = tariff::Payer::Individual;
    options.CourtOrder = 0;
    options.ConsumerProtection = 0;
    options.Claim = 0;
    options.CalcType = tariff::Regime::Current;
    return options;
}

} // namespace cases
