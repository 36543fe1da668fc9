#pragma once

#include <string>
#include <string_view>

#include "tariff/duty_params.h"

namespace tariff {

// The multi-line summary of a calculation; dutyText is the active page's duty field.
std::u16string CalcInfoText(const TDutyParams& params, std::u16string_view dutyText);

} // namespace tariff
