#pragma once
// What the mass list remembers between two recalculations, so that a keystroke
// prices only the lines it touched and an unchanged list under unchanged options
// costs nothing. A line's duty depends on nothing but its text and the options, so a
// remembered duty is reused only while both are the same.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tariff/duty_params.h"

class TLineView;
class TMemo;

class MassPricing {
public:
    // Brings `results` up to date with `input`, exactly as pricing every line afresh
    // under `options` would. With `claimAboveLimitAsClaim`, a court-order line whose
    // claim exceeds tariff::kCourtOrderClaimLimit is priced as an ordinary claim. A
    // line that holds no amount (empty, unreadable, beyond Money) gets an empty
    // result line: it is no claim, and a duty beside it would be counted as one.
    void Run(TMemo& input, TLineView& results, const tariff::TDutyParams& options,
             bool claimAboveLimitAsClaim);

    // How many lines the last Run priced as court orders though their claim exceeds
    // tariff::kCourtOrderClaimLimit: no court issues such an order.
    std::size_t OrdersAboveLimit() const { return ordersAboveLimit_; }

private:
    // Everything a line's duty depends on besides its claim.
    struct Options {
        tariff::Court court = tariff::Court::General;
        tariff::Instance instance = tariff::Instance::First;
        tariff::Payer payer = tariff::Payer::LegalEntity;
        std::uint8_t courtOrder = 0;
        std::uint8_t consumerProtection = 0;
        tariff::Regime calcType = tariff::Regime::Current;
        bool claimAboveLimitAsClaim = false;
        bool operator==(const Options&) const = default;
    };

    void Resynchronise(TMemo& input, TLineView& results);
    void FollowEdits(TMemo& input, TLineView& results);

    bool synchronised_ = false;
    bool optionsKnown_ = false; // options_ priced the lines marked in priced_
    Options options_;
    std::uint64_t resultsGeneration_ = 0;
    // One entry per text line of the input list, its final empty line included.
    // Nothing for a line that holds no amount.
    std::vector<std::optional<tariff::Money>> claims_;
    std::vector<std::uint8_t> priced_; // the result line holds this line's duty
    std::vector<std::uint8_t> unread_; // the claim is not read from the line's text yet
    std::size_t ordersAboveLimit_ = 0;
};
