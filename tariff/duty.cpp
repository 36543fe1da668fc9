#include "tariff/duty_params.h"

namespace tariff {

Money CalcStateDuty(TDutyParams params) {
    switch (params.CalcType) {
    case 0:
        return CalcDutyCurrent(params);
    case 1:
        return CalcDutyPrevious(params);
    default:
        return 0; // no such regime
    }
}

} // namespace tariff
