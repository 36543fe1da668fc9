// The Summary tab's total.

#include "window_fixture.h"

using SummaryTab = WindowTest;

TEST_F(SummaryTab, TotalIsTheExactSumOfTheSixInputs) {
    showPage(1);
    retype("P2_StateDuty_n_Edit", "300");
    retype("P2_Add1_Edit", "0,5");
    retype("P2_Add4_Edit", "0,0001");
    EXPECT_EQ(text("P2_Total_Edit"), "300,5001");
    // A word pasted into a field adds nothing.
    edit("P2_Add2_Edit")->setText(QStringLiteral("сто"));
    EXPECT_EQ(text("P2_Total_Edit"), "300,5001");
    // Extremes whose partial sums leave the range still add up exactly.
    edit("P2_Add1_Edit")->setText(QStringLiteral("922337203685477,5807"));
    edit("P2_Add2_Edit")->setText(QStringLiteral("922337203685477,5807"));
    edit("P2_Add3_Edit")->setText(QStringLiteral("-922337203685477,5808"));
    edit("P2_Add4_Edit")->setText(QStringLiteral("-922337203685477,5808"));
    EXPECT_EQ(text("P2_Total_Edit"), "299,9998");
}

TEST_F(SummaryTab, TotalBeyondTheRangeOfAnAmountIsEmpty) {
    showPage(1);
    edit("P2_Add1_Edit")->setText(QStringLiteral("922337203685477"));
    edit("P2_Add2_Edit")->setText(QStringLiteral("922337203685477"));
    EXPECT_EQ(text("P2_Total_Edit"), "");
    edit("P2_Add2_Edit")->setText(QStringLiteral("0,5807"));
    EXPECT_EQ(text("P2_Total_Edit"), "922337203685477,5807");
}

TEST_F(SummaryTab, PictureCopiesTheSimpleDutyAndSpreadsIt) {
    type("P1_Claim_Edit", "1000000");
    // A regime change on the links tab renews only the Simple and first refund duties.
    showPage(4);
    trigger("mnuCalcType1");
    ASSERT_EQ(text("P1_StateDuty_Edit"), "13200");
    showPage(1);
    EXPECT_EQ(text("P2_Total_Edit"), "25000");
    click("P2_Image1");
    EXPECT_EQ(text("P2_StateDuty_i_Edit"), "13200");
    EXPECT_EQ(text("P2_Total_Edit"), "13200");
    EXPECT_EQ(text("P4_StateDuty_Edit"), "13200");
    // The claim fields are not the Summary tab's business.
    EXPECT_EQ(text("P4_Claim_Edit"), "1000000");
}

TEST_F(SummaryTab, ClickedZeroTotalEmptiesAndComesBackOnLeaving) {
    showPage(1);
    click("P2_Total_Edit");
    EXPECT_EQ(text("P2_Total_Edit"), "");
    tabOut();
    EXPECT_EQ(text("P2_Total_Edit"), "0");
    click("P2_StateDuty_i_Edit");
    tabOut();
    EXPECT_EQ(text("P2_StateDuty_i_Edit"), "4000");
    EXPECT_EQ(text("P2_Total_Edit"), "4000");
}
