// The mass list remembers duties between recalculations; whatever the user does, it
// must show exactly what pricing every line afresh would.

#include <QScrollBar>
#include <QTextBlock>
#include <random>

#include "ui/entry/money_text.h"
#include "window_fixture.h"

namespace {

// Every line priced afresh, as the straightforward recalculation does it; a line
// that holds no amount gets no duty.
QStringList PricedAfresh(const QStringList& lines, tariff::TDutyParams params, bool courtOrder, bool option) {
    // The params arrive by value, so setting Claim and CourtOrder per line never reaches the
    // caller's copy.
    QStringList duties;
    for (const QString& line : lines) {
        const std::optional<tariff::Money> claim = QReadMoney(line);
        // An empty duty keeps the result list aligned line for line with the input.
        if (!claim) {
            duties.append(QString());
            continue;
        }
        params.Claim = *claim;
        // With the option, a court-order line above the limit is priced as a claim by clearing
        // CourtOrder for this line only.
        if (courtOrder && option && params.Claim > tariff::kCourtOrderClaimLimit) params.CourtOrder = 0;
        duties.append(MoneyToQStr(tariff::CalcStateDuty(params)));
        // CourtOrder is restored from the tick before the next line, so a line above the limit
        // does not make a later line under it a claim too.
        params.CourtOrder = courtOrder ? 1 : 0;
    }
    return duties;
}

} // namespace

class MassListConsistency : public WindowTest {
protected:
    TMemo* input() const { return memo("P1_MassCalc_Memo"); }
    TLineView* results() const { return lineView("P1_MassResult_Memo"); }

    // Checks first that the input's Lines() match its plain text split at line breaks, and then
    // that the result list equals every line priced afresh with the window's current params and
    // ticks.
    void expectFreshResults(const std::string& step) {
        const QStringList lines = input()->Lines();
        // The list's lines are its text's lines.
        QString text = input()->toPlainText();
        // One final break makes no line: "100000\n" is the single line "100000". Empty text must
        // give no lines at all, where split would give one empty line.
        if (text.endsWith(u'\n')) text.chop(1);
        ASSERT_EQ(lines, text.isEmpty() && lines.isEmpty() ? QStringList() : text.split(u'\n')) << step;
        const bool courtOrder = find<QCheckBox>("P1_CourtOrder_CheckBox")->isChecked();
        auto* option = find<QCheckBox>("CorrectCourtOptionFor500");
        // The option counts only while it is enabled and the court order is ticked, as the window
        // itself reads it.
        const bool claimOption = courtOrder && option->isEnabled() && option->isChecked();
        ASSERT_EQ(results()->Lines(), PricedAfresh(lines, window->CurParams, courtOrder, claimOption))
            << step;
    }

    void placeCaret(std::mt19937& rng) {
        QTextCursor cursor = input()->textCursor();
        // characterCount() includes the document's closing paragraph separator, so valid positions
        // run from 0 to length inclusive.
        const int length = input()->document()->characterCount() - 1;
        cursor.setPosition(static_cast<int>(rng() % static_cast<unsigned>(length + 1)));
        // One time in four the caret extends to a second random position, so the typed key or the
        // paste replaces a selection.
        if (rng() % 4 == 0)
            cursor.setPosition(static_cast<int>(rng() % static_cast<unsigned>(length + 1)),
                               QTextCursor::KeepAnchor);
        input()->setTextCursor(cursor);
    }
};

TEST_F(MassListConsistency, RandomEditsPastesAndOptionsMatchPricingAfresh) {
    const char* options[] = {"P1_AS_Radio",
                             "P1_SOU_Radio",
                             "P1_AK_Radio",
                             "P1_FI_Radio",
                             "P1_UL_Radio",
                             "P1_FL_Radio",
                             "P1_CourtOrder_CheckBox",
                             "CorrectCourtOptionFor500",
                             "P1_ConsumerProtection_CheckBox"};
    const QString pastes[] = {QStringLiteral("1 500 000; 750000,01\r\n750000"), QStringLiteral("абв"),
                              QStringLiteral("12.5\n\n7\n"),
                              QStringLiteral("100000\r\n200000\r\n300000\r\n")};
    // The fixed seed makes all 600 steps repeat exactly, so a failing step can be replayed.
    std::mt19937 rng(77);
    input()->setPlainText(QStringLiteral("100000\n750001\n\n2000000\n5"));
    expectFreshResults("start");
    for (int step = 0; step < 600; ++step) {
        // Out of ten kinds: 0 to 4 are keystrokes, 5 and 6 are pastes, 7 and 8 are option clicks,
        // and 9 switches the regime.
        const auto kind = static_cast<unsigned>(rng() % 10);
        std::string what;
        if (kind < 5) {
            placeCaret(rng);
            input()->setFocus();
            const Qt::Key keys[] = {Qt::Key_0,      Qt::Key_5,         Qt::Key_9,     Qt::Key_Comma,
                                    Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete};
            const Qt::Key key = keys[rng() % std::size(keys)];
            QTest::keyClick(input(), key);
            what = "key " + std::to_string(key);
        } else if (kind < 7) {
            placeCaret(rng);
            QApplication::clipboard()->setText(pastes[rng() % std::size(pastes)]);
            input()->setFocus();
            QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier);
            what = "paste";
        } else if (kind < 9) {
            const char* name = options[rng() % std::size(options)];
            // A greyed option is skipped, yet the step is still checked against pricing afresh.
            if (find(name)->isEnabled()) click(name);
            what = std::string("click ") + name;
        } else {
            trigger(rng() % 2 ? "mnuCalcType0" : "mnuCalcType1");
            what = "regime";
        }
        expectFreshResults("step " + std::to_string(step) + ": " + what);
        // Stops at the first fatal mismatch, so later steps add no noise from a state that is
        // already wrong.
        if (HasFatalFailure()) return;
    }
}

TEST_F(MassListConsistency, ClearingBothListsAndStartingAgain) {
    input()->setPlainText(QStringLiteral("1\n2\n3"));
    trigger("Main_Menu_Calculation_Clear");
    EXPECT_TRUE(results()->Lines().isEmpty());
    type("P1_MassCalc_Memo", "300001");
    expectFreshResults("after clear");
}

TEST_F(MassListConsistency, RewritingOneLineKeepsTheResultListWhereTheUserScrolledIt) {
    QStringList lines;
    // 400 claims from 100000 to 100399, enough for the result bar to scroll past 300.
    for (int i = 0; i < 400; ++i) lines.append(QString::number(100000 + i));
    input()->setPlainText(lines.join(u'\n'));
    QScrollBar* bar = results()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(200);
    // A line in view, so that the caret moving there scrolls neither list.
    QTextCursor cursor(input()->document()->findBlockByNumber(202));
    cursor.movePosition(QTextCursor::EndOfBlock);
    input()->setTextCursor(cursor);
    input()->setFocus();
    QTest::keyClick(input(), Qt::Key_0);
    EXPECT_EQ(bar->value(), 200);
    EXPECT_EQ(input()->verticalScrollBar()->value(), 200);
    EXPECT_EQ(results()->Lines().at(202), "25020,2");
    expectFreshResults("scrolled");
}
