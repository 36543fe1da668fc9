#pragma once
// The duty taken apart into the steps a lawyer shows the court: the bracket and its formula, every
// special case that changed the amount, the legal basis of each, and the whole rubles to pay.

#include <cstdint>
#include <optional>
#include <string>

#include "tariff/duty_params.h"
#include "tariff/duty_rate.h"
#include "tariff/money.h"

namespace tariff {

// The bracket of the first-instance scale that priced the claim, and its formula
// base + rate x (claim - lower).
struct BracketStep {
    int number = 0;             // 1 for the lowest bracket
    std::optional<Money> lower; // the bound the formula subtracts; none where the bracket is a fixed sum
    // The top of the bracket as the law writes it; none for the last bracket. Under the previous
    // regime a claim up to one ruble above it is still priced by this bracket, as that scale was applied.
    std::optional<Money> upper;
    Money base = 0;               // the fixed sum, or the base the rate is added to
    std::optional<DutyRate> rate; // none for a fixed sum
    Money excess = 0;             // claim - lower; 0 for a fixed sum
    Money raw = 0;                // the formula's result as stored, fractions of a kopeck included
    std::u16string basis;
};

// A bound of the law that replaced the amount: the cap, the previous regime's minimum, the
// arbitration court-order floor.
struct LimitStep {
    Money limit = 0;
    Money before = 0;
    Money after = 0; // equal to limit
    std::u16string basis;
};

// The consumer-protection rule of the general courts: no duty up to 1 000 000 rubles, above it the
// duty less the duty on a claim of 1 000 000 rubles.
struct ConsumerStep {
    bool exempt = false;  // the law exempts the claim: it is 1 000 000 rubles or less
    Money exemptUpTo = 0; // the largest claim that pays nothing, as the regime's table tests it
    Money reckonedAt = 0; // the claim whose duty is deducted: 1 000 000 rubles
    Money deduction = 0;  // the duty on that claim; 0 where exempt
    Money before = 0;
    // before - deduction, as the law reduces the duty; 0 where exempt. The previous table prices a
    // claim up to one ruble above 1 000 000 at 0, where this is a kopeck at most.
    Money reduced = 0;
    Money after = 0; // what the regime's table takes on
    std::u16string basis;
};

// An application for a court order: half the duty of the claim.
struct CourtOrderStep {
    Money before = 0;
    Money half = 0;             // as stored, before any floor
    std::optional<Money> floor; // the arbitration minimum where the law sets one, applied or not
    std::u16string basis;
};

// The fixed fee of a higher instance; 0 under the previous regime for the Supreme Court.
struct FixedFeeStep {
    Money fee = 0;
    bool charged = true; // false where the scale has no fee for this instance at all
    std::u16string basis;
};

struct DutyExplanation {
    Regime regime = Regime::Current;
    tariff::Court court = tariff::Court::General;
    tariff::Instance instance = tariff::Instance::First;
    tariff::Payer payer = tariff::Payer::LegalEntity;
    Money claim = 0;
    bool priced = false; // false for values outside their sets, which the engine prices at 0

    // First instance; each special case is present only where it applied.
    std::optional<BracketStep> bracket;
    std::optional<LimitStep> minimum; // the previous regime's bracket-1 minimum, where it lifted the amount
    std::optional<LimitStep> cap;     // where the cap lowered the amount
    std::optional<ConsumerStep> consumer;
    std::optional<CourtOrderStep> courtOrder;
    std::optional<LimitStep> courtOrderFloor; // where the floor lifted the half

    // Higher instances.
    std::optional<FixedFeeStep> fixedFee;

    Money beforeRounding = 0; // the amount the steps end with, before rounding to kopecks
    Money duty = 0;           // what CalcStateDuty gives for the same record: beforeRounding in kopecks
    // The amount to pay in whole rubles: beforeRounding rounded once, as the Code rounds a computed
    // sum (not the kopeck duty rounded again).
    Money toPay = 0;
    std::u16string toPayBasis;
};

// The steps of the duty for this record. They are taken by the very code CalcStateDuty prices
// with, which records them when asked.
DutyExplanation ExplainDuty(const TDutyParams& params);

// A fee is paid in whole rubles: below 50 kopecks dropped, 50 kopecks and more rounded up to a
// ruble (a negative amount by its magnitude). Throws ArithError where the result leaves Money.
Money WholeRublesToPay(Money amount);

} // namespace tariff
