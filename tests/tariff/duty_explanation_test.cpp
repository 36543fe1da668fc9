// The duty explained: its steps agree with the engine, whole rubles to pay, and the filing text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "rubles.h"
#include "tariff/scale_tables.h"
#include "tariff/tariff.h"

namespace {

using tariff::Court;
using tariff::DutyExplanation;
using tariff::Instance;
using tariff::Money;
using tariff::Payer;
using tariff::Regime;
using tariff::TDutyParams;
using tariff_test::kHighest;
using tariff_test::kLowest;
using tariff_test::Rub;

constexpr Regime kRegimes[] = {Regime::Current, Regime::Previous};
constexpr Court kCourts[] = {Court::General, Court::Arbitration};
constexpr Instance kInstances[] = {Instance::First, Instance::Appeal, Instance::Cassation,
                                   Instance::SupremeCourt};
constexpr Payer kPayers[] = {Payer::LegalEntity, Payer::Individual};

TDutyParams Params(Regime regime, Court court, Instance instance, Payer payer, int flags, Money claim) {
    TDutyParams p;
    p.CalcType = regime;
    p.Court = court;
    p.Instance = instance;
    p.Payer = payer;
    p.CourtOrder = (flags & 1) != 0 ? 1 : 0;
    p.ConsumerProtection = (flags & 2) != 0 ? 1 : 0;
    p.Claim = claim;
    return p;
}

std::string Describe(const TDutyParams& p) {
    return "regime " + std::to_string(static_cast<int>(p.CalcType)) + ", court " +
           std::to_string(static_cast<int>(p.Court)) + ", instance " +
           std::to_string(static_cast<int>(p.Instance)) + ", payer " +
           std::to_string(static_cast<int>(p.Payer)) + ", order " + std::to_string(p.CourtOrder) +
           ", consumer " + std::to_string(p.ConsumerProtection) + ", claim " + std::to_string(p.Claim);
}

// Walks the steps in the order the engine applies them: each starts from where the last one
// ended, each is present exactly where its case applies, and the end is the engine's duty.
void CheckExplanation(const TDutyParams& p) {
    SCOPED_TRACE(Describe(p));
    const DutyExplanation e = tariff::ExplainDuty(p);
    const Money engine = tariff::CalcStateDuty(p);
    ASSERT_EQ(e.duty, engine);
    ASSERT_EQ(e.duty, tariff::RoundToKopecks(e.beforeRounding));
    ASSERT_EQ(tariff::CalcStateDutyBeforeRounding(p), e.beforeRounding);
    // The sum to pay is the exact amount rounded once to whole rubles: a whole number of rubles,
    // less than 50 kopecks away below it or at most 50 kopecks above it.
    ASSERT_GE(e.beforeRounding, 0);
    EXPECT_EQ(e.toPay % 10000, 0);
    EXPECT_GT(e.toPay - e.beforeRounding, -5000);
    EXPECT_LE(e.toPay - e.beforeRounding, 5000);
    EXPECT_EQ(e.regime, p.CalcType);
    EXPECT_EQ(e.court, p.Court);
    EXPECT_EQ(e.instance, p.Instance);
    EXPECT_EQ(e.payer, p.Payer);
    EXPECT_EQ(e.claim, p.Claim);
    ASSERT_TRUE(e.priced);
    EXPECT_EQ(e.toPayBasis, u"п. 6 ст. 52 НК РФ");

    const bool first = p.Instance == Instance::First;
    ASSERT_EQ(e.bracket.has_value(), first);
    ASSERT_EQ(e.fixedFee.has_value(), !first);
    EXPECT_EQ(e.consumer.has_value(), first && p.Court == Court::General && p.ConsumerProtection != 0);
    EXPECT_EQ(e.courtOrder.has_value(), first && p.CourtOrder != 0);
    if (!first) {
        EXPECT_FALSE(e.minimum || e.cap || e.courtOrderFloor);
        EXPECT_EQ(e.beforeRounding, e.fixedFee->fee);
        EXPECT_EQ(e.fixedFee->charged, !e.fixedFee->basis.empty());
        return;
    }

    const tariff::BracketStep& b = *e.bracket;
    EXPECT_FALSE(b.basis.empty());
    if (b.rate) {
        ASSERT_TRUE(b.lower.has_value());
        EXPECT_EQ(b.excess, p.Claim - *b.lower);
        if (*b.lower > 0) {
            EXPECT_GT(p.Claim, *b.lower);
        }
    } else {
        EXPECT_FALSE(b.lower.has_value());
        EXPECT_EQ(b.raw, b.base);
    }
    if (b.upper && p.CalcType == Regime::Current) {
        EXPECT_LE(p.Claim, *b.upper);
    }

    Money d = b.raw;
    if (e.minimum) {
        EXPECT_EQ(e.minimum->before, d);
        EXPECT_LT(d, e.minimum->limit);
        EXPECT_EQ(e.minimum->after, e.minimum->limit);
        d = e.minimum->after;
    }
    if (e.cap) {
        EXPECT_EQ(e.cap->before, d);
        EXPECT_GT(d, e.cap->limit);
        EXPECT_EQ(e.cap->after, e.cap->limit);
        d = e.cap->after;
    }
    if (e.consumer) {
        const tariff::ConsumerStep& c = *e.consumer;
        EXPECT_EQ(c.before, d);
        EXPECT_EQ(c.exempt, p.Claim <= c.reckonedAt);
        EXPECT_EQ(c.reduced, c.exempt ? 0 : c.before - c.deduction);
        EXPECT_EQ(c.after, p.Claim <= c.exemptUpTo ? 0 : c.reduced);
        if (c.after != c.reduced) {
            // Only the previous table's ruble above 1 000 000, where the reduction is a kopeck at most.
            EXPECT_EQ(p.CalcType, Regime::Previous);
            EXPECT_GE(c.reduced, 0);
            EXPECT_LE(c.reduced, 100);
        }
        d = c.after;
    }
    if (e.courtOrder) {
        const tariff::CourtOrderStep& o = *e.courtOrder;
        EXPECT_EQ(o.before, d);
        EXPECT_LE(std::abs(2 * o.half - o.before), 1); // a half count goes to a neighbour
        d = o.half;
        EXPECT_EQ(o.floor.has_value(), p.CalcType == Regime::Current && p.Court == Court::Arbitration);
    }
    if (e.courtOrderFloor) {
        ASSERT_TRUE(e.courtOrder && e.courtOrder->floor);
        EXPECT_EQ(e.courtOrderFloor->before, d);
        EXPECT_LE(d, e.courtOrderFloor->limit);
        EXPECT_EQ(e.courtOrderFloor->after, *e.courtOrder->floor);
        d = e.courtOrderFloor->after;
    } else if (e.courtOrder && e.courtOrder->floor) {
        EXPECT_GE(d, *e.courtOrder->floor);
    }
    EXPECT_EQ(e.beforeRounding, d);
    EXPECT_EQ(e.duty, tariff::RoundToKopecks(d));
}

std::vector<Money> EveryBound() {
    std::vector<Money> bounds = {0,
                                 Rub("220000"),
                                 Rub("490666666.6667"),
                                 Rub("1905000000"),
                                 Rub("10360000"),
                                 Rub("35400000")}; // where caps are reached and the order floor stops
    for (const auto& scale : tariff::detail::kCurrentScales)
        for (std::size_t i = 0; i < scale.size; ++i) {
            bounds.push_back(scale.brackets[i].lower);
            if (scale.brackets[i].upper != tariff::detail::kNoBound)
                bounds.push_back(scale.brackets[i].upper);
        }
    for (const auto& scale : tariff::detail::kPreviousScales)
        for (std::size_t i = 0; i < scale.size; ++i) {
            bounds.push_back(scale.brackets[i].lower);
            if (scale.brackets[i].selectBelow != tariff::detail::kNoBound)
                bounds.push_back(scale.brackets[i].selectBelow);
        }
    bounds.push_back(tariff::detail::kCurrentConsumerThreshold);
    bounds.push_back(tariff::detail::kPreviousConsumerThreshold);
    return bounds;
}

TEST(ExplainDuty, AgreesWithTheEngineAtEveryBoundAndOneCountEitherSide) {
    std::vector<Money> claims = {kHighest, kLowest, kLowest + 1, kHighest - 1, Rub("-5000")};
    for (const Money bound : EveryBound())
        for (const Money claim : {bound - 1, bound, bound + 1}) claims.push_back(claim);
    int checked = 0;
    for (const Regime regime : kRegimes)
        for (const Court court : kCourts)
            for (const Instance instance : kInstances)
                for (const Payer payer : kPayers)
                    for (int flags = 0; flags < 4; ++flags)
                        for (const Money claim : claims) {
                            CheckExplanation(Params(regime, court, instance, payer, flags, claim));
                            if (HasFatalFailure()) return;
                            ++checked;
                        }
    EXPECT_GT(checked, 2 * 2 * 4 * 2 * 4 * 100);
}

TEST(ExplainDuty, AgreesWithTheEngineOnRandomClaims) {
    std::mt19937_64 rng(52);
    std::uniform_real_distribution<double> magnitude(0.0, 15.5);
    for (int i = 0; i < 6000; ++i) {
        Money claim = static_cast<Money>(std::pow(10.0, magnitude(rng)));
        if (i % 3 == 0) claim = claim / 100 * 100; // whole kopecks, as typed
        if (i % 40 == 0) claim = -claim;
        for (const Regime regime : kRegimes)
            for (const Court court : kCourts)
                for (int flags = 0; flags < 4; ++flags) {
                    CheckExplanation(
                        Params(regime, court, Instance::First, Payer::LegalEntity, flags, claim));
                    if (HasFatalFailure()) return;
                }
    }
}

TEST(ExplainDuty, NamesTheBracketItsFormulaAndEverySpecialCase) {
    {
        const auto e = tariff::ExplainDuty(
            Params(Regime::Current, Court::General, Instance::First, Payer::LegalEntity, 0, Rub("1500000")));
        ASSERT_TRUE(e.bracket && e.bracket->rate && e.bracket->lower && e.bracket->upper);
        EXPECT_EQ(e.bracket->number, 5);
        EXPECT_EQ(*e.bracket->lower, Rub("1000000"));
        EXPECT_EQ(*e.bracket->upper, Rub("3000000"));
        EXPECT_EQ(e.bracket->base, Rub("25000"));
        EXPECT_EQ(e.bracket->rate->perTenThousand, 100);
        EXPECT_EQ(e.bracket->excess, Rub("500000"));
        EXPECT_EQ(e.bracket->raw, Rub("30000"));
        EXPECT_FALSE(e.minimum || e.cap || e.consumer || e.courtOrder || e.courtOrderFloor || e.fixedFee);
        EXPECT_EQ(e.toPay, Rub("30000"));
    }
    {
        // The fixed sum of bracket 1, and the last bracket with no top.
        const auto low = tariff::ExplainDuty(
            Params(Regime::Current, Court::Arbitration, Instance::First, Payer::LegalEntity, 0, Rub("-1")));
        ASSERT_TRUE(low.bracket);
        EXPECT_EQ(low.bracket->number, 1);
        EXPECT_FALSE(low.bracket->rate || low.bracket->lower);
        EXPECT_EQ(low.bracket->upper, Rub("100000"));
        EXPECT_EQ(low.bracket->raw, Rub("10000"));
        const auto high = tariff::ExplainDuty(Params(Regime::Current, Court::Arbitration, Instance::First,
                                                     Payer::LegalEntity, 0, Rub("60000000")));
        ASSERT_TRUE(high.bracket && high.bracket->rate);
        EXPECT_EQ(high.bracket->number, 5);
        EXPECT_FALSE(high.bracket->upper);
        EXPECT_EQ(high.bracket->rate->perTenThousand, 50);
    }
    {
        // Under the previous scale a claim just above the written top is still in the bracket.
        const auto e = tariff::ExplainDuty(Params(Regime::Previous, Court::General, Instance::First,
                                                  Payer::LegalEntity, 0, Rub("20000.50")));
        ASSERT_TRUE(e.bracket && e.bracket->rate);
        EXPECT_EQ(e.bracket->number, 1);
        EXPECT_EQ(e.bracket->lower, 0);
        EXPECT_EQ(e.bracket->upper, Rub("20000"));
        EXPECT_EQ(e.bracket->rate->perTenThousand, 400);
        EXPECT_EQ(e.bracket->excess, Rub("20000.50"));
        EXPECT_EQ(e.bracket->raw, Rub("800.02"));
    }
    {
        const auto e = tariff::ExplainDuty(Params(Regime::Current, Court::General, Instance::First,
                                                  Payer::LegalEntity, 0, Rub("1000000000")));
        ASSERT_TRUE(e.cap);
        EXPECT_EQ(e.cap->before, Rub("1664000"));
        EXPECT_EQ(e.cap->after, Rub("900000"));
        // A formula that lands on the cap exactly is not capped.
        const auto exact = tariff::ExplainDuty(Params(Regime::Previous, Court::General, Instance::First,
                                                      Payer::LegalEntity, 0, Rub("10360000")));
        EXPECT_FALSE(exact.cap);
        EXPECT_EQ(exact.duty, Rub("60000"));
        const auto above = tariff::ExplainDuty(Params(Regime::Previous, Court::General, Instance::First,
                                                      Payer::LegalEntity, 0, Rub("10360001")));
        EXPECT_TRUE(above.cap);
    }
    {
        // The minimum appears only where it lifted the amount.
        const auto lifted = tariff::ExplainDuty(Params(Regime::Previous, Court::Arbitration, Instance::First,
                                                       Payer::LegalEntity, 0, Rub("49999.99")));
        ASSERT_TRUE(lifted.minimum);
        EXPECT_EQ(lifted.minimum->before, Rub("1999.9996"));
        EXPECT_EQ(lifted.minimum->after, Rub("2000"));
        const auto reached = tariff::ExplainDuty(Params(Regime::Previous, Court::Arbitration, Instance::First,
                                                        Payer::LegalEntity, 0, Rub("50000")));
        EXPECT_FALSE(reached.minimum);
        EXPECT_FALSE(tariff::ExplainDuty(Params(Regime::Current, Court::General, Instance::First,
                                                Payer::LegalEntity, 0, Rub("0")))
                         .minimum);
    }
    {
        const auto exempt = tariff::ExplainDuty(
            Params(Regime::Current, Court::General, Instance::First, Payer::Individual, 2, Rub("1000000")));
        ASSERT_TRUE(exempt.consumer);
        EXPECT_TRUE(exempt.consumer->exempt);
        EXPECT_EQ(exempt.consumer->before, Rub("25000"));
        EXPECT_EQ(exempt.consumer->after, 0);
        const auto both = tariff::ExplainDuty(
            Params(Regime::Current, Court::General, Instance::First, Payer::Individual, 3, Rub("2000000")));
        ASSERT_TRUE(both.consumer && both.courtOrder);
        EXPECT_FALSE(both.consumer->exempt);
        EXPECT_EQ(both.consumer->deduction, Rub("25000"));
        EXPECT_EQ(both.consumer->after, Rub("10000"));
        EXPECT_EQ(both.courtOrder->before, Rub("10000"));
        EXPECT_EQ(both.courtOrder->half, Rub("5000"));
        // Arbitration ignores the flag.
        EXPECT_FALSE(tariff::ExplainDuty(Params(Regime::Current, Court::Arbitration, Instance::First,
                                                Payer::Individual, 2, Rub("2000000")))
                         .consumer);
    }
    {
        const auto floored = tariff::ExplainDuty(
            Params(Regime::Current, Court::Arbitration, Instance::First, Payer::LegalEntity, 1, Rub("0")));
        ASSERT_TRUE(floored.courtOrder && floored.courtOrderFloor);
        EXPECT_EQ(floored.courtOrder->half, Rub("5000"));
        EXPECT_EQ(floored.courtOrder->floor, Rub("8000"));
        EXPECT_EQ(floored.courtOrderFloor->after, Rub("8000"));
        const auto above = tariff::ExplainDuty(Params(Regime::Current, Court::Arbitration, Instance::First,
                                                      Payer::LegalEntity, 1, Rub("300000")));
        ASSERT_TRUE(above.courtOrder);
        EXPECT_EQ(above.courtOrder->floor, Rub("8000"));
        EXPECT_FALSE(above.courtOrderFloor);
        // Exactly half of 16 000 is the floor itself: nothing to lift.
        const auto atFloor = tariff::ExplainDuty(Params(Regime::Current, Court::Arbitration, Instance::First,
                                                        Payer::LegalEntity, 1, Rub("220000")));
        ASSERT_TRUE(atFloor.courtOrder);
        EXPECT_EQ(atFloor.courtOrder->half, Rub("8000"));
        EXPECT_FALSE(atFloor.courtOrderFloor);
        // No floor under the previous regime.
        const auto previous = tariff::ExplainDuty(
            Params(Regime::Previous, Court::Arbitration, Instance::First, Payer::LegalEntity, 1, Rub("0")));
        ASSERT_TRUE(previous.courtOrder);
        EXPECT_FALSE(previous.courtOrder->floor || previous.courtOrderFloor);
        EXPECT_EQ(previous.duty, Rub("1000"));
    }
    {
        const auto fee = tariff::ExplainDuty(Params(Regime::Current, Court::General, Instance::Cassation,
                                                    Payer::Individual, 3, Rub("1000000")));
        ASSERT_TRUE(fee.fixedFee);
        EXPECT_TRUE(fee.fixedFee->charged);
        EXPECT_EQ(fee.fixedFee->fee, Rub("5000"));
        const auto none = tariff::ExplainDuty(
            Params(Regime::Previous, Court::Arbitration, Instance::SupremeCourt, Payer::LegalEntity, 0, 0));
        ASSERT_TRUE(none.fixedFee);
        EXPECT_FALSE(none.fixedFee->charged);
        EXPECT_EQ(none.duty, 0);
    }
}

// The deduction is the duty on a claim of 1 000 000 rubles; the tables carry it as a figure.
TEST(ExplainDuty, ConsumerDeductionIsTheDutyOnTheClaimItIsReckonedAt) {
    for (const Regime regime : kRegimes) {
        const auto e = tariff::ExplainDuty(
            Params(regime, Court::General, Instance::First, Payer::Individual, 2, Rub("5000000")));
        ASSERT_TRUE(e.consumer);
        EXPECT_EQ(e.consumer->reckonedAt, Rub("1000000"));
        EXPECT_EQ(e.consumer->deduction,
                  tariff::CalcStateDuty(Params(regime, Court::General, Instance::First, Payer::Individual, 0,
                                               e.consumer->reckonedAt)));
    }
}

TEST(ExplainDuty, ValuesOutsideTheirSetsArePricedAtNothing) {
    const struct {
        int regime, court, instance, payer;
    } cases[] = {{2, 0, 0, 0}, {-1, 0, 1, 0}, {0, 2, 0, 0}, {1, -1, 2, 0},
                 {0, 0, 4, 0}, {1, 0, -1, 0}, {0, 1, 1, 2}};
    for (const auto& c : cases) {
        const TDutyParams p =
            Params(static_cast<Regime>(c.regime), static_cast<Court>(c.court),
                   static_cast<Instance>(c.instance), static_cast<Payer>(c.payer), 3, Rub("1000000"));
        SCOPED_TRACE(Describe(p));
        const DutyExplanation e = tariff::ExplainDuty(p);
        EXPECT_FALSE(e.priced);
        EXPECT_FALSE(e.bracket || e.fixedFee || e.consumer || e.courtOrder);
        EXPECT_EQ(e.duty, tariff::CalcStateDuty(p));
        EXPECT_EQ(tariff::CalcStateDutyBeforeRounding(p), e.beforeRounding);
        EXPECT_EQ(e.toPay, 0);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(WholeRublesToPay, DropsBelowFiftyKopecksAndRoundsUpFromFifty) {
    const struct {
        const char* amount;
        const char* toPay;
    } cases[] = {
        {"0", "0"},
        {"0.49", "0"},
        {"0.50", "1"},
        {"0.51", "1"},
        {"0.4999", "0"},
        {"4000.49", "4000"},
        {"4000.50", "4001"},
        {"4000.51", "4001"},
        {"4000", "4000"},
        {"899999.99", "900000"},
        {"10000000.49", "10000000"},
        {"10000000.50", "10000001"},
        {"922337203685477.4999", "922337203685477"},
        {"922337203685476.5", "922337203685477"},
        {"-0.49", "0"},
        {"-0.50", "-1"},
        {"-4000.51", "-4001"},
        {"-922337203685477.4999", "-922337203685477"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(tariff::WholeRublesToPay(Rub(c.amount)), Rub(c.toPay));
    }
}

TEST(WholeRublesToPay, RefusesWhatMoneyCannotHold) {
    for (const Money m : {kHighest, kLowest, Rub("922337203685477.5"), Rub("-922337203685477.5")}) {
        SCOPED_TRACE(m);
        EXPECT_THROW(tariff::WholeRublesToPay(m), tariff::ArithError);
    }
}

// ---------------------------------------------------------------------------------------------

// Expected texts write a no-break space as "_" so the table stays readable.
std::u16string Nb(std::u16string s) {
    for (char16_t& c : s)
        if (c == u'_') c = u'\u00A0';
    return s;
}

std::u16string Lines(std::initializer_list<std::u16string> lines) {
    std::u16string out;
    for (const std::u16string& line : lines) {
        if (!out.empty()) out += u'\n';
        out += Nb(line);
    }
    return out;
}

const std::u16string kCurrent = u" (в ред. Федерального закона от 08.08.2024 № 259-ФЗ)";
const std::u16string kPrevious = u" (в ред., действовавшей до 09.09.2024)";
const std::u16string kHead = u"Расчет государственной пошлины";
const std::u16string kClaimGeneral =
    u"Суд общей юрисдикции, первая инстанция, исковое заявление имущественного характера.";
const std::u16string kOrderGeneral =
    u"Суд общей юрисдикции, первая инстанция, заявление о вынесении судебного приказа.";
const std::u16string kClaimArbitration =
    u"Арбитражный суд, первая инстанция, исковое заявление имущественного характера.";
const std::u16string kOrderArbitration =
    u"Арбитражный суд, первая инстанция, заявление о выдаче судебного приказа.";
const std::u16string kScale19 = u"Госпошлина по подп. 1 п. 1 ст. 333.19 НК РФ";
const std::u16string kScale21 = u"Госпошлина по ст. 333.21 НК РФ";
const std::u16string kScale21Previous = u"Госпошлина по подп. 1 п. 1 ст. 333.21 НК РФ";

std::u16string Pay(const char16_t* rubles) {
    return u"К уплате в полных рублях (п. 6 ст. 52 НК РФ): " + std::u16string(rubles) + u" руб.";
}

// What a settlement returns of the whole rubles paid, at the three stages, as the text's last lines.
std::u16string Refund(const char16_t* paid, const char16_t* at70, const char16_t* at50,
                      const char16_t* at30) {
    return u"Возврат госпошлины по подп. 3 п. 1 ст. 333.40 НК РФ из уплаченных " + std::u16string(paid) +
           u" руб.\nпри мировом соглашении (соглашении о примирении), отказе истца от иска, признании иска "
           u"ответчиком:\nдо принятия решения судом первой инстанции — 70_%: " +
           at70 + u" руб.\nв суде апелляционной инстанции — 50_%: " + at50 +
           u" руб.\nв суде кассационной инстанции, при пересмотре в порядке надзора — 30_%: " + at30 +
           u" руб.";
}

// The court order asked above its limit: why not, and the claim's duty instead.
std::u16string NoOrder(Court court, const char16_t* duty, const char16_t* toPay) {
    const bool general = court == Court::General;
    return std::u16string(general ? u"Вынесение судебного приказа при этой сумме невозможно"
                                  : u"Выдача судебного приказа при этой сумме невозможна") +
           u": сумма требования превышает 500_000 руб. (" +
           (general ? u"ч. 1 ст. 121 ГПК РФ" : u"п. 1 ст. 229.2 АПК РФ") +
           u").\nГоспошлина за исковое заявление при той же цене иска: " + duty +
           u" руб., к уплате в полных рублях: " + toPay + u" руб.";
}

struct FilingCase {
    const char* what;
    TDutyParams params;
    std::u16string text;
};

std::vector<FilingCase> FilingCases() {
    const auto first = [](Regime r, Court c, int flags, const char* claim) {
        return Params(r, c, Instance::First, Payer::LegalEntity, flags, Rub(claim));
    };
    const auto higher = [](Regime r, Court c, Instance i, Payer p) {
        return Params(r, c, i, p, 3, Rub("777777"));
    };
    return {
        {"a bracket with a rate", first(Regime::Current, Court::General, 0, "1500000"),
         Lines({kHead, u"Цена иска: 1_500_000,00 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"25_000 руб. + 1_% × (1_500_000,00 руб. − 1_000_000 руб.) = 30_000,00 руб.", Pay(u"30_000"),
                Refund(u"30_000", u"21_000,00", u"15_000,00", u"9_000,00")})},
        {"bracket 1, a fixed sum", first(Regime::Current, Court::General, 0, "0"),
         Lines({kHead, u"Цена иска: 0,00 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"Цена иска до 100_000 руб.: 4_000,00 руб.", Pay(u"4_000"),
                Refund(u"4_000", u"2_800,00", u"2_000,00", u"1_200,00")})},
        {"a negative claim, written as it is", first(Regime::Current, Court::General, 0, "-5000"),
         Lines({kHead, u"Цена иска: −5_000,00 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"Цена иска до 100_000 руб.: 4_000,00 руб.", Pay(u"4_000"),
                Refund(u"4_000", u"2_800,00", u"2_000,00", u"1_200,00")})},
        {"a rate of two decimals", first(Regime::Current, Court::General, 0, "10000000"),
         Lines({kHead, u"Цена иска: 10_000_000,00 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"80_000 руб. + 0,35_% × (10_000_000,00 руб. − 8_000_000 руб.) = 87_000,00 руб.",
                Pay(u"87_000"), Refund(u"87_000", u"60_900,00", u"43_500,00", u"26_100,00")})},
        {"fractions of a kopeck, straight to the sum to pay",
         first(Regime::Current, Court::General, 0, "100000.01"),
         Lines({kHead, u"Цена иска: 100_000,01 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"4_000 руб. + 3_% × (100_000,01 руб. − 100_000 руб.) = 4_000,0003 руб.", Pay(u"4_000"),
                Refund(u"4_000", u"2_800,00", u"2_000,00", u"1_200,00")})},
        {"fifty kopecks and more round up to the ruble", first(Regime::Current, Court::General, 0, "100017"),
         Lines({kHead, u"Цена иска: 100_017,00 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"4_000 руб. + 3_% × (100_017,00 руб. − 100_000 руб.) = 4_000,51 руб.", Pay(u"4_001"),
                Refund(u"4_001", u"2_800,70", u"2_000,50", u"1_200,30")})},
        {"the cap", first(Regime::Current, Court::General, 0, "1000000000"),
         Lines({kHead, u"Цена иска: 1_000_000_000,00 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"314_000 руб. + 0,15_% × (1_000_000_000,00 руб. − 100_000_000 руб.) = 1_664_000,00 руб.",
                u"С учетом предельного размера 900_000 руб.: 900_000,00 руб.", Pay(u"900_000"),
                Refund(u"900_000", u"630_000,00", u"450_000,00", u"270_000,00")})},
        {"the consumer exemption", first(Regime::Current, Court::General, 2, "1000000"),
         Lines({kHead, u"Цена иска: 1_000_000,00 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"15_000 руб. + 2_% × (1_000_000,00 руб. − 500_000 руб.) = 25_000,00 руб.",
                u"Иск о защите прав потребителей: освобождение от уплаты по подп. 4 п. 2 и п. 3 ст. 333.36 "
                u"НК РФ: "
                u"0,00 руб.",
                Pay(u"0")})},
        {"the consumer deduction, then the court order", first(Regime::Current, Court::General, 3, "2000000"),
         Lines({kHead, u"Цена иска: 2_000_000,00 руб.", kOrderGeneral, kScale19 + kCurrent + u":",
                u"25_000 руб. + 1_% × (2_000_000,00 руб. − 1_000_000 руб.) = 35_000,00 руб.",
                u"Иск о защите прав потребителей: госпошлина уменьшается по подп. 4 п. 2 и п. 3 ст. 333.36 "
                u"НК РФ "
                u"на госпошлину при цене иска 1_000_000 руб.: 35_000,00 руб. − 25_000 руб. = 10_000,00 руб.",
                u"Заявление о вынесении судебного приказа — 50_% по ст. 333.19 НК РФ" + kCurrent +
                    u": 10_000,00 руб. × 50_% = 5_000,00 руб.",
                Pay(u"5_000"), NoOrder(Court::General, u"10_000,00", u"10_000")})},
        {"a court order halving to half a kopeck", first(Regime::Current, Court::General, 1, "100001"),
         Lines({kHead, u"Цена иска: 100_001,00 руб.", kOrderGeneral, kScale19 + kCurrent + u":",
                u"4_000 руб. + 3_% × (100_001,00 руб. − 100_000 руб.) = 4_000,03 руб.",
                u"Заявление о вынесении судебного приказа — 50_% по ст. 333.19 НК РФ" + kCurrent +
                    u": 4_000,03 руб. × 50_% = 2_000,015 руб.",
                Pay(u"2_000")})},
        {"an arbitration claim", first(Regime::Current, Court::Arbitration, 0, "1000001"),
         Lines({kHead, u"Цена иска: 1_000_001,00 руб.", kClaimArbitration, kScale21 + kCurrent + u":",
                u"55_000 руб. + 3_% × (1_000_001,00 руб. − 1_000_000 руб.) = 55_000,03 руб.", Pay(u"55_000"),
                Refund(u"55_000", u"38_500,00", u"27_500,00", u"16_500,00")})},
        {"the arbitration court-order floor", first(Regime::Current, Court::Arbitration, 1, "0"),
         Lines({kHead, u"Цена иска: 0,00 руб.", kOrderArbitration, kScale21 + kCurrent + u":",
                u"Цена иска до 100_000 руб.: 10_000,00 руб.",
                u"Заявление о выдаче судебного приказа — 50_%, но не менее 8_000 руб., по ст. 333.21 НК РФ" +
                    kCurrent + u": 10_000,00 руб. × 50_% = 5_000,00 руб.",
                u"С учетом минимального размера 8_000 руб.: 8_000,00 руб.", Pay(u"8_000")})},
        {"an arbitration court-order half taken through rubles, as the floor is",
         first(Regime::Current, Court::Arbitration, 1, "227680.022"),
         Lines({kHead, u"Цена иска: 227_680,022 руб.", kOrderArbitration, kScale21 + kCurrent + u":",
                u"10_000 руб. + 5_% × (227_680,022 руб. − 100_000 руб.) = 16_384,0011 руб.",
                u"Заявление о выдаче судебного приказа — 50_%, но не менее 8_000 руб., по ст. 333.21 НК РФ" +
                    kCurrent + u": 16_384,0011 руб. × 50_% = 8_192,0005 руб.",
                Pay(u"8_192")})},
        {"the previous minimum lifting a negative claim", first(Regime::Previous, Court::General, 0, "-5000"),
         Lines({kHead, u"Цена иска: −5_000,00 руб.", kClaimGeneral, kScale19 + kPrevious + u":",
                u"4_% × (−5_000,00 руб.) = −200,00 руб.",
                u"С учетом минимального размера 400 руб.: 400,00 руб.", Pay(u"400"),
                Refund(u"400", u"280,00", u"200,00", u"120,00")})},
        {"a previous bracket-1 share with fractions of a kopeck",
         first(Regime::Previous, Court::General, 0, "20000.99"),
         Lines({kHead, u"Цена иска: 20_000,99 руб.", kClaimGeneral, kScale19 + kPrevious + u":",
                u"4_% × 20_000,99 руб. = 800,0396 руб.", Pay(u"800"),
                Refund(u"800", u"560,00", u"400,00", u"240,00")})},
        {"the previous cap", first(Regime::Previous, Court::General, 0, "20000000"),
         Lines({kHead, u"Цена иска: 20_000_000,00 руб.", kClaimGeneral, kScale19 + kPrevious + u":",
                u"13_200 руб. + 0,5_% × (20_000_000,00 руб. − 1_000_000 руб.) = 108_200,00 руб.",
                u"С учетом предельного размера 60_000 руб.: 60_000,00 руб.", Pay(u"60_000"),
                Refund(u"60_000", u"42_000,00", u"30_000,00", u"18_000,00")})},
        {"the previous consumer deduction and court order, down to a kopeck",
         first(Regime::Previous, Court::General, 3, "1000003"),
         Lines(
             {kHead, u"Цена иска: 1_000_003,00 руб.", kOrderGeneral, kScale19 + kPrevious + u":",
              u"13_200 руб. + 0,5_% × (1_000_003,00 руб. − 1_000_000 руб.) = 13_200,015 руб.",
              u"Иск о защите прав потребителей: госпошлина уменьшается по подп. 4 п. 2 и п. 3 ст. 333.36 НК "
              u"РФ" +
                  kPrevious +
                  u" на госпошлину при цене иска 1_000_000 руб.: 13_200,015 руб. − 13_200 руб. = 0,015 руб.",
              u"Заявление о вынесении судебного приказа — 50_% по подп. 2 п. 1 ст. 333.19 НК РФ" + kPrevious +
                  u": 0,015 руб. × 50_% = 0,0075 руб.",
              Pay(u"0"), NoOrder(Court::General, u"0,02", u"0")})},
        {"the previous consumer exemption, up to 1 000 000",
         first(Regime::Previous, Court::General, 2, "1000000"),
         Lines({kHead, u"Цена иска: 1_000_000,00 руб.", kClaimGeneral, kScale19 + kPrevious + u":",
                u"5_200 руб. + 1_% × (1_000_000,00 руб. − 200_000 руб.) = 13_200,00 руб.",
                u"Иск о защите прав потребителей: освобождение от уплаты по подп. 4 п. 2 и п. 3 ст. 333.36 "
                u"НК РФ" +
                    kPrevious + u": 0,00 руб.",
                Pay(u"0")})},
        {"the previous consumer rule just above 1 000 000: a reduction, which the table prices at nothing",
         first(Regime::Previous, Court::General, 2, "1000000.50"),
         Lines(
             {kHead, u"Цена иска: 1_000_000,50 руб.", kClaimGeneral, kScale19 + kPrevious + u":",
              u"5_200 руб. + 1_% × (1_000_000,50 руб. − 200_000 руб.) = 13_200,005 руб.",
              u"Иск о защите прав потребителей: госпошлина уменьшается по подп. 4 п. 2 и п. 3 ст. 333.36 НК "
              u"РФ" +
                  kPrevious +
                  u" на госпошлину при цене иска 1_000_000 руб.: 13_200,005 руб. − 13_200 руб. = 0,005 руб.; "
                  u"по прежним размерам при цене иска до 1_000_001 руб. включительно: 0,00 руб.",
              Pay(u"0")})},
        {"the previous consumer rule at the top of the table's ruble, with a court order",
         first(Regime::Previous, Court::General, 3, "1000000.9999"),
         Lines(
             {kHead, u"Цена иска: 1_000_000,9999 руб.", kOrderGeneral, kScale19 + kPrevious + u":",
              u"5_200 руб. + 1_% × (1_000_000,9999 руб. − 200_000 руб.) = 13_200,01 руб.",
              u"Иск о защите прав потребителей: госпошлина уменьшается по подп. 4 п. 2 и п. 3 ст. 333.36 НК "
              u"РФ" +
                  kPrevious +
                  u" на госпошлину при цене иска 1_000_000 руб.: 13_200,01 руб. − 13_200 руб. = 0,01 руб.; "
                  u"по прежним размерам при цене иска до 1_000_001 руб. включительно: 0,00 руб.",
              u"Заявление о вынесении судебного приказа — 50_% по подп. 2 п. 1 ст. 333.19 НК РФ" + kPrevious +
                  u": 0,00 руб. × 50_% = 0,00 руб.",
              Pay(u"0"), NoOrder(Court::General, u"0,00", u"0")})},
        {"an exact amount whose kopecks would round to even: no kopeck line, the sum to pay from the exact "
         "amount",
         first(Regime::Current, Court::General, 0, "12223612.86"),
         Lines({kHead, u"Цена иска: 12_223_612,86 руб.", kClaimGeneral, kScale19 + kCurrent + u":",
                u"80_000 руб. + 0,35_% × (12_223_612,86 руб. − 8_000_000 руб.) = 94_782,645 руб.",
                Pay(u"94_783"), Refund(u"94_783", u"66_348,10", u"47_391,50", u"28_434,90")})},
        {"a court order of a general court at 2 000,495: the sum to pay is rounded once",
         first(Regime::Current, Court::General, 1, "100033"),
         Lines({kHead, u"Цена иска: 100_033,00 руб.", kOrderGeneral, kScale19 + kCurrent + u":",
                u"4_000 руб. + 3_% × (100_033,00 руб. − 100_000 руб.) = 4_000,99 руб.",
                u"Заявление о вынесении судебного приказа — 50_% по ст. 333.19 НК РФ" + kCurrent +
                    u": 4_000,99 руб. × 50_% = 2_000,495 руб.",
                Pay(u"2_000")})},
        {"a previous arbitration court order, no floor",
         first(Regime::Previous, Court::Arbitration, 1, "1000000"),
         Lines({kHead, u"Цена иска: 1_000_000,00 руб.", kOrderArbitration,
                kScale21Previous + kPrevious + u":",
                u"7_000 руб. + 2_% × (1_000_000,00 руб. − 200_000 руб.) = 23_000,00 руб.",
                u"Заявление о выдаче судебного приказа — 50_% по ст. 333.21 НК РФ" + kPrevious +
                    u": 23_000,00 руб. × 50_% = 11_500,00 руб.",
                Pay(u"11_500"), NoOrder(Court::Arbitration, u"23_000,00", u"23_000")})},
        {"an appeal", higher(Regime::Current, Court::General, Instance::Appeal, Payer::LegalEntity),
         Lines({kHead, u"Суд общей юрисдикции, апелляционная жалоба, плательщик — юридическое лицо.",
                u"Госпошлина по подп. 19 п. 1 ст. 333.19 НК РФ" + kCurrent + u": 15_000 руб.",
                Pay(u"15_000")})},
        {"a cassation complaint",
         higher(Regime::Current, Court::General, Instance::Cassation, Payer::Individual),
         Lines({kHead, u"Суд общей юрисдикции, кассационная жалоба, плательщик — физическое лицо.",
                u"Госпошлина по ст. 333.19 НК РФ" + kCurrent + u": 5_000 руб.", Pay(u"5_000")})},
        {"a complaint to the Supreme Court from an arbitration case",
         higher(Regime::Current, Court::Arbitration, Instance::SupremeCourt, Payer::Individual),
         Lines({kHead,
                u"Арбитражный суд, кассационная или надзорная жалоба в Верховный Суд Российской Федерации, "
                u"плательщик — физическое лицо.",
                u"Госпошлина по ст. 333.21 НК РФ" + kCurrent + u": 30_000 руб.", Pay(u"30_000")})},
        {"the previous cassation fee, which is the supervisory one",
         higher(Regime::Previous, Court::General, Instance::Cassation, Payer::LegalEntity),
         Lines({kHead, u"Суд общей юрисдикции, кассационная жалоба, плательщик — юридическое лицо.",
                u"Госпошлина в размере, установленном для надзорной жалобы, по ст. 333.19 НК РФ" + kPrevious +
                    u": 6_000 руб.",
                Pay(u"6_000")})},
        {"the previous Supreme Court instance, with no fee",
         higher(Regime::Previous, Court::General, Instance::SupremeCourt, Payer::Individual),
         Lines({kHead,
                u"Суд общей юрисдикции, кассационная или надзорная жалоба в Верховный Суд Российской "
                u"Федерации, "
                u"плательщик — физическое лицо.",
                u"По прежним размерам госпошлина за эту жалобу не начисляется: 0 руб.", Pay(u"0")})},
        {"a previous arbitration appeal",
         higher(Regime::Previous, Court::Arbitration, Instance::Appeal, Payer::Individual),
         Lines({kHead, u"Арбитражный суд, апелляционная жалоба, плательщик — физическое лицо.",
                u"Госпошлина по подп. 12 п. 1 ст. 333.21 НК РФ" + kPrevious + u": 3_000 руб.",
                Pay(u"3_000")})},
    };
}

TEST(FilingText, WritesTheCalculationForTheStatementOfClaim) {
    for (const char16_t separator : {u',', u'.'}) {
        // The text is a court document: its decimal comma does not follow the user's settings.
        tariff::SetDecimalSeparator(separator);
        for (const FilingCase& c : FilingCases()) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(tariff::CalcFilingText(c.params), c.text);
        }
    }
    tariff::SetDecimalSeparator(u',');
}

TEST(FilingText, IgnoresTheConsumerFlagInArbitration) {
    for (const Regime regime : kRegimes)
        for (const char* claim : {"0", "1000000", "50000001"}) {
            SCOPED_TRACE(claim);
            const auto text = [&](int flags) {
                return tariff::CalcFilingText(Params(regime, Court::Arbitration, Instance::First,
                                                     Payer::LegalEntity, flags, Rub(claim)));
            };
            EXPECT_EQ(text(2), text(0));
            EXPECT_EQ(text(3), text(1));
        }
}

// The line of the amount to pay: after it only what a lawyer decides next (a court order out of
// reach, the refund on a settlement).
std::u16string PayLine(const std::u16string& text) {
    const std::size_t at = text.find(u"\nК уплате в полных рублях");
    if (at == std::u16string::npos) return {};
    const std::size_t end = text.find(u'\n', at + 1);
    return text.substr(at + 1, end == std::u16string::npos ? std::u16string::npos : end - at - 1);
}

// Whatever the record, the amount to pay is there once, and no line end of the window's kind
// slips in; the text ends with it unless a refund or the court order's limit follows.
TEST(FilingText, StatesTheAmountToPayForAnyRecord) {
    std::mt19937_64 rng(6);
    std::uniform_int_distribution<Money> claims(Rub("-1000"), Rub("2000000000"));
    for (int i = 0; i < 300; ++i) {
        const TDutyParams p = Params(kRegimes[i % 2], kCourts[(i / 2) % 2], kInstances[(i / 4) % 4],
                                     kPayers[(i / 16) % 2], (i / 32) % 4, claims(rng));
        SCOPED_TRACE(Describe(p));
        const std::u16string text = tariff::CalcFilingText(p);
        EXPECT_EQ(text.find(u'\r'), std::u16string::npos);
        const std::u16string line = PayLine(text);
        ASSERT_FALSE(line.empty());
        const Money toPay = tariff::ExplainDuty(p).toPay;
        // Whole rubles, groups of three: rebuild the number from the digits alone.
        Money rubles = 0;
        for (const char16_t c : line.substr(line.find(u':')))
            if (c >= u'0' && c <= u'9') rubles = rubles * 10 + (c - u'0');
        EXPECT_EQ(rubles * 10000, toPay);
        const bool refund = p.Instance == Instance::First && p.CourtOrder == 0 && toPay > 0;
        const bool outOfReach = p.Instance == Instance::First && p.CourtOrder != 0 && p.Claim > Rub("500000");
        EXPECT_EQ(text.ends_with(line), !refund && !outOfReach);
    }
}

// The Code rounds the computed sum once: a duty of x,495 is x rubles, though its kopeck amount
// x,50 would round up. Each regime and court, just below, at and above half a ruble; the text
// goes from the formula's amount straight to the sum to pay.
TEST(FilingText, PaysTheExactAmountRoundedOnce) {
    const struct {
        Regime regime;
        Court court;
        int flags;
        const char* claim;
        const char* exact;
        const char* toPay;
        const char16_t* written;
        const char16_t* exactWritten;
    } cases[] = {
        {Regime::Current, Court::General, 0, "1000049.49", "25000.4949", "25000", u"25_000", u"25_000,4949"},
        {Regime::Current, Court::General, 0, "1000049.50", "25000.495", "25000", u"25_000", u"25_000,495"},
        {Regime::Current, Court::General, 0, "1000050", "25000.5", "25001", u"25_001", u"25_000,50"},
        {Regime::Current, Court::General, 1, "100033", "2000.495", "2000", u"2_000", u"2_000,495"},
        {Regime::Current, Court::General, 1, "100033.3333", "2000.5", "2001", u"2_001", u"2_000,50"},
        {Regime::Current, Court::Arbitration, 0, "100009.898", "10000.4949", "10000", u"10_000",
         u"10_000,4949"},
        {Regime::Current, Court::Arbitration, 0, "100009.90", "10000.495", "10000", u"10_000", u"10_000,495"},
        {Regime::Current, Court::Arbitration, 0, "100010", "10000.5", "10001", u"10_001", u"10_000,50"},
        {Regime::Previous, Court::General, 0, "200049.49", "5200.4949", "5200", u"5_200", u"5_200,4949"},
        {Regime::Previous, Court::General, 0, "200049.50", "5200.495", "5200", u"5_200", u"5_200,495"},
        {Regime::Previous, Court::General, 0, "200050", "5200.5", "5201", u"5_201", u"5_200,50"},
        {Regime::Previous, Court::General, 1, "200099", "2600.495", "2600", u"2_600", u"2_600,495"},
        {Regime::Previous, Court::Arbitration, 0, "200024.745", "7000.4949", "7000", u"7_000", u"7_000,4949"},
        {Regime::Previous, Court::Arbitration, 0, "200024.75", "7000.495", "7000", u"7_000", u"7_000,495"},
        {Regime::Previous, Court::Arbitration, 0, "200025", "7000.5", "7001", u"7_001", u"7_000,50"},
    };
    for (const auto& c : cases) {
        const TDutyParams p =
            Params(c.regime, c.court, Instance::First, Payer::LegalEntity, c.flags, Rub(c.claim));
        SCOPED_TRACE(Describe(p));
        const DutyExplanation e = tariff::ExplainDuty(p);
        EXPECT_EQ(e.beforeRounding, Rub(c.exact));
        EXPECT_EQ(e.duty, tariff::CalcStateDuty(p)); // the window's kopecks stay as they were
        EXPECT_EQ(e.toPay, Rub(c.toPay));
        const std::u16string text = tariff::CalcFilingText(p);
        // The line before the sum to pay is the last step, ending with the exact amount.
        const std::size_t last = text.find(u"\nК уплате");
        const std::size_t before = text.rfind(u'\n', last - 1);
        EXPECT_EQ(PayLine(text), Nb(Pay(c.written)));
        EXPECT_TRUE(
            text.substr(before + 1, last - before - 1).ends_with(u" = " + Nb(c.exactWritten) + u" руб."))
            << std::string(c.exact);
    }
}

// A court order is not issued above 500 000 rubles in either court: the text says so once the
// claim passes the limit by a kopeck, with the code of the court chosen and the claim's duty.
TEST(FilingText, SaysACourtOrderIsOutOfReachAboveTheLimit) {
    const struct {
        Regime regime;
        Court court;
        const char* claim;
        const char16_t* duty; // the claim's, where the order is out of reach
        const char16_t* toPay;
    } cases[] = {
        {Regime::Current, Court::General, "500000", nullptr, nullptr},
        {Regime::Current, Court::General, "500000.01", u"15_000,00", u"15_000"},
        {Regime::Current, Court::General, "750000", u"20_000,00", u"20_000"},
        {Regime::Current, Court::General, "750000.01", u"20_000,00", u"20_000"},
        {Regime::Current, Court::Arbitration, "500000", nullptr, nullptr},
        {Regime::Current, Court::Arbitration, "500000.01", u"30_000,00", u"30_000"},
        {Regime::Current, Court::Arbitration, "750000", u"42_500,00", u"42_500"},
        {Regime::Current, Court::Arbitration, "750000.01", u"42_500,00", u"42_500"},
        {Regime::Previous, Court::General, "500000", nullptr, nullptr},
        {Regime::Previous, Court::General, "500000.01", u"8_200,00", u"8_200"},
        {Regime::Previous, Court::General, "750000.01", u"10_700,00", u"10_700"},
        {Regime::Previous, Court::Arbitration, "500000", nullptr, nullptr},
        {Regime::Previous, Court::Arbitration, "500000.01", u"13_000,00", u"13_000"},
        {Regime::Previous, Court::Arbitration, "750000", u"18_000,00", u"18_000"},
    };
    for (const auto& c : cases) {
        const TDutyParams order =
            Params(c.regime, c.court, Instance::First, Payer::LegalEntity, 1, Rub(c.claim));
        SCOPED_TRACE(Describe(order));
        const std::u16string text = tariff::CalcFilingText(order);
        // The order's own figures stay: the user asked for them.
        EXPECT_NE(text.find(u"судебного приказа — 50"), std::u16string::npos);
        if (c.duty == nullptr) {
            EXPECT_TRUE(text.ends_with(PayLine(text)));
            continue;
        }
        std::u16string lines(1, u'\n');
        lines += Nb(NoOrder(c.court, c.duty, c.toPay));
        EXPECT_TRUE(text.ends_with(lines)) << c.claim;
        // No refund after an order, which the text has just said cannot be had either way.
        EXPECT_EQ(text.find(u"333.40"), std::u16string::npos);
    }
}

// The window's note beside a court order's duty: there only above the limit, for a first-instance
// order; the claim's duty in whole rubles where it is whole, with its kopecks where it has them.
TEST(CourtOrderLimitNote, SaysWhyAndWhatTheClaimCosts) {
    const struct {
        Regime regime;
        Court court;
        Instance instance;
        int flags;
        const char* claim;
        const char16_t* duty; // the claim's; nullptr where no note is due
    } cases[] = {
        {Regime::Current, Court::General, Instance::First, 1, "500000", nullptr},
        {Regime::Current, Court::General, Instance::First, 1, "500000.01", u"15_000"},
        {Regime::Current, Court::General, Instance::First, 1, "1000049.49", u"25_000,49"},
        {Regime::Current, Court::General, Instance::First, 1, "750000", u"20_000"},
        {Regime::Current, Court::Arbitration, Instance::First, 1, "500000", nullptr},
        {Regime::Current, Court::Arbitration, Instance::First, 1, "750000", u"42_500"},
        {Regime::Previous, Court::General, Instance::First, 1, "750000.01", u"10_700"},
        {Regime::Previous, Court::Arbitration, Instance::First, 1, "500000.01", u"13_000"},
        // No order asked, or a complaint, whose fee knows no order.
        {Regime::Current, Court::General, Instance::First, 0, "750000", nullptr},
        {Regime::Current, Court::General, Instance::Appeal, 1, "750000", nullptr},
        {Regime::Current, Court::Arbitration, Instance::Cassation, 1, "750000", nullptr},
    };
    for (const auto& c : cases) {
        const TDutyParams p =
            Params(c.regime, c.court, c.instance, Payer::LegalEntity, c.flags, Rub(c.claim));
        SCOPED_TRACE(Describe(p));
        const std::u16string note = tariff::CourtOrderLimitNote(p);
        EXPECT_EQ(tariff::CourtOrderAboveLimit(p), c.duty != nullptr);
        if (c.duty == nullptr) {
            EXPECT_EQ(note, u"");
            continue;
        }
        const std::u16string basis =
            c.court == Court::General ? u"ч. 1 ст. 121 ГПК РФ" : u"п. 1 ст. 229.2 АПК РФ";
        EXPECT_EQ(note, Nb(u"Судебный приказ невозможен: сумма свыше 500_000 руб. (" + basis +
                           u"); госпошлина за иск — " + c.duty + u" руб."));
    }
}

// A settlement returns 70, 50 or 30 per cent of the whole rubles paid, exact in kopecks: a sum
// ending in one ruble leaves kopecks, and the largest duties of both courts in both regimes
// keep every digit. Only a first-instance claim that cost something gets the lines.
TEST(FilingText, EndsAClaimWithWhatASettlementReturns) {
    const struct {
        Regime regime;
        Court court;
        int flags;
        const char* claim;
        std::u16string refund; // empty: no refund lines
    } cases[] = {
        {Regime::Current, Court::General, 0, "100017",
         Refund(u"4_001", u"2_800,70", u"2_000,50", u"1_200,30")},
        {Regime::Current, Court::Arbitration, 0, "100010",
         Refund(u"10_001", u"7_000,70", u"5_000,50", u"3_000,30")},
        {Regime::Current, Court::General, 0, "5000000000",
         Refund(u"900_000", u"630_000,00", u"450_000,00", u"270_000,00")},
        {Regime::Current, Court::Arbitration, 0, "50000000000",
         Refund(u"10_000_000", u"7_000_000,00", u"5_000_000,00", u"3_000_000,00")},
        {Regime::Previous, Court::General, 0, "50000000",
         Refund(u"60_000", u"42_000,00", u"30_000,00", u"18_000,00")},
        {Regime::Previous, Court::Arbitration, 0, "500000000",
         Refund(u"200_000", u"140_000,00", u"100_000,00", u"60_000,00")},
        {Regime::Current, Court::General, 1, "100017", u""},   // a court order
        {Regime::Current, Court::General, 2, "1000000", u""},  // exempt: nothing was paid
        {Regime::Previous, Court::General, 3, "1000003", u""}, // an order out of reach
    };
    for (const auto& c : cases) {
        const TDutyParams p =
            Params(c.regime, c.court, Instance::First, Payer::LegalEntity, c.flags, Rub(c.claim));
        SCOPED_TRACE(Describe(p));
        const std::u16string text = tariff::CalcFilingText(p);
        if (c.refund.empty()) {
            EXPECT_EQ(text.find(u"333.40"), std::u16string::npos);
        } else {
            EXPECT_TRUE(text.ends_with(PayLine(text) + u"\n" + Nb(c.refund))) << c.claim;
        }
    }
    // A complaint to a higher instance is no claim to settle.
    for (const Instance instance : {Instance::Appeal, Instance::Cassation, Instance::SupremeCourt})
        EXPECT_EQ(tariff::CalcFilingText(
                      Params(Regime::Current, Court::General, instance, Payer::Individual, 0, Rub("100017")))
                      .find(u"333.40"),
                  std::u16string::npos);
}

} // namespace
