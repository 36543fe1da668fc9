// The filing text: the steps of the duty in the words a court reads.

#include "tariff/filing_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tariff/duty_explanation.h"
#include "tariff/money.h"
#include "tariff/option_names.h"

namespace tariff {

namespace {

constexpr char16_t kNoBreakSpace = u'\u00A0';
constexpr std::u16string_view kMinus = u"\u2212";
constexpr std::u16string_view kTimes = u"\u00D7";
constexpr std::u16string_view kRub = u" руб.";

std::uint64_t Magnitude(Money m) {
    return m < 0 ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
}

// Digit groups of three, joined by no-break spaces so a line never breaks inside an amount.
std::u16string Grouped(std::uint64_t v) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v != 0);
    std::u16string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += kNoBreakSpace;
        out += digits[i];
    }
    return out;
}

// An amount in kopecks: two decimals, and the finer digits of a Money wherever it has them.
std::u16string Kopecks(Money m) {
    const std::uint64_t magnitude = Magnitude(m);
    const auto perRuble = static_cast<std::uint64_t>(kCountsPerRuble);
    std::u16string out;
    if (m < 0) out += kMinus;
    out += Grouped(magnitude / perRuble);
    out += u',';
    std::uint64_t fraction = magnitude % perRuble;
    int width = 4;
    while (width > 2 && fraction % 10 == 0) {
        fraction /= 10;
        --width;
    }
    std::u16string digits(static_cast<std::size_t>(width), u'0');
    for (int k = width - 1; k >= 0; --k) {
        digits[static_cast<std::size_t>(k)] = static_cast<char16_t>(u'0' + fraction % 10);
        fraction /= 10;
    }
    return out + digits;
}

// A figure of the law, a whole number of rubles; anything finer is still shown in full.
std::u16string Rubles(Money m) {
    if (m % kCountsPerRuble != 0) return Kopecks(m);
    std::u16string out;
    if (m < 0) out += kMinus;
    return out + Grouped(Magnitude(m) / static_cast<std::uint64_t>(kCountsPerRuble));
}

std::u16string Percent(std::int32_t perTenThousand) {
    // Per ten thousand is per cent with two decimals.
    const auto v = static_cast<std::uint64_t>(perTenThousand < 0 ? -perTenThousand : perTenThousand);
    std::u16string out = Grouped(v / 100);
    std::uint64_t fraction = v % 100;
    if (fraction != 0) {
        out += u',';
        out += static_cast<char16_t>(u'0' + fraction / 10);
        if (fraction % 10 != 0) out += static_cast<char16_t>(u'0' + fraction % 10);
    }
    out += kNoBreakSpace;
    out += u'%';
    return out;
}

std::u16string Amount(std::u16string figure) {
    return figure += kRub;
}

std::u16string Capitalised(std::u16string_view text) {
    std::u16string out(text);
    // The lower-case Cyrillic letters а-я sit 32 code points above their capitals.
    if (!out.empty() && out[0] >= u'а' && out[0] <= u'я') out[0] = static_cast<char16_t>(out[0] - 32);
    return out;
}

std::u16string FormulaLine(const BracketStep& b, Money claim) {
    if (!b.rate)
        return u"Цена иска до " + Amount(Rubles(b.upper.value_or(0))) + u": " + Amount(Kopecks(b.raw));
    std::u16string out;
    if (b.lower.value_or(0) == 0 && b.base == 0) {
        // A share of the whole claim.
        out = Percent(b.rate->perTenThousand) + u" " + std::u16string(kTimes) + u" ";
        out += claim < 0 ? u"(" + Amount(Kopecks(claim)) + u")" : Amount(Kopecks(claim));
    } else {
        out = Amount(Rubles(b.base)) + u" + " + Percent(b.rate->perTenThousand) + u" " +
              std::u16string(kTimes) + u" (" + Amount(Kopecks(claim)) + u" " + std::u16string(kMinus) + u" " +
              Amount(Rubles(b.lower.value_or(0))) + u")";
    }
    return out + u" = " + Amount(Kopecks(b.raw));
}

