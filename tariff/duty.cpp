#include "tariff/duty_params.h"
#include "tariff/pricing.h"

namespace tariff {

Money CalcStateDuty(TDutyParams params) {
    switch (params.CalcType) {
    case Regime::Current:
        return CalcDutyCurrent(params);
    case Regime::Previous:
        return CalcDutyPrevious(params);
    }
    return 0; // no such regime
}

Money CalcDutyCurrent(TDutyParams params) {
    return RoundToKopecks(detail::PriceCurrent(params, nullptr));
}

Money CalcDutyPrevious(TDutyParams params) {
    return RoundToKopecks(detail::PricePrevious(params, nullptr));
}

} // namespace tariff
