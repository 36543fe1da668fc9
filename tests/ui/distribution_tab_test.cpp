// The distribution tab: shares of the duty for plaintiff and defendant.

#include "window_fixture.h"

class DistributionTab : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        showPage(3);
    }
    QColor claimColour() const { return edit("P4_Claim_Edit")->palette().color(QPalette::Base); }
};

TEST_F(DistributionTab, SharesFollowTheGrantedAndRefusedParts) {
    struct Case {
        const char* claim;
        const char* satisfied;
        const char* duty;
        const char* denied;
        const char* plaintiff;
        const char* defendant;
    };
    const Case cases[] = {
        // Percentages are rounded to four places first: 33,3333 % and 66,6667 %.
        {"150000", "50000", "5500", "100000", "1833,3315", "3666,6685"},
        {"300000", "100000", "10000", "200000", "3333,33", "6666,67"},
        // 0,00005 % rounds to nothing and 99,99995 % to the whole.
        {"2000000", "1", "35000", "1999999", "0", "35000"},
        {"150000", "150000", "5500", "0", "0", "0"},
        // Equal amounts written differently count as equal.
        {"150000", "150000,00", "5500", "0", "0", "0"},
        // More granted than claimed: nothing is refused or divided.
        {"150000", "200000", "5500", "0", "0", "0"},
        // Nothing granted: the defendant bears the whole duty.
        {"150000", "", "5500", "150000", "0", "5500"},
    };
    for (const Case& c : cases) {
        retype("P4_Claim_Edit", QString::fromUtf8(c.claim));
        retype("P4_Satisfied_Edit", QString::fromUtf8(c.satisfied));
        EXPECT_EQ(text("P4_StateDuty_Edit"), QString::fromUtf8(c.duty)) << c.claim << " / " << c.satisfied;
        EXPECT_EQ(text("P4_Denied_Edit"), QString::fromUtf8(c.denied)) << c.claim << " / " << c.satisfied;
        EXPECT_EQ(text("P4_ToPlaintiff_Edit"), QString::fromUtf8(c.plaintiff))
            << c.claim << " / " << c.satisfied;
        EXPECT_EQ(text("P4_ToDefendant_Edit"), QString::fromUtf8(c.defendant))
            << c.claim << " / " << c.satisfied;
    }
}

TEST_F(DistributionTab, ClaimTurnsRedWhenMoreIsGrantedAndOnlyTheGrantRecolours) {
    const QColor initial = claimColour();
    retype("P4_Claim_Edit", "100000");
    EXPECT_EQ(claimColour(), initial);
    retype("P4_Satisfied_Edit", "200000");
    EXPECT_EQ(claimColour(), QColor(255, 0, 0));
    retype("P4_Claim_Edit", "300000");
    EXPECT_EQ(claimColour(), QColor(255, 0, 0));
    retype("P4_Satisfied_Edit", "300000");
    EXPECT_EQ(claimColour(), QColor(255, 255, 255));
    retype("P4_Satisfied_Edit", "");
    EXPECT_EQ(claimColour(), QColor(255, 255, 255));
}

TEST_F(DistributionTab, DeniedAmountCannotBeOverwritten) {
    retype("P4_Claim_Edit", "150000");
    retype("P4_Satisfied_Edit", "50000");
    retype("P4_Denied_Edit", "7");
    EXPECT_EQ(text("P4_Denied_Edit"), "100000");
    retype("P4_Satisfied_Edit", "150000");
    retype("P4_Denied_Edit", "7");
    EXPECT_EQ(text("P4_Denied_Edit"), "0");
}

TEST_F(DistributionTab, ZeroClaimShowsTheDutyOfAZeroClaimEverywhere) {
    retype("P4_Claim_Edit", "150000");
    retype("P4_Claim_Edit", "0");
    for (const char* duty :
         {"P1_StateDuty_Edit", "P2_StateDuty_i_Edit", "P3_StateDuty1_Edit", "P4_StateDuty_Edit"})
        EXPECT_EQ(text(duty), "4000") << duty;
}

TEST_F(DistributionTab, SharesThatCannotBeComputedShowZero) {
    // A pasted negative grant against a zero claim would divide by zero.
    retype("P4_Claim_Edit", "0");
    edit("P4_Satisfied_Edit")->setText(QStringLiteral("-5"));
    EXPECT_EQ(text("P4_Denied_Edit"), "5");
    EXPECT_EQ(text("P4_ToPlaintiff_Edit"), "0");
    EXPECT_EQ(text("P4_ToDefendant_Edit"), "0");
    // A pasted duty so large that a share leaves the range of an amount.
    retype("P4_Claim_Edit", "1");
    edit("P4_Satisfied_Edit")->setText(QStringLiteral("-922337203685"));
    EXPECT_EQ(text("P4_ToPlaintiff_Edit"), "0");
    EXPECT_EQ(text("P4_ToDefendant_Edit"), "0");
}
