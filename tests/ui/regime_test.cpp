// Switching between the two tariff regimes.

#include <QAbstractButton>
#include <string_view>
#include <utility>

#include "window_fixture.h"

using Regime = WindowTest;

// Under the previous regime the Supreme Court radio is disabled and unchecked, and the instance
// falls back to cassation, in both the window and CurParams.
TEST_F(Regime, PreviousRegimeMovesTheSupremeCourtChoiceToCassation) {
    type("P1_Claim_Edit", "100");
    click("P1_KN_Radio");
    ASSERT_EQ(window->CurParams.Instance, tariff::Instance::SupremeCourt);
    // mnuCalcType1 selects the previous regime and mnuCalcType0 the current one, as the CalcType
    // and checked-item assertions show.
    trigger("mnuCalcType1");
    auto* supreme = find<QRadioButton>("P1_KN_Radio");
    EXPECT_FALSE(supreme->isEnabled());
    EXPECT_FALSE(supreme->isChecked());
    EXPECT_TRUE(find<QRadioButton>("P1_NI_Radio")->isChecked());
    EXPECT_EQ(window->CurParams.Instance, tariff::Instance::Cassation);
    EXPECT_EQ(window->CurParams.CalcType, tariff::Regime::Previous);
    EXPECT_EQ(text("P1_StateDuty_Edit"), "300"); // cassation, individual
    EXPECT_TRUE(find<QRadioButton>("P1_FL_Radio")->isEnabled());
    EXPECT_EQ(statusText(), QStringLiteral("Алгоритм: период действия: с 01.01.2005 по 08.09.2024"));
    EXPECT_TRUE(action("mnuCalcType1")->isChecked());
    EXPECT_FALSE(action("mnuCalcType0")->isChecked());

    // Returning to the current regime enables the Supreme Court radio again but does not choose
    // it: cassation stays, and the claim of 100 now costs 5000.
    trigger("mnuCalcType0");
    EXPECT_TRUE(supreme->isEnabled());
    EXPECT_FALSE(supreme->isChecked());
    EXPECT_TRUE(find<QRadioButton>("P1_NI_Radio")->isChecked());
    EXPECT_EQ(text("P1_StateDuty_Edit"), "5000");
    EXPECT_EQ(statusText(), QStringLiteral("Алгоритм: период действия: с 09.09.2024"));
}

// Triggering the already checked item keeps it checked and the regime unchanged; the claim of
// 20001 keeps its previous-regime duty of 800,03.
TEST_F(Regime, ChoosingTheCheckedItemAgainKeepsItAndRecomputes) {
    type("P1_Claim_Edit", "20001");
    trigger("mnuCalcType1");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "800,03");
    trigger("mnuCalcType1");
    EXPECT_TRUE(action("mnuCalcType1")->isChecked());
    EXPECT_FALSE(action("mnuCalcType0")->isChecked());
    EXPECT_EQ(window->CurParams.CalcType, tariff::Regime::Previous);
    EXPECT_EQ(text("P1_StateDuty_Edit"), "800,03");
}

// Leaving the Simple tab copies 1000000 into both refund claims. After the switch, the first
// refund duty is recomputed to 13200, while the second keeps the current regime's 25000, so 25000
// − 13200 = 11800 is to be paid.
TEST_F(Regime, SecondRefundDutyKeepsTheOldRegime) {
    type("P1_Claim_Edit", "1000000");
    tabOut();
    trigger("mnuCalcType1");
    EXPECT_EQ(text("P3_StateDuty1_Edit"), "13200");
    EXPECT_EQ(text("P3_StateDuty2_Edit"), "25000");
    EXPECT_EQ(find<QLabel>("P3_Additional_Label")->text(), QStringLiteral("К доплате"));
    EXPECT_EQ(text("P3_Additional_Edit"), "11800");
}

