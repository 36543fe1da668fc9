#include "ui/tabs/mass_pricing.h"

#include <algorithm>

#include "tariff/filing_text.h"

#include "ui/entry/money_text.h"
#include "ui/entry/t_line_view.h"
#include "ui/entry/t_memo.h"

namespace {

std::vector<std::optional<tariff::Money>> ParseClaims(const QStringList& texts) {
    std::vector<std::optional<tariff::Money>> claims;
    claims.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) claims.push_back(QReadMoney(text));
    return claims;
}

} // namespace

void MassPricing::Resynchronise(TMemo& input, TLineView& results) {
    claims_ = ParseClaims(input.TextLines(0, input.TextLineCount()));
    priced_.assign(claims_.size(), 0);
    unread_.assign(claims_.size(), 0);
    results.ViewReset(static_cast<qsizetype>(claims_.size()));
    synchronised_ = true;
}

void MassPricing::FollowEdits(TMemo& input, TLineView& results) {
    bool complete = false;
    const std::vector<TMemo::Splice> splices = input.TakeSplices(&complete);
    if (!synchronised_ || !complete || results.ViewGeneration() != resultsGeneration_) {
        Resynchronise(input, results);
        return;
    }
    for (const TMemo::Splice& splice : splices) {
        const auto first = static_cast<std::ptrdiff_t>(splice.first);
        claims_.erase(claims_.begin() + first, claims_.begin() + first + splice.removed);
        claims_.insert(claims_.begin() + first, static_cast<std::size_t>(splice.inserted), std::nullopt);
        priced_.erase(priced_.begin() + first, priced_.begin() + first + splice.removed);
        priced_.insert(priced_.begin() + first, static_cast<std::size_t>(splice.inserted), 0);
        unread_.erase(unread_.begin() + first, unread_.begin() + first + splice.removed);
        unread_.insert(unread_.begin() + first, static_cast<std::size_t>(splice.inserted), 1);
        results.ViewSplice(splice.first, splice.removed, splice.inserted);
    }
    if (claims_.size() != static_cast<std::size_t>(input.TextLineCount())) {
        Resynchronise(input, results);
        return;
    }
    // The new lines are read once, in the state the edits left them.
    for (std::size_t i = 0; i < unread_.size(); ++i) {
        if (!unread_[i]) continue;
        std::size_t end = i;
        while (end < unread_.size() && unread_[end]) ++end;
        const QStringList texts = input.TextLines(static_cast<qsizetype>(i), static_cast<qsizetype>(end - i));
        for (std::size_t k = 0; k < end - i; ++k) {
            claims_[i + k] = QReadMoney(texts[static_cast<qsizetype>(k)]);
            unread_[i + k] = 0;
        }
        i = end;
    }
}

void MassPricing::Run(TMemo& input, TLineView& results, const tariff::TDutyParams& options,
                      bool claimAboveLimitAsClaim) {
    FollowEdits(input, results);

    const Options now{options.Court,         options.Instance,           options.Payer,
                      options.CourtOrder,    options.ConsumerProtection, options.CalcType,
                      claimAboveLimitAsClaim};
    if (!optionsKnown_ || !(now == options_)) std::fill(priced_.begin(), priced_.end(), 0);
    options_ = now;
    optionsKnown_ = true;

    const qsizetype lines = input.LineCount();
    for (qsizetype i = 0; i < lines; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (priced_[index]) continue;
        const std::optional<tariff::Money> claim = claims_[index];
        if (!claim) {
            results.ViewSet(i, QString());
            priced_[index] = 1;
            continue;
        }
        tariff::TDutyParams line = options;
        line.Claim = *claim;
        if (claimAboveLimitAsClaim && line.Claim > tariff::kCourtOrderClaimLimit) line.CourtOrder = 0;
        results.ViewSet(i, MoneyToQStr(tariff::CalcStateDuty(line)));
        priced_[index] = 1;
    }
    results.ViewShow(lines);
    resultsGeneration_ = results.ViewGeneration();

    // Whether a court order is priced at all depends on the options alone (the instance,
    // the court), not on the claim: one claim above the limit asks the engine for all.
    ordersAboveLimit_ = 0;
    if (!claimAboveLimitAsClaim && options.CourtOrder != 0) {
        tariff::TDutyParams probe = options;
        probe.Claim = tariff::kCourtOrderClaimLimit + 1;
        if (tariff::CourtOrderAboveLimit(probe))
            for (qsizetype i = 0; i < lines; ++i) {
                const std::optional<tariff::Money>& claim = claims_[static_cast<std::size_t>(i)];
                if (claim && *claim > tariff::kCourtOrderClaimLimit) ++ordersAboveLimit_;
            }
    }
}
