// The duty of a zero claim: wherever a duty field stands for a claim not given yet, it shows what
// the engine and the filing calculation give for a claim of 0 under the options in force.

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/entry/money_text.h"
#include "ui/shell/claim_calculation_window.h"
#include "window_fixture.h"

namespace {

using tariff::Court;
using tariff::Regime;

struct Options {
    const char* name;
    Regime regime;
    Court court;
    const char* duty; // the scale's minimum, as the law writes it
};

constexpr Options kOptions[] = {
    {"CurrentGeneral", Regime::Current, Court::General, "4000"},
    {"CurrentArbitration", Regime::Current, Court::Arbitration, "10000"},
    {"PreviousGeneral", Regime::Previous, Court::General, "400"},
    {"PreviousArbitration", Regime::Previous, Court::Arbitration, "2000"},
};

// The places where the window writes the duty of a zero claim.
enum class Place {
    SimpleBareZero,       // the Simple tab's claim "0", once a recalculation runs
    DistributionZero,     // the distribution tab's claim "0"
    DistributionEmpty,    // the distribution tab's claim emptied
    SummaryFieldLeftEmpty // the Summary's property duty left empty after clearing all fields
};

struct ZeroClaimCase {
    Options options;
    Place place;
};

constexpr const char* kPlaceNames[] = {"SimpleBareZero", "DistributionZero", "DistributionEmpty",
                                       "SummaryFieldLeftEmpty"};

void PrintTo(const ZeroClaimCase& c, std::ostream* os) {
    *os << c.options.name << ", " << kPlaceNames[static_cast<int>(c.place)];
}

std::vector<ZeroClaimCase> AllCases() {
    std::vector<ZeroClaimCase> cases;
    for (const Options& o : kOptions)
        for (const Place p : {Place::SimpleBareZero, Place::DistributionZero, Place::DistributionEmpty,
                              Place::SummaryFieldLeftEmpty})
            cases.push_back({o, p});
    return cases;
}

// An amount as the filing text writes it ("4 000,00", no-break spaces between groups).
std::optional<tariff::Money> FilingAmount(QString written) {
    written.remove(QChar(0x00A0));
    return tariff::ReadMoney(U16View(written), u',');
}

class ZeroClaimDuty : public WindowTest, public ::testing::WithParamInterface<ZeroClaimCase> {
protected:
    void choose(const Options& o) {
        if (o.regime == Regime::Previous) trigger("mnuCalcType1");
        if (o.court == Court::Arbitration) click("P1_AS_Radio");
    }