void FirstInstanceLines(const DutyExplanation& e, std::u16string& out) {
    const auto line = [&out](const std::u16string& text) {
        out += u'\n';
        out += text;
    };
    line(u"Цена иска: " + Amount(Kopecks(e.claim)));
    const CourtNames& court = NamesOf(e.court);
    line(std::u16string(court.document) + u", " + std::u16string(NamesOf(Instance::First).document) + u", " +
         (e.courtOrder ? std::u16string(court.courtOrderApplication) + u"."
                       : std::u16string(u"исковое заявление имущественного характера.")));
    const BracketStep& b = *e.bracket;
    line(u"Госпошлина по " + b.basis + u":");
    line(FormulaLine(b, e.claim));
    if (e.minimum)
        line(u"С учетом минимального размера " + Amount(Rubles(e.minimum->limit)) + u": " +
             Amount(Kopecks(e.minimum->after)));
    if (e.cap)
        line(u"С учетом предельного размера " + Amount(Rubles(e.cap->limit)) + u": " +
             Amount(Kopecks(e.cap->after)));
    if (e.consumer) {
        const ConsumerStep& c = *e.consumer;
        if (c.exempt) {
            line(u"Иск о защите прав потребителей: освобождение от уплаты по " + c.basis + u": " +
                 Amount(Kopecks(c.after)));
        } else {
            std::u16string text = u"Иск о защите прав потребителей: госпошлина уменьшается по " + c.basis +
                                  u" на госпошлину при цене иска " + Amount(Rubles(c.reckonedAt)) + u": " +
                                  Amount(Kopecks(c.before)) + u" " + std::u16string(kMinus) + u" " +
                                  Amount(Rubles(c.deduction)) + u" = " + Amount(Kopecks(c.reduced));
            // The previous table prices a claim up to one ruble above 1 000 000 at nothing, where
            // the reduction leaves a kopeck at most; the text shows both.
            if (c.after != c.reduced)
                text += u"; по прежним размерам при цене иска до " + Amount(Rubles(c.exemptUpTo)) +
                        u" включительно: " + Amount(Kopecks(c.after));
            line(text);
        }
    }
    if (e.courtOrder) {
        const CourtOrderStep& o = *e.courtOrder;
        std::u16string text = Capitalised(court.courtOrderApplication) + u" — " + Percent(5000);
        if (o.floor) text += u", но не менее " + Amount(Rubles(*o.floor)) + u",";
        text += u" по " + o.basis + u": " + Amount(Kopecks(o.before)) + u" " + std::u16string(kTimes) + u" " +
                Percent(5000) + u" = " + Amount(Kopecks(o.half));
        line(text);
    }
    if (e.courtOrderFloor)
        line(u"С учетом минимального размера " + Amount(Rubles(e.courtOrderFloor->limit)) + u": " +
             Amount(Kopecks(e.courtOrderFloor->after)));
}

void HigherInstanceLines(const DutyExplanation& e, std::u16string& out) {
    const auto line = [&out](const std::u16string& text) {
        out += u'\n';
        out += text;
    };
    line(std::u16string(NamesOf(e.court).document) + u", " + std::u16string(NamesOf(e.instance).document) +
         u", плательщик — " + std::u16string(NamesOf(e.payer).document) + u".");
    const FixedFeeStep& f = *e.fixedFee;
    if (!f.charged)
        line(u"По прежним размерам госпошлина за эту жалобу не начисляется: " + Amount(Rubles(f.fee)));
    else if (e.regime == Regime::Previous && e.court == Court::General && e.instance == Instance::Cassation)
        line(u"Госпошлина в размере, установленном для надзорной жалобы, по " + f.basis + u": " +
             Amount(Rubles(f.fee)));
    else
        line(u"Госпошлина по " + f.basis + u": " + Amount(Rubles(f.fee)));
}

