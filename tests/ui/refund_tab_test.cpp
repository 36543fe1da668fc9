// The additional payment and refund tab.

#include "window_fixture.h"

// Each test starts on page 2, the refund tab, so the edits and labels used below are the ones on
// screen.
class RefundTab : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        showPage(2);
    }
    // The label's text names the outcome: the cases below expect one wording for paying more, one
    // for a refund, and a combined wording when the two duties are equal.
    QString verdict() const { return find<QLabel>("P3_Additional_Label")->text(); }
};

TEST_F(RefundTab, VerdictFollowsBothClaims) {
    struct Case {
        const char* initial;
        const char* changed;
        const char* label;
        const char* result;
    };
    // Equal duties, as for 50000 and 90000, give 0 and the combined wording; 100001 against 100000
    // gives a refund of 0,03, since 100001 costs 4000,03.
    const Case cases[] = {
        {"150000", "200000", "К доплате", "1500"},
        {"150000", "100000", "К возврату", "1500"},
        {"50000", "90000", "К доплате / возврату", "0"},
        {"100001", "100000", "К возврату", "0,03"},
    };
    // The cases run in order on one window, so the initial claim ends as the last case's 100001,
    // which the checks after the loop rely on.
    for (const Case& c : cases) {
        retype("P3_Claim1_Edit", QString::fromUtf8(c.initial));
        retype("P3_Claim2_Edit", QString::fromUtf8(c.changed));
        EXPECT_EQ(verdict(), QString::fromUtf8(c.label)) << c.initial << " -> " << c.changed;
        EXPECT_EQ(text("P3_Additional_Edit"), QString::fromUtf8(c.result))
            << c.initial << " -> " << c.changed;
    }
    // The initial claim is this tab's source for the other tabs.
    EXPECT_EQ(text("P1_Claim_Edit"), "100001");
    EXPECT_EQ(text("P4_StateDuty_Edit"), "4000,03");
}

TEST_F(RefundTab, AnEmptyFieldKeepsTheVerdict) {
    retype("P3_Claim1_Edit", "150000");
    retype("P3_Claim2_Edit", "200000");
    // Emptying the changed claim leaves the label and the 1500 from the two claims before it
    // standing.
    retype("P3_Claim2_Edit", "");
    EXPECT_EQ(verdict(), QStringLiteral("К доплате"));
    EXPECT_EQ(text("P3_Additional_Edit"), "1500");
}

TEST_F(RefundTab, LeavingTheInitialClaimEmptyPutsZeroEverywhere) {
    retype("P3_Claim1_Edit", "150000");
    retype("P3_Claim1_Edit", "");
    // Leaving the emptied field writes 0 into it and carries the zero claim to the other tabs; its
    // duty is the same 4000 that 100000 gets.
    tabOut();
    EXPECT_EQ(text("P3_Claim1_Edit"), "0");
    EXPECT_EQ(text("P3_StateDuty1_Edit"), "4000");
    EXPECT_EQ(text("P1_Claim_Edit"), "0");
    EXPECT_EQ(text("P4_Claim_Edit"), "0");
}

TEST_F(RefundTab, LeavingTheSimpleClaimMakesBothClaimsAndDutiesEqual) {
    showPage(0);
    type("P1_Claim_Edit", "150000");
    tabOut();
    for (const char* claim : {"P3_Claim1_Edit", "P3_Claim2_Edit", "P4_Claim_Edit"})
        EXPECT_EQ(text(claim), "150000");
    for (const char* duty :
         {"P2_StateDuty_i_Edit", "P3_StateDuty1_Edit", "P3_StateDuty2_Edit", "P4_StateDuty_Edit"})
        EXPECT_EQ(text(duty), "5500") << duty;
    EXPECT_EQ(verdict(), QStringLiteral("К доплате / возврату"));
    EXPECT_EQ(text("P3_Additional_Edit"), "0");
}

TEST_F(RefundTab, DifferenceBeyondTheRangeOfAnAmountIsEmpty) {
    retype("P3_Claim1_Edit", "1");
    retype("P3_Claim2_Edit", "1");
    // The first refund duty is set to a negative amount and the second to a positive one, so their
    // difference exceeds what an amount holds: the label still says to pay more, but the sum is
    // left empty.
    edit("P3_StateDuty1_Edit")->setText(QStringLiteral("-922337203685477"));
    edit("P3_StateDuty2_Edit")->setText(QStringLiteral("922337203685477"));
    EXPECT_EQ(verdict(), QStringLiteral("К доплате"));
    EXPECT_EQ(text("P3_Additional_Edit"), "");
}
