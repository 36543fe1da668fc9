#pragma once
// The one way the engine prices a duty. Internal to the engine.
//
// Each regime has one pricing function. The scale functions run it with no record and round its
// result to kopecks; the explanation runs it with a record, into which it writes every step as it
// takes it. A bracket, a cap, the consumer rule or the court-order rule therefore exists once, and
// the duty and its explanation cannot drift apart.

#include "tariff/duty_explanation.h"
#include "tariff/duty_params.h"
#include "tariff/money.h"

namespace tariff::detail {

// The duty under the regime in force since 09.09.2024, before rounding to kopecks. When `steps` is
// given, its steps are filled in (everything but their legal basis) and `priced` is set where the
// record's values are inside their sets.
Money PriceCurrent(const TDutyParams& params, DutyExplanation* steps);

// The same under the regime in force until 08.09.2024.
Money PricePrevious(const TDutyParams& params, DutyExplanation* steps);

} // namespace tariff::detail