// The court order asked for a sum no court may issue one for: the text says so and what the
// claim it must become costs. The window's duty field still shows the order's figure, which is
// what the user asked for.
bool AboveLimit(const TDutyParams& params, const DutyExplanation& e) {
    return e.courtOrder && params.Claim > kCourtOrderClaimLimit;
}

DutyExplanation AsClaim(TDutyParams params) {
    params.CourtOrder = 0;
    return ExplainDuty(params);
}

void CourtOrderLimitLines(const TDutyParams& params, const DutyExplanation& e, std::u16string& out) {
    if (!AboveLimit(params, e)) return;
    const CourtNames& court = NamesOf(e.court);
    const DutyExplanation claim = AsClaim(params);
    out += u'\n';
    out += Capitalised(court.courtOrderMaking);
    out += u" при этой сумме ";
    out += court.courtOrderMakingImpossible;
    out += u": сумма требования превышает " + Amount(Rubles(kCourtOrderClaimLimit)) + u" (" +
           std::u16string(court.courtOrderLimitBasis) + u").";
    out += u"\nГоспошлина за исковое заявление при той же цене иска: " + Amount(Kopecks(claim.duty)) +
           u", к уплате в полных рублях: " + Amount(Rubles(claim.toPay));
}

// What comes back of the duty paid on a claim when the case ends without a decision on its
// merits, by the stage it ends at (подп. 3 п. 1 ст. 333.40 НК РФ). The shares are of the whole
// rubles paid, so each is exact in kopecks.
void RefundLines(const DutyExplanation& e, std::u16string& out) {
    if (!e.bracket || e.courtOrder || e.toPay <= 0) return;
    // Short lines: the window fits its width to the longest one.
    out += u"\nВозврат госпошлины по подп. 3 п. 1 ст. 333.40 НК РФ из уплаченных " + Amount(Rubles(e.toPay)) +
           u"\nпри мировом соглашении (соглашении о примирении), отказе истца от иска, признании иска "
           u"ответчиком:";
    const struct {
        std::u16string_view stage;
        std::int32_t percent;
    } shares[] = {
        {u"до принятия решения судом первой инстанции", 70},
        {u"в суде апелляционной инстанции", 50},
        {u"в суде кассационной инстанции, при пересмотре в порядке надзора", 30},
    };
    // Appended piece by piece: mingw's GCC 12 takes a literal put before a temporary for an
    // overlapping copy and refuses to build under -Werror.
    for (const auto& share : shares) {
        out += u'\n';
        out += share.stage;
        out += u" — ";
        out += Percent(share.percent * 100);
        out += u": ";
        out += Amount(Kopecks(e.toPay / 100 * share.percent));
    }
}

} // namespace

bool CourtOrderAboveLimit(const TDutyParams& params) {
    return AboveLimit(params, ExplainDuty(params));
}

std::u16string CourtOrderLimitNote(const TDutyParams& params) {
    const DutyExplanation e = ExplainDuty(params);
    if (!AboveLimit(params, e)) return {};
    std::u16string note = u"Судебный приказ невозможен: сумма свыше " + Amount(Rubles(kCourtOrderClaimLimit));
    note += u" (";
    note += NamesOf(e.court).courtOrderLimitBasis;
    note += u"); госпошлина за иск — " + Amount(Rubles(AsClaim(params).duty));
    return note;
}

std::u16string CalcFilingText(const TDutyParams& params) {
    const DutyExplanation e = ExplainDuty(params);
    std::u16string out = u"Расчет государственной пошлины";
    if (!e.priced) {
        out += u"\nГоспошлина для этих параметров не рассчитывается: " + Amount(Rubles(e.duty));
    } else if (e.bracket) {
        FirstInstanceLines(e, out);
    } else {
        HigherInstanceLines(e, out);
    }
    out += u"\nК уплате в полных рублях (" + e.toPayBasis + u"): " + Amount(Rubles(e.toPay));
    CourtOrderLimitLines(params, e, out);
    RefundLines(e, out);
    return out;
}

} // namespace tariff
