#pragma once
// The inputs of one duty calculation and the engine's entry points.

#include <cstdint>

#include "tariff/money.h"

namespace tariff {

struct TDutyParams {
    std::int32_t Court = 0;              // 0 general jurisdiction, 1 arbitration
    std::int32_t Instance = 0;           // 0 first, 1 appeal, 2 cassation, 3 Supreme Court
    std::int32_t Payer = 0;              // 0 legal entity, 1 individual
    std::uint8_t CourtOrder = 0;         // nonzero: an application for a court order
    std::uint8_t ConsumerProtection = 0; // nonzero: a consumer-protection claim
    Money Claim = 0;
    std::int32_t CalcType = 0; // 0 scales since 09.09.2024, 1 scales 01.01.2005 – 08.09.2024
};

// The duty in whole kopecks under the regime the record names.
Money CalcStateDuty(TDutyParams params);

// The scales in force since 09.09.2024.
Money CalcDutyCurrent(TDutyParams params);

// The scales in force from 01.01.2005 to 08.09.2024.
Money CalcDutyPrevious(TDutyParams params);

} // namespace tariff
