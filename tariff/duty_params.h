#pragma once
// The inputs of one duty calculation and the engine's entry points.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "tariff/money.h"

namespace tariff {

// The values are those the record has always stored, so a value read back as a number (a test's
// table, the summary text's lookup) means what it meant before the names.
enum class Court : std::int32_t {
    General = 0, // courts of general jurisdiction, magistrates included
    Arbitration = 1,
};

enum class Instance : std::int32_t {
    First = 0,  // the claim itself
    Appeal = 1, // appeal, private complaint, cassation complaint in a general court of cassation
    Cassation = 2, // "Кассационная жалоба"; the previous regime priced it as a supervisory complaint
    SupremeCourt = 3, // cassation or supervisory complaint to the Supreme Court
};

enum class Payer : std::int32_t {
    LegalEntity = 0,
    Individual = 1,
};

// The tariff regime. The record's field keeps its old name, CalcType.
enum class Regime : std::int32_t {
    Current = 0,  // in force since 09.09.2024
    Previous = 1, // in force from 01.01.2005 to 08.09.2024
};

// Field order and widths are fixed: 32-bit choices, 8-bit flags.
struct TDutyParams {
    tariff::Court Court = tariff::Court::General;
    tariff::Instance Instance = tariff::Instance::First;
    tariff::Payer Payer = tariff::Payer::LegalEntity;
    std::uint8_t CourtOrder = 0;         // nonzero: an application for a court order
    std::uint8_t ConsumerProtection = 0; // nonzero: a consumer-protection claim
    Money Claim = 0;
    Regime CalcType = Regime::Current;
};

static_assert(sizeof(Court) == 4 && sizeof(Instance) == 4 && sizeof(Payer) == 4 && sizeof(Regime) == 4);

// Every value of each choice, in the order of their numbers: what counts or walks the choices
// (the combinations of options, the words of a table of cases) takes them from here, so a value
// added to an enum is added here and nowhere else.
inline constexpr Court kAllCourts[] = {Court::General, Court::Arbitration};
inline constexpr Instance kAllInstances[] = {Instance::First, Instance::Appeal, Instance::Cassation,
                                             Instance::SupremeCourt};
inline constexpr Payer kAllPayers[] = {Payer::LegalEntity, Payer::Individual};
inline constexpr Regime kAllRegimes[] = {Regime::Current, Regime::Previous};

namespace detail {
// Whether each value's number is its place in its table.
template <typename T, std::size_t N> constexpr bool NumberedInOrder(const T (&values)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(values[i]) != i) return false;
    return true;
}
} // namespace detail
static_assert(detail::NumberedInOrder(kAllCourts) && detail::NumberedInOrder(kAllInstances) &&
              detail::NumberedInOrder(kAllPayers) && detail::NumberedInOrder(kAllRegimes));

namespace detail {
// The number of values of each option, in the order OptionCombination reads them: regime, court,
// instance, payer, court order, consumer protection.
inline constexpr std::size_t kOptionBases[] = {
    std::size(kAllRegimes), std::size(kAllCourts), std::size(kAllInstances), std::size(kAllPayers), 2, 2,
};
} // namespace detail

// The ways a duty can be priced but for its claim: every regime, court, instance and payer, with
// and without a court order, with and without consumer protection.
inline constexpr std::size_t kOptionCombinations = [] {
    std::size_t n = 1;
    for (const std::size_t base : detail::kOptionBases) n *= base;
    return n;
}();

// The place of the record's options among those combinations, below kOptionCombinations; nothing
// for a choice outside its set. The claim does not count.
constexpr std::optional<std::size_t> OptionCombination(const TDutyParams& params) {
    // One digit per option, each in the base of its count of values.
    const std::size_t digits[] = {
        static_cast<std::uint32_t>(params.CalcType),
        static_cast<std::uint32_t>(params.Court),
        static_cast<std::uint32_t>(params.Instance),
        static_cast<std::uint32_t>(params.Payer),
        params.CourtOrder != 0 ? 1U : 0U,
        params.ConsumerProtection != 0 ? 1U : 0U,
    };
    std::size_t place = 0;
    for (std::size_t i = 0; i < std::size(digits); ++i) {
        if (digits[i] >= detail::kOptionBases[i]) return std::nullopt;
        place = place * detail::kOptionBases[i] + digits[i];
    }
    return place;
}

// A court order is issued only for a sum of at most 500 000 rubles (ГПК РФ ч. 1 ст. 121,
// АПК РФ п. 1 ст. 229.2). Above it the mass list's option prices a court-order line as an
// ordinary claim, and the filing text says the order is not to be had.
inline constexpr Money kCourtOrderClaimLimit = 5000000000;

// The duty in whole kopecks under the regime the record names.
Money CalcStateDuty(TDutyParams params);

// The same duty before its rounding to kopecks, as ExplainDuty's beforeRounding, without recording
// the steps: the amount the whole rubles to pay are rounded from.
Money CalcStateDutyBeforeRounding(TDutyParams params);

// The regime in force since 09.09.2024.
Money CalcDutyCurrent(TDutyParams params);

// The regime in force from 01.01.2005 to 08.09.2024.
Money CalcDutyPrevious(TDutyParams params);

} // namespace tariff
