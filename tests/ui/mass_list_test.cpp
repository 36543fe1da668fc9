// The mass list: a column of claims priced line by line.

#include <QAccessible>
#include <QTextBlock>
#include <vector>

#include "window_fixture.h"

class MassList : public WindowTest {
protected:
    void typeLines(const QStringList& lines) {
        TMemo* input = memo("P1_MassCalc_Memo");
        input->setFocus(Qt::MouseFocusReason);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(input, Qt::Key_Return);
            QTest::keyClicks(input, lines[i]);
        }
    }
    QStringList results() const { return lineView("P1_MassResult_Memo")->Lines(); }
};

// A line that holds no amount is no claim: it gets an empty result line, so the
// lists stay aligned and no duty stands beside nothing.
struct NoClaimCase {
    const char* what;
    const char* list; // UTF-8, lines separated by "\n"
    std::vector<const char*> results;
};

void PrintTo(const NoClaimCase& c, std::ostream* os) {
    *os << c.what;
}

class MassListNoClaim : public MassList, public ::testing::WithParamInterface<NoClaimCase> {};

TEST_P(MassListNoClaim, LineWithoutAnAmountGetsAnEmptyResultLine) {
    const NoClaimCase& c = GetParam();
    // Texts the key filter would not let in arrive by a paste or a drop.
    memo("P1_MassCalc_Memo")->setPlainText(QString::fromUtf8(c.list));
    QStringList expected;
    for (const char* line : c.results) expected.append(QString::fromUtf8(line));
    EXPECT_EQ(results(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MassListNoClaim,
    ::testing::Values(NoClaimCase{"empty line between claims", "100000\n\n300001", {"4000", "", "10000,03"}},
                      NoClaimCase{"empty lines only", "\n\n", {"", ""}},
                      NoClaimCase{"blank inside the number", "12 34\n300001", {"", "10000,03"}},
                      NoClaimCase{"letters", "сто тысяч\n100000", {"", "4000"}},
                      NoClaimCase{"beyond the range of amounts", "99999999999999999999", {""}},
                      // A zero written as such is a claim of zero and keeps its duty.
                      NoClaimCase{"zero", "0\n0,00", {"4000", "4000"}},
                      // The break after the last line makes no line at all.
                      NoClaimCase{"final line break", "100000\n", {"4000"}}));

TEST_F(MassList, LineEmptiedAndRefilledLosesAndRegainsItsDuty) {
    typeLines({"100000", "25", "300001"});
    TMemo* input = memo("P1_MassCalc_Memo");
    QTextCursor line(input->document()->findBlockByNumber(1));
    line.movePosition(QTextCursor::EndOfBlock);
    input->setTextCursor(line);
    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_EQ(results(), QStringList({"4000", "", "10000,03"}));
    QTest::keyClicks(input, "0");
    EXPECT_EQ(results(), QStringList({"4000", "4000", "10000,03"}));
}

TEST_F(MassList, FinalLineBreakAddsNoLineUntilSomethingIsTyped) {
    typeLines({"1000000"});
    QTest::keyClick(memo("P1_MassCalc_Memo"), Qt::Key_Return);
    EXPECT_EQ(results(), QStringList({"25000"}));
    QTest::keyClicks(memo("P1_MassCalc_Memo"), "2");
    EXPECT_EQ(results(), QStringList({"25000", "4000"}));
}

TEST_F(MassList, DeletingLinesLeavesAsManyResults) {
    typeLines({"1", "200000", "3", "500000", "5"});
    ASSERT_EQ(results().size(), 5);
    TMemo* input = memo("P1_MassCalc_Memo");
    input->moveCursor(QTextCursor::End);
    for (int i = 0; i < 9; ++i) QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_EQ(input->Lines(), QStringList({"1", "200000", "3"}));
    EXPECT_EQ(results(), QStringList({"4000", "7000", "4000"}));
    input->selectAll();
    QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_TRUE(results().isEmpty());
}

// The option prices a court-order line above 500 000 as a claim, as its caption says: no court
// issues an order for more. 500 000,00 is still an order; a later line under the limit is one again.
TEST_F(MassList, OptionPricesCourtOrderLinesAbove500000AsClaims) {
    const struct {
        const char* court;
        QStringList option;   // the results with the option ticked
        QStringList noOption; // and without it: every line a court order
        QStringList claims;   // the court order unticked
    } cases[] = {
        {"P1_SOU_Radio",
         {"7500", "15000", "20000", "20000", "5000"},
         {"7500", "7500", "10000", "10000", "5000"},
         {"15000", "15000", "20000", "20000", "10000"}},
        {"P1_AS_Radio",
         {"15000", "30000", "42500", "42500", "10000"},
         {"15000", "15000", "21250", "21250", "10000"},
         {"30000", "30000", "42500", "42500", "20000"}},
    };
    typeLines({"500000", "500000,01", "750000", "750000,01", "300000"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.court);
        click(c.court);
        click("P1_CourtOrder_CheckBox");
        EXPECT_EQ(results(), c.noOption);
        click("CorrectCourtOptionFor500");
        EXPECT_EQ(results(), c.option);
        EXPECT_EQ(window->CurParams.CourtOrder, 1);
        // Unticking the court order greys and clears the option; every line is a claim again.
        click("P1_CourtOrder_CheckBox");
        EXPECT_EQ(results(), c.claims);
    }
}

TEST_F(MassList, OptionChangesRecomputeEveryLine) {
    typeLines({"100000", "2000000"});
    click("P1_AS_Radio");
    EXPECT_EQ(results(), QStringList({"10000", "85000"}));
    trigger("mnuCalcType1");
    EXPECT_EQ(results(), QStringList({"4000", "33000"}));
    click("P1_AK_Radio");
    EXPECT_EQ(results(), QStringList({"3000", "3000"}));
}

TEST_F(MassList, ResultListReadsOutToAssistiveTechnology) {
    typeLines({"100000", "300001"});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(lineView("P1_MassResult_Memo"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->textInterface(), nullptr);
    EXPECT_EQ(list->textInterface()->text(0, -1), QStringLiteral("4000\n10000,03"));
    EXPECT_TRUE(list->state().readOnly);
    EXPECT_EQ(list->text(QAccessible::Name), lineView("P1_MassResult_Memo")->accessibleName());
}

TEST_F(MassList, TextReadsTheLinesAsTheyArePriced) {
    // A no-break space is no blank to the amount reader: the line holds no amount, and
    // the list's text must not turn it into a line that reads as 5.
    const QString line = QStringLiteral("5") + QChar(0x00A0);
    memo("P1_MassCalc_Memo")->setPlainText(line + QStringLiteral("\n300001"));
    EXPECT_EQ(results(), QStringList({"", "10000,03"}));
    EXPECT_EQ(memo("P1_MassCalc_Memo")->toPlainText(), line + QStringLiteral("\n300001"));
}
