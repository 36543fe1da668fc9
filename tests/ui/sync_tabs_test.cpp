// Claim and duty mirrored across the tabs.

#include "window_fixture.h"

using SyncTabs = WindowTest;

// Text typed into the Summary tab's duty is copied unchanged to the other three duty fields, even
// when it is not a number, while every claim keeps the 150000 typed on the Simple tab.
TEST_F(SyncTabs, SummaryTabSpreadsOnlyItsDuty) {
    type("P1_Claim_Edit", "150000");
    showPage(1);
    edit("P2_StateDuty_i_Edit")->setText(QStringLiteral("сто рублей"));
    for (const char* duty : {"P1_StateDuty_Edit", "P3_StateDuty1_Edit", "P4_StateDuty_Edit"})
        EXPECT_EQ(text(duty), QStringLiteral("сто рублей")) << duty;
    for (const char* claim : {"P1_Claim_Edit", "P3_Claim1_Edit", "P4_Claim_Edit"})
        EXPECT_EQ(text(claim), "150000");
    // Back on the Simple tab its duty is recomputed from its claim and spread again.
    showPage(0);
    for (const char* duty :
         {"P1_StateDuty_Edit", "P2_StateDuty_i_Edit", "P3_StateDuty1_Edit", "P4_StateDuty_Edit"})
        EXPECT_EQ(text(duty), "5500") << duty;
}

TEST_F(SyncTabs, LinksTabCopiesNothing) {
    type("P1_Claim_Edit", "150000");
    showPage(4);
    // Even an explicit sync from the links tab copies nothing back: a new claim there changes only
    // that tab's duty, 300000 giving 10000 while the Simple tab keeps 5500 for 150000.
    window->Sync_Tabs();
    edit("P4_Claim_Edit")->setText(QStringLiteral("300000"));
    EXPECT_EQ(text("P1_Claim_Edit"), "150000");
    EXPECT_EQ(text("P4_StateDuty_Edit"), "10000");
    EXPECT_EQ(text("P1_StateDuty_Edit"), "5500");
}

// A claim typed on the distribution tab reaches the other claims and recomputes every duty, so
// 300000 gives 10000 everywhere, the Summary total included.
TEST_F(SyncTabs, DistributionClaimSpreadsAndRecomputesTheOtherTabs) {
    showPage(3);
    retype("P4_Claim_Edit", "300000");
    for (const char* claim : {"P1_Claim_Edit", "P3_Claim1_Edit"}) EXPECT_EQ(text(claim), "300000") << claim;
    for (const char* duty : {"P1_StateDuty_Edit", "P2_StateDuty_i_Edit", "P3_StateDuty1_Edit"})
        EXPECT_EQ(text(duty), "10000") << duty;
    EXPECT_EQ(text("P2_Total_Edit"), "10000");
}

// After leaving a bare "0", the third tab's second claim reads "0" and its duty 4000.
TEST_F(SyncTabs, LeavingAnEmptyOrZeroSimpleClaimCopiesNoClaim) {
    type("P1_Claim_Edit", "0");
    tabOut();
    EXPECT_EQ(text("P3_Claim2_Edit"), "0");
    EXPECT_EQ(text("P3_StateDuty2_Edit"), "4000");
    // A claim like "00" is not the bare zero and is copied.
    retype("P1_Claim_Edit", "00");
    tabOut();
    EXPECT_EQ(text("P3_Claim2_Edit"), "00");
    EXPECT_EQ(text("P3_StateDuty2_Edit"), "4000");
}
