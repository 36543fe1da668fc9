#pragma once
// The inputs of one duty calculation and the engine's entry points.

#include <cstdint>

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