    // Opens the filing calculation (Ctrl+R) and reads its claim, the amount its last step ends
    // with and the sum to pay.
    struct Filing {
        QString claim;
        std::optional<tariff::Money> duty;
        std::optional<tariff::Money> toPay;
    };
    Filing filing() {
        trigger("Main_Menu_Calculation_Claim");
        auto* calculation =
            window->findChild<TClaimCalculationWindow*>(QStringLiteral("ClaimCalculationWindow"));
        EXPECT_NE(calculation, nullptr);
        if (calculation == nullptr) return {};
        const QStringList lines = calculation->CalculationText().split(u'\n');
        EXPECT_GE(lines.size(), 3);
        if (lines.size() < 3) return {};
        static const QRegularExpression amountAtEnd(QStringLiteral("([0-9\u00A0]+,[0-9]+) руб\\.$"));
        static const QRegularExpression toPayAtEnd(QStringLiteral(": ([0-9\u00A0]+) руб\\.$"));
        Filing f;
        f.claim = lines.at(1);
        // The sum to pay follows the last step; what a settlement returns may come after it.
        qsizetype payLine = lines.size() - 1;
        while (payLine > 1 && !lines.at(payLine).startsWith(QStringLiteral("К уплате"))) --payLine;
        const QRegularExpressionMatch step = amountAtEnd.match(lines.at(payLine - 1));
        if (step.hasMatch()) f.duty = FilingAmount(step.captured(1));
        const QRegularExpressionMatch pay = toPayAtEnd.match(lines.at(payLine));
        if (pay.hasMatch()) {
            QString rubles = pay.captured(1);
            rubles.remove(QChar(0x00A0));
            f.toPay = tariff::ReadMoney(U16View(rubles), u',');
        }
        return f;
    }
};

TEST_P(ZeroClaimDuty, AgreesWithTheEngineAndTheFilingCalculation) {
    const ZeroClaimCase& c = GetParam();
    const char* field = nullptr;
    switch (c.place) {
    case Place::SimpleBareZero:
        type("P1_Claim_Edit", QStringLiteral("150000"));
        choose(c.options);
        // Typing the bare zero keeps the last duty; coming back to the tab recalculates.
        retype("P1_Claim_Edit", QStringLiteral("0"));
        showPage(4);
        showPage(0);
        field = "P1_StateDuty_Edit";
        break;
    case Place::DistributionZero:
    case Place::DistributionEmpty:
        choose(c.options);
        showPage(3);
        retype("P4_Claim_Edit", QStringLiteral("150000"));
        retype("P4_Claim_Edit", c.place == Place::DistributionZero ? QStringLiteral("0") : QString());
        field = "P4_StateDuty_Edit";
        break;
    case Place::SummaryFieldLeftEmpty:
        choose(c.options);
        showPage(1);
        // "Очистить все поля" leaves the field "0", and a click empties a "0".
        trigger("Main_Menu_Calculation_Clear");
        click("P2_StateDuty_i_Edit");
        ASSERT_EQ(text("P2_StateDuty_i_Edit"), QString());
        tabOut();
        field = "P2_StateDuty_i_Edit";
        // The total adds the duty written back, and nothing else.
        EXPECT_EQ(text("P2_Total_Edit"), QString::fromLatin1(c.options.duty));
        break;
    }
    const QString shown = text(field);
    EXPECT_EQ(shown, QString::fromLatin1(c.options.duty)) << field;

    tariff::TDutyParams zero;
    zero.CalcType = c.options.regime;
    zero.Court = c.options.court;
    EXPECT_EQ(shown, QString::fromStdU16String(tariff::MoneyToStr(tariff::CalcStateDuty(zero))));

    // The Simple tab's claim is "0" or empty in every place, so the filing calculation is that of a
    // zero claim under the same options.
    const Filing f = filing();
    EXPECT_EQ(f.claim, QStringLiteral("Цена иска: 0,00 руб."));
    ASSERT_TRUE(f.duty.has_value());
    ASSERT_TRUE(f.toPay.has_value());
    EXPECT_EQ(*f.duty, QStrToMoney(shown));
    EXPECT_EQ(*f.toPay, QStrToMoney(shown));
}

INSTANTIATE_TEST_SUITE_P(PlacesAndOptions, ZeroClaimDuty, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ZeroClaimCase>& param) {
                             return std::string(param.param.options.name) + "_" +
                                    kPlaceNames[static_cast<int>(param.param.place)];
                         });

using ZeroClaimDutyAtStart = WindowTest;

// Before the first calculation the refund tab's second duty stands for its claim of "0": the
// engine's duty of a zero claim under the options at start.
TEST_F(ZeroClaimDutyAtStart, RefundSecondDutyIsTheDutyOfItsZeroClaim) {
    EXPECT_EQ(text("P3_Claim2_Edit"), QStringLiteral("0"));
    const tariff::TDutyParams atStart;
    EXPECT_EQ(text("P3_StateDuty2_Edit"),
              QString::fromStdU16String(tariff::MoneyToStr(tariff::CalcStateDuty(atStart))));
    EXPECT_EQ(text("P3_StateDuty2_Edit"), QStringLiteral("4000"));
    // A first claim that costs the same leaves nothing to pay or refund.
    showPage(2);
    type("P3_Claim1_Edit", QStringLiteral("50000"));
    EXPECT_EQ(text("P3_StateDuty1_Edit"), QStringLiteral("4000"));
    EXPECT_EQ(find<QLabel>("P3_Additional_Label")->text(), QStringLiteral("К доплате / возврату"));
    EXPECT_EQ(text("P3_Additional_Edit"), QStringLiteral("0"));
}

// The field keeps what its rule wrote until the rule runs again; options alone do not renew it.
TEST_F(ZeroClaimDutyAtStart, ARestoredDutyStaysUntilItsRuleRunsAgain) {
    showPage(1);
    click("P2_StateDuty_i_Edit");
    tabOut();
    ASSERT_EQ(text("P2_StateDuty_i_Edit"), QStringLiteral("4000"));
    trigger("mnuCalcType1");
    EXPECT_EQ(text("P2_StateDuty_i_Edit"), QStringLiteral("4000"));
    EXPECT_EQ(text("P3_StateDuty2_Edit"), QStringLiteral("4000"));
    // Emptied (as the copy of an empty duty empties it) and left again, it takes the duty of a
    // zero claim under the previous tariffs.
    edit("P2_StateDuty_i_Edit")->setText(QString());
    edit("P2_StateDuty_i_Edit")->setFocus(Qt::MouseFocusReason);
    tabOut();
    EXPECT_EQ(text("P2_StateDuty_i_Edit"), QStringLiteral("400"));
}

} // namespace
