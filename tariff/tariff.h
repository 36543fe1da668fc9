#pragma once
// Everything a caller of the tariff engine needs.

#include "tariff/arith_error.h"
#include "tariff/calc_info.h"
#include "tariff/duty_explanation.h"
#include "tariff/duty_params.h"
#include "tariff/duty_rate.h"
#include "tariff/extended.h"
#include "tariff/filing_text.h"
#include "tariff/money.h"
#include "tariff/option_names.h"
#include "tariff/regime_dates.h"
#include "tariff/written_amount.h"