TEST_F(Regime, OnTheSummaryTabTheDutiesStayUntilTheSimpleTabIsShownAgain) {
    type("P1_Claim_Edit", "1000000");
    showPage(1);
    trigger("mnuCalcType1");
    // The Summary tab's duty is copied back over the recomputed one.
    for (const char* duty :
         {"P1_StateDuty_Edit", "P2_StateDuty_i_Edit", "P3_StateDuty1_Edit", "P4_StateDuty_Edit"})
        EXPECT_EQ(text(duty), "25000") << duty;
    // Showing the Simple tab again recomputes every duty under the previous regime: 13200, the
    // same as the first refund duty in the test above.
    showPage(0);
    for (const char* duty :
         {"P1_StateDuty_Edit", "P2_StateDuty_i_Edit", "P3_StateDuty1_Edit", "P4_StateDuty_Edit"})
        EXPECT_EQ(text(duty), "13200") << duty;
}

// The window, the regime menu and the filing text name each option from one table.
TEST_F(Regime, OptionsAreNamedFromTheEnginesTable) {
    // Builds a QString from the view's pointer and length, so nothing depends on a terminating
    // null.
    const auto q = [](std::u16string_view name) {
        return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
    };
    // Each widget name is paired with the caption the engine's table gives that option; an empty
    // caption fails even if the widget shows the same empty text.
    const std::pair<const char*, std::u16string_view> captions[] = {
        {"P1_SOU_Radio", tariff::NamesOf(tariff::Court::General).caption},
        {"P1_AS_Radio", tariff::NamesOf(tariff::Court::Arbitration).caption},
        {"P1_FI_Radio", tariff::NamesOf(tariff::Instance::First).caption},
        {"P1_AK_Radio", tariff::NamesOf(tariff::Instance::Appeal).caption},
        {"P1_NI_Radio", tariff::NamesOf(tariff::Instance::Cassation).caption},
        {"P1_KN_Radio", tariff::NamesOf(tariff::Instance::SupremeCourt).caption},
        {"P1_UL_Radio", tariff::NamesOf(tariff::Payer::LegalEntity).caption},
        {"P1_FL_Radio", tariff::NamesOf(tariff::Payer::Individual).caption},
        {"P1_CourtOrder_CheckBox", tariff::kCourtOrderCaption},
        {"P1_ConsumerProtection_CheckBox", tariff::kConsumerProtectionCaption},
    };
    for (const auto& [name, caption] : captions) {
        EXPECT_FALSE(caption.empty()) << name;
        EXPECT_EQ(find<QAbstractButton>(name)->text(), q(caption)) << name;
    }
    // The menu keeps the accelerators the form gives its items.
    EXPECT_EQ(action("mnuCalcType0")->text(), QStringLiteral("период действия: с &09.09.2024"));
    // Accelerator marks are removed before the comparison, because the menu text carries them and
    // the engine's regime name does not.
    EXPECT_EQ(action("mnuCalcType1")->text().remove(u'&'), q(tariff::RegimeName(tariff::Regime::Previous)));
    trigger("mnuCalcType1");
    // The status bar shows the regime name after a fixed prefix, once the item is chosen.
    EXPECT_EQ(statusText(), QStringLiteral("Алгоритм: ") + q(tariff::RegimeName(tariff::Regime::Previous)));

    // The filing text names the court and the complaint as the table writes them for paper.
    tariff::TDutyParams p;
    // Starting from a default TDutyParams, only the court and the instance are set, and the filing
    // text must hold their paper forms joined by ", ".
    p.Court = tariff::Court::Arbitration;
    p.Instance = tariff::Instance::Appeal;
    const QString filing = QString::fromStdU16String(tariff::CalcFilingText(p));
    EXPECT_TRUE(filing.contains(q(tariff::NamesOf(tariff::Court::Arbitration).document) +
                                QStringLiteral(", ") + q(tariff::NamesOf(tariff::Instance::Appeal).document)))
        << filing.toStdString();
    p.Court = tariff::Court::General;
    p.Instance = tariff::Instance::First;
    // With CourtOrder set on a general court of first instance, the filing text names the court
    // order application form from the same table.
    p.CourtOrder = 1;
    EXPECT_TRUE(QString::fromStdU16String(tariff::CalcFilingText(p))
                    .contains(q(tariff::NamesOf(tariff::Court::General).courtOrderApplication)));
}
