#pragma once
// The names of the options, kept in one table: the window's captions, the regime menu and its
// status panel, and the filing text all read them from here, so an option is never called one
// thing on the screen and another on paper by accident. (The summary of a calculation keeps its
// own wording.)

#include <string_view>

#include "tariff/duty_params.h"

namespace tariff {

// Each lookup gives an empty text for a value outside its set.

// A tariff regime as the menu and the status panel name it: "период действия: с 09.09.2024".
std::u16string_view RegimeName(Regime regime);

struct CourtNames {
    std::u16string_view caption;  // the window's option
    std::u16string_view document; // the court as the filing text names it
    // The application for a court order in that court's own procedural term.
    std::u16string_view courtOrderApplication;
    // The order itself as that court's code names its making, "impossible" agreeing with that
    // noun's gender, and the rule that bounds the order's sum.
    std::u16string_view courtOrderMaking;
    std::u16string_view courtOrderMakingImpossible;
    std::u16string_view courtOrderLimitBasis;
};
const CourtNames& NamesOf(Court court);

struct InstanceNames {
    std::u16string_view caption;  // the window's option
    std::u16string_view document; // the filing text's words: the complaint, or the first instance
};
const InstanceNames& NamesOf(Instance instance);

struct PayerNames {
    std::u16string_view caption;
    std::u16string_view document;
};
const PayerNames& NamesOf(Payer payer);

// The captions of the two special cases.
inline constexpr std::u16string_view kCourtOrderCaption = u"Судебный приказ";
inline constexpr std::u16string_view kConsumerProtectionCaption = u"Защита прав потребителей";

} // namespace tariff
