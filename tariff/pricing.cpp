// Tax Code art. 333.19 and 333.21, in force since 09.09.2024 and before it, and the consumer rule
// of art. 333.36: the steps of both regimes, each written once.

#include "tariff/pricing.h"

#include <cstddef>
#include <cstdint>

#include "tariff/scale_math.h"
#include "tariff/scale_tables.h"

namespace tariff::detail {

namespace {

// Where the steps go. The explanation's copy of the pricing records them; the copy the scale
// functions run records nothing, and every recording in it falls away when it is compiled.
template <bool Records> struct Steps {
    DutyExplanation* record = nullptr;
    constexpr explicit operator bool() const { return Records; }
    DutyExplanation* operator->() const { return record; }
};
using Recorded = Steps<true>;
using Unrecorded = Steps<false>;

// Above its threshold the consumer rule deducts the duty on a claim of 1 000 000 rubles, in both
// regimes; up to 1 000 000 the law exempts the claim.
constexpr Money kConsumerReckonedAt = 10000000000;

// The formula of the bracket that holds the claim: base + rate x (claim - lower).
template <typename Bracket, typename Record>
Money PriceBracket(const Bracket* brackets, std::size_t size, std::size_t i, Money claim, Record steps) {
    const Bracket& b = brackets[i];
    const Money raw = BracketDuty(claim, b.lower, b.base, b.rate.value);
    if (steps) {
        steps->priced = true;
        BracketStep& s = steps->bracket.emplace();
        s.number = static_cast<int>(i) + 1;
        if (b.rate.perTenThousand != 0) {
            s.lower = b.lower;
            s.rate = b.rate;
            s.excess = claim - b.lower;
        }
        if (i + 1 < size) s.upper = brackets[i + 1].lower;
        s.base = b.base;
        s.raw = raw;
    }
    return raw;
}

// A bound of the law replacing the amount: where the amount lies beyond it, the bound is taken.
template <typename Record>
Money Bound(Money limit, Money d, bool beyond, std::optional<LimitStep> DutyExplanation::*step,
            Record steps) {
    if (!beyond) return d;
    if (steps) {
        LimitStep& s = (steps.record->*step).emplace();
        s.limit = limit;
        s.before = d;
        s.after = limit;
    }
    return limit;
}

// The consumer rule as each regime's table tests it: nothing up to `exemptUpTo`, above it the duty
// less `deduction`. The previous table lets a claim up to one ruble above 1 000 000 pay nothing,
// where the law deducts the duty on 1 000 000; the record keeps both.
template <typename Record>
Money ConsumerRule(Money claim, Money d, Money exemptUpTo, Money deduction, Record steps) {
    const Money after = claim > exemptUpTo ? d - deduction : 0;
    if (steps) {
        ConsumerStep& s = steps->consumer.emplace();
        s.exempt = claim <= kConsumerReckonedAt;
        s.exemptUpTo = exemptUpTo;
        s.reckonedAt = kConsumerReckonedAt;
        s.deduction = s.exempt ? 0 : deduction;
        s.before = d;
        s.reduced = s.exempt ? 0 : d - deduction;
        s.after = after;
    }
    return after;
}

// An application for a court order: half the duty, the even neighbour taken for a half count.
template <typename Record> Money HalfForCourtOrder(Money d, Record steps) {
    const Money half = HalveToEven(d);
    if (steps) {
        CourtOrderStep& o = steps->courtOrder.emplace();
        o.before = d;
        o.half = half;
    }
    return half;
}

// The fixed fees of the higher instances by court and payer; a value outside either set is not
// priced and costs 0.
template <std::size_t Instances, typename Record>
Money FixedFee(const Money (&fees)[2][2][Instances], const TDutyParams& params, Record steps) {
    const auto c = static_cast<std::int32_t>(params.Court);
    const auto i = static_cast<std::int32_t>(params.Instance);
    const auto p = static_cast<std::int32_t>(params.Payer);
    if (c < 0 || c > 1 || p < 0 || p > 1 || i < 1 || i > static_cast<std::int32_t>(Instances)) return 0;
    const Money fee = fees[c][p][i - 1];
    if (steps) {
        steps->priced = true;
        steps->fixedFee.emplace().fee = fee;
    }
    return fee;
}

template <typename Record> Money PriceCurrentWith(const TDutyParams& params, Record steps) {
    std::size_t court = 0;
    if (params.Instance != Instance::First || !CourtIndex(params.Court, court))
        return FixedFee(kCurrentFixedFees, params, steps);
    const CurrentScale& scale = kCurrentScales[court];
    const std::size_t i = SelectCurrentBracket(scale, params.Claim);
    Money d = PriceBracket(scale.brackets, scale.size, i, params.Claim, steps);
    d = Bound(scale.cap, d, d > scale.cap, &DutyExplanation::cap, steps);
    if (params.Court == Court::General) {
        if (params.ConsumerProtection != 0)
            d = ConsumerRule(params.Claim, d, kCurrentConsumerThreshold, kCurrentConsumerDeduction, steps);
        if (params.CourtOrder != 0) d = HalfForCourtOrder(d, steps);
    } else if (params.CourtOrder != 0) {
        // Half, but not less than 8 000 rubles. The floor is a sum in rubles, so the half goes
        // through rubles and back.
        const long double h = HalfInRubles(d);
        const Money half = RublesToMoney(h);
        if (steps) {
            CourtOrderStep& o = steps->courtOrder.emplace();
            o.before = d;
            o.half = half;
            o.floor = kCurrentOrderFloor;
        }
        d = Bound(kCurrentOrderFloor, half, h < kCurrentOrderFloorRubles, &DutyExplanation::courtOrderFloor,
                  steps);
    }
    return d;
}

template <typename Record> Money PricePreviousWith(const TDutyParams& params, Record steps) {
    std::size_t court = 0;
    if (params.Instance != Instance::First || !CourtIndex(params.Court, court))
        return FixedFee(kPreviousFixedFees, params, steps);
    const PreviousScale& scale = kPreviousScales[court];
    const std::size_t i = SelectPreviousBracket(scale, params.Claim);
    const PreviousBracket& b = scale.brackets[i];
    Money d = PriceBracket(scale.brackets, scale.size, i, params.Claim, steps);
    d = Bound(b.minimum, d, d < b.minimum, &DutyExplanation::minimum, steps);
    d = Bound(b.cap, d, d > b.cap, &DutyExplanation::cap, steps);
    // As in the current scale, the consumer-protection flag plays no part in arbitration.
    if (params.Court == Court::General && params.ConsumerProtection != 0)
        d = ConsumerRule(params.Claim, d, kPreviousConsumerThreshold, kPreviousConsumerDeduction, steps);
    if (params.CourtOrder != 0) d = HalfForCourtOrder(d, steps);
    return d;
}

} // namespace

Money PriceCurrent(const TDutyParams& params, DutyExplanation* steps) {
    return steps != nullptr ? PriceCurrentWith(params, Recorded{steps})
                            : PriceCurrentWith(params, Unrecorded{});
}

Money PricePrevious(const TDutyParams& params, DutyExplanation* steps) {
    return steps != nullptr ? PricePreviousWith(params, Recorded{steps})
                            : PricePreviousWith(params, Unrecorded{});
}

} // namespace tariff::detail

namespace tariff {

Money CalcStateDuty(TDutyParams params) {
    switch (params.CalcType) {
    // The pricing directly, not through the scale functions: passing on a copy of the record
    // showed in the cost of a mass-list line.
    case Regime::Current:
        return RoundToKopecks(detail::PriceCurrentWith(params, detail::Unrecorded{}));
    case Regime::Previous:
        return RoundToKopecks(detail::PricePreviousWith(params, detail::Unrecorded{}));
    }
    return 0; // no such regime
}

Money CalcStateDutyBeforeRounding(TDutyParams params) {
    switch (params.CalcType) {
    case Regime::Current:
        return detail::PriceCurrentWith(params, detail::Unrecorded{});
    case Regime::Previous:
        return detail::PricePreviousWith(params, detail::Unrecorded{});
    }
    return 0; // no such regime
}

Money CalcDutyCurrent(TDutyParams params) {
    return RoundToKopecks(detail::PriceCurrentWith(params, detail::Unrecorded{}));
}

Money CalcDutyPrevious(TDutyParams params) {
    return RoundToKopecks(detail::PricePreviousWith(params, detail::Unrecorded{}));
}

} // namespace tariff
