// The Simple tab: typing a claim, the options and their cascades.

#include "window_fixture.h"

using SimpleTab = WindowTest;

// Typing into the first tab's claim spreads the claim and its duty to the other tabs' receiving
// fields. Their own handlers then recompute the Summary total and the distribution from what they
// received. The refund tab's second claim is not a receiver, so it keeps its opening "0".
TEST_F(SimpleTab, TypingAClaimShowsItsDutyAndSpreadsClaimAndDuty) {
    type("P1_Claim_Edit", "150000");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "5500");
    for (const char* claim : {"P3_Claim1_Edit", "P4_Claim_Edit"}) EXPECT_EQ(text(claim), "150000") << claim;
    for (const char* duty : {"P2_StateDuty_i_Edit", "P3_StateDuty1_Edit", "P4_StateDuty_Edit"})
        EXPECT_EQ(text(duty), "5500") << duty;
    // The other tabs recomputed with what they received.
    EXPECT_EQ(text("P2_Total_Edit"), "5500");
    EXPECT_EQ(text("P4_Denied_Edit"), "150000");
    EXPECT_EQ(text("P4_ToDefendant_Edit"), "5500");
    EXPECT_EQ(text("P4_ToPlaintiff_Edit"), "0");
    // The changed claim of the refund tab is left alone.
    EXPECT_EQ(text("P3_Claim2_Edit"), "0");
}

// type adds keys to what the field already holds, so the second call extends the claim to
// "100001,7" rather than replacing it. The duty is recomputed after those keys and gains a kopeck
// part after the comma.
TEST_F(SimpleTab, DutyFollowsEveryKeystrokeWithKopecks) {
    type("P1_Claim_Edit", "100001");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "4000,03");
    type("P1_Claim_Edit", ",7");
    EXPECT_EQ(text("P1_Claim_Edit"), "100001,7");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "4000,05");
}

// retype replaces the whole text. A bare "0" or an empty claim does not recompute on its own; the
// duty changes only once an option click forces a recalculation.
TEST_F(SimpleTab, BareZeroOrEmptyClaimKeepsTheLastDutyUntilTheNextRecalculation) {
    type("P1_Claim_Edit", "200000");
    ASSERT_EQ(text("P1_StateDuty_Edit"), "7000");
    retype("P1_Claim_Edit", "0");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "7000");
    // Any option click recomputes, and the bare "0" then shows the duty of a zero claim under
    // the options in force: half of 4000 for a court order.
    click("P1_CourtOrder_CheckBox");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "2000");
    retype("P1_Claim_Edit", "");
    EXPECT_EQ(text("P1_Claim_Edit"), "");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "2000");
}

// Clicking into the claim empties it only when it holds exactly "0". Either way the click
// recomputes the duty, so "300001" stays as typed and still gets a fresh duty.
TEST_F(SimpleTab, ClickingAZeroClaimEmptiesItAndShowsTheDutyOfAZeroClaim) {
    type("P1_Claim_Edit", "0");
    click("P1_Claim_Edit");
    EXPECT_EQ(text("P1_Claim_Edit"), "");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "4000");
    // Any other claim is left as it is, but still recomputed.
    retype("P1_Claim_Edit", "300001");
    click("P1_Claim_Edit");
    EXPECT_EQ(text("P1_Claim_Edit"), "300001");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "10000,03");
}

// Choosing the arbitration court unticks the consumer-protection option in both the check box and
// CurParams, and disables the box. Going back to the general court enables the box again but
// leaves it unticked, so the duty stays without the option.
TEST_F(SimpleTab, ArbitrationCourtUnticksAndDisablesConsumerProtection) {
    type("P1_Claim_Edit", "2000000");
    click("P1_ConsumerProtection_CheckBox");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "10000");
    click("P1_AS_Radio");
    auto* consumer = find<QCheckBox>("P1_ConsumerProtection_CheckBox");
    EXPECT_FALSE(consumer->isChecked());
    EXPECT_FALSE(consumer->isEnabled());
    EXPECT_EQ(window->CurParams.ConsumerProtection, 0);
    EXPECT_EQ(text("P1_StateDuty_Edit"), "85000");
    click("P1_SOU_Radio");
    EXPECT_TRUE(consumer->isEnabled());
    EXPECT_FALSE(consumer->isChecked());
    EXPECT_EQ(text("P1_StateDuty_Edit"), "35000");
}

// The payer choice is enabled only above the first instance. Going back to the first instance
// disables the legal-entity button but keeps it checked, and CurParams still says LegalEntity,
// while the duty shown is the first-instance one.
TEST_F(SimpleTab, PayerCountsOnlyAboveTheFirstInstanceAndKeepsItsChoice) {
    type("P1_Claim_Edit", "100");
    auto* legal = find<QRadioButton>("P1_UL_Radio");
    click("P1_AK_Radio");
    EXPECT_TRUE(legal->isEnabled());
    EXPECT_EQ(text("P1_StateDuty_Edit"), "3000"); // appeal, individual
    click("P1_UL_Radio");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "15000");
    click("P1_KN_Radio");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "25000");
    click("P1_FI_Radio");
    EXPECT_FALSE(legal->isEnabled());
    EXPECT_TRUE(legal->isChecked());
    EXPECT_EQ(window->CurParams.Payer, tariff::Payer::LegalEntity);
    EXPECT_EQ(text("P1_StateDuty_Edit"), "4000");
}

// The caption colour is read from the palette: black (0,0,0) while the option is enabled, grey
// (128,128,128) once the court order is unticked.
TEST_F(SimpleTab, UntickingTheCourtOrderGreysAndUnticksTheOption) {
    auto* option = find<QCheckBox>("CorrectCourtOptionFor500");
    click("P1_CourtOrder_CheckBox");
    EXPECT_TRUE(option->isEnabled());
    EXPECT_EQ(option->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    click("CorrectCourtOptionFor500");
    EXPECT_TRUE(option->isChecked());
    click("P1_CourtOrder_CheckBox");
    EXPECT_FALSE(option->isEnabled());
    EXPECT_FALSE(option->isChecked());
    EXPECT_EQ(option->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(window->CurParams.CourtOrder, 0);
}

// With a single claim, ticking the option beside the court order leaves the shown duty as it was.
TEST_F(SimpleTab, CourtOrderOptionNeverChangesTheSingleDuty) {
    type("P1_Claim_Edit", "1000000");
    click("P1_CourtOrder_CheckBox");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "12500");
    click("CorrectCourtOptionFor500");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "12500");
}
