// The duty taken apart into its steps, each with its legal basis.

#include "tariff/duty_explanation.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tariff/arith_error.h"
#include "tariff/pricing.h"

namespace tariff {

namespace {

// ---------------------------------------------------------------------------------------------
// Legal basis. An item is cited only where its number was checked against the Code's text; where
// only the article was, the article alone is cited.

constexpr std::u16string_view kCurrentWording = u" (в ред. Федерального закона от 08.08.2024 № 259-ФЗ)";
constexpr std::u16string_view kPreviousWording = u" (в ред., действовавшей до 09.09.2024)";

struct Citations {
    std::u16string_view scale;
    std::u16string_view courtOrder;
    std::u16string_view fixedFee[3]; // [instance - 1]; empty where no fee is charged
};

// [regime][court]
constexpr Citations kCitations[2][2] = {
    {
        {u"подп. 1 п. 1 ст. 333.19 НК РФ",
         u"ст. 333.19 НК РФ",
         {u"подп. 19 п. 1 ст. 333.19 НК РФ", u"ст. 333.19 НК РФ", u"ст. 333.19 НК РФ"}},
        // The items of the article as amended were not confirmed from a source we could
        // rely on; the article alone is cited.
        {u"ст. 333.21 НК РФ",
         u"ст. 333.21 НК РФ",
         {u"ст. 333.21 НК РФ", u"ст. 333.21 НК РФ", u"ст. 333.21 НК РФ"}},
    },
    {
        // Instance 2 of the general courts costs what a supervisory complaint cost; the filing
        // text says so rather than pass it off as the cassation fee.
        {u"подп. 1 п. 1 ст. 333.19 НК РФ",
         u"подп. 2 п. 1 ст. 333.19 НК РФ",
         {u"ст. 333.19 НК РФ", u"ст. 333.19 НК РФ", u""}},
        {u"подп. 1 п. 1 ст. 333.21 НК РФ",
         u"ст. 333.21 НК РФ",
         {u"подп. 12 п. 1 ст. 333.21 НК РФ", u"подп. 12 п. 1 ст. 333.21 НК РФ", u""}},
    },
};

// The consumer rule is cited in today's wording without naming the amending law, which was not
// checked for this article; the previous regime names its wording by date, as the others do.
constexpr std::u16string_view kConsumerCitation = u"подп. 4 п. 2 и п. 3 ст. 333.36 НК РФ";
constexpr std::u16string_view kWholeRublesCitation = u"п. 6 ст. 52 НК РФ";

std::u16string Cite(Regime regime, std::u16string_view article) {
    std::u16string out(article);
    out += regime == Regime::Current ? kCurrentWording : kPreviousWording;
    return out;
}

// The legal basis of every step the pricing took. The bounds of a scale are cited with the scale,
// the court-order floor with the court-order rule.
void Cite(DutyExplanation& e) {
    const bool current = e.regime == Regime::Current;
    const Citations& cite = kCitations[current ? 0 : 1][e.court == Court::Arbitration ? 1 : 0];
    if (e.bracket) e.bracket->basis = Cite(e.regime, cite.scale);
    for (std::optional<LimitStep>* bound : {&e.minimum, &e.cap})
        if (*bound) (*bound)->basis = e.bracket->basis;
    if (e.consumer)
        e.consumer->basis = current ? std::u16string(kConsumerCitation) : Cite(e.regime, kConsumerCitation);
    if (e.courtOrder) e.courtOrder->basis = Cite(e.regime, cite.courtOrder);
    if (e.courtOrderFloor) e.courtOrderFloor->basis = e.courtOrder->basis;
    if (e.fixedFee) {
        const std::u16string_view article = cite.fixedFee[static_cast<std::size_t>(e.instance) - 1];
        e.fixedFee->charged = !article.empty();
        if (e.fixedFee->charged) e.fixedFee->basis = Cite(e.regime, article);
    }
}

} // namespace

DutyExplanation ExplainDuty(const TDutyParams& params) {
    DutyExplanation e;
    e.regime = params.CalcType;
    e.court = params.Court;
    e.instance = params.Instance;
    e.payer = params.Payer;
    e.claim = params.Claim;
    e.toPayBasis = std::u16string(kWholeRublesCitation);

    Money d = 0;
    if (params.CalcType == Regime::Current) d = detail::PriceCurrent(params, &e);
    if (params.CalcType == Regime::Previous) d = detail::PricePrevious(params, &e);
    if (e.priced) Cite(e);
    e.beforeRounding = d;
    e.duty = RoundToKopecks(d);
    e.toPay = WholeRublesToPay(d);
    return e;
}

Money WholeRublesToPay(Money amount) {
    const bool negative = amount < 0;
    // Unsigned magnitude, so the lowest Money value has one too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    const auto perRuble = static_cast<std::uint64_t>(kCountsPerRuble);
    std::uint64_t rubles = magnitude / perRuble;
    if (magnitude % perRuble >= perRuble / 2) ++rubles; // 50 kopecks and more: a whole ruble
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (rubles > limit / perRuble) throw ArithError("Integer overflow");
    const std::uint64_t counts = rubles * perRuble;
    return static_cast<Money>(negative ? 0 - counts : counts);
}

} // namespace tariff
