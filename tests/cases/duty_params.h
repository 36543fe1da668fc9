#pragma once
// One row's options spelled out in a table of expected cases.

#include <cstdint>

#include "tariff/tariff.h"

inline tariff::TDutyParams Params(tariff::Court court, tariff::Instance instance, tariff::Payer payer,
                                  int order, int consumer, tariff::Regime regime, tariff::Money claim) {
    tariff::TDutyParams p;
    p.Court = court;
    p.Instance = instance;
    p.Payer = payer;
    p.CourtOrder = static_cast<std::uint8_t>(order);
    p.ConsumerProtection = static_cast<std::uint8_t>(consumer);
    p.CalcType = regime;
    p.Claim = claim;
    return p;
}
