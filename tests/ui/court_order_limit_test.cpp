// A court order asked for above 500 000 rubles, which no court issues: the Simple tab's duty keeps
// the order's figure, marked and explained on the field; the mass list counts such lines aloud.

#include <QAccessible>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <vector>

#include "window_fixture.h"

namespace {

// The rule and the claim's duty, written as the filing calculation writes amounts: digit groups
// joined by no-break spaces, kopecks only where there are some.
QString Note(const char* basis, const char* claimDuty) {
    QString note =
        QStringLiteral(
            "Судебный приказ невозможен: сумма свыше 500_000 руб. (%1); госпошлина за иск — %2 руб.")
            .arg(QString::fromUtf8(basis), QString::fromUtf8(claimDuty));
    return note.replace(u'_', QChar(0x00A0));
}

const char* const kGeneral = "ч. 1 ст. 121 ГПК РФ";
const char* const kArbitration = "п. 1 ст. 229.2 АПК РФ";

struct LimitCase {
    const char* what;
    const char* court;
    const char* claim;
    const char* basis;     // nullptr where the order is within reach
    const char* claimDuty; // the same claim's duty as a claim
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.what;
}

class CourtOrderLimit : public WindowTest {
protected:
    TEdit* duty() const { return edit("P1_StateDuty_Edit"); }
    QAction* mark() const { return duty()->findChild<QAction*>(QStringLiteral("NoticeMark")); }
    // The note as the eye and a screen reader get it, once it is shown at all.
    void expectNote(const QString& note) const {
        EXPECT_TRUE(duty()->IsMarkedWithNotice());
        ASSERT_NE(mark(), nullptr);
        EXPECT_TRUE(mark()->isVisible());
        EXPECT_EQ(duty()->toolTip(), note);
        EXPECT_EQ(mark()->toolTip(), note);
        EXPECT_EQ(duty()->accessibleDescription(), note);
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(duty());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(QAccessible::Description), note);
    }
    void expectNoNote(const QString& ownTip, const QString& ownDescription) const {
        EXPECT_FALSE(duty()->IsMarkedWithNotice());
        if (mark() != nullptr) {
            EXPECT_FALSE(mark()->isVisible());
        }
        EXPECT_EQ(duty()->toolTip(), ownTip);
        EXPECT_EQ(duty()->accessibleDescription(), ownDescription);
    }
};

class CourtOrderLimitField : public CourtOrderLimit, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CourtOrderLimitField, KeepsTheOrdersFigureAndSaysWhyNoOrder) {
    const LimitCase& c = GetParam();
    const QString ownTip = duty()->toolTip();
    const QString ownDescription = duty()->accessibleDescription();
    click(c.court);
    click("P1_CourtOrder_CheckBox");
    retype("P1_Claim_Edit", QString::fromUtf8(c.claim));
    // The figure is the order's, as asked.
    tariff::TDutyParams order = window->CurParams;
    order.Claim = tariff::StrToMoney(QString::fromUtf8(c.claim).toStdU16String());
    EXPECT_EQ(duty()->text(), QString::fromStdU16String(tariff::MoneyToStr(tariff::CalcStateDuty(order))));
    if (c.basis == nullptr) {
        expectNoNote(ownTip, ownDescription);
        return;
    }
    expectNote(Note(c.basis, c.claimDuty));
    // Without the court order the field holds the claim's duty and no mark.
    click("P1_CourtOrder_CheckBox");
    expectNoNote(ownTip, ownDescription);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, CourtOrderLimitField,
    ::testing::Values(
        LimitCase{"general court above the limit", "P1_SOU_Radio", "1500000", kGeneral, "30_000"},
        LimitCase{"general court a kopeck above", "P1_SOU_Radio", "500000,01", kGeneral, "15_000"},
        LimitCase{"claim duty with kopecks", "P1_SOU_Radio", "1000049,49", kGeneral, "25_000,49"},
        LimitCase{"general court at the limit", "P1_SOU_Radio", "500000,00", nullptr, nullptr},
        LimitCase{"arbitration above the limit", "P1_AS_Radio", "750000", kArbitration, "42_500"},
        LimitCase{"arbitration at the limit", "P1_AS_Radio", "500000", nullptr, nullptr}));

// The mark follows the claim and every option that takes the order out of play, and goes with the
// figure when the field is cleared.
TEST_F(CourtOrderLimit, MarkGoesWhenTheOrderIsWithinReachOrNotAsked) {
    const QString ownTip = duty()->toolTip();
    const QString ownDescription = duty()->accessibleDescription();
    const QString note = Note(kGeneral, "30_000");
    click("P1_CourtOrder_CheckBox");
    type("P1_Claim_Edit", QStringLiteral("1500000"));
    expectNote(note);
    retype("P1_Claim_Edit", QStringLiteral("500000"));
    expectNoNote(ownTip, ownDescription);
    retype("P1_Claim_Edit", QStringLiteral("1500000"));
    expectNote(note);
    // A complaint's fee knows no court order.
    click("P1_AK_Radio");
    expectNoNote(ownTip, ownDescription);
    click("P1_FI_Radio");
    expectNote(note);
    // In arbitration the other code's rule, and that court's claim duty.
    click("P1_AS_Radio");
    expectNote(Note(kArbitration, "70_000"));
    click("P1_SOU_Radio");
    expectNote(note);
    trigger("Main_Menu_Calculation_Clear");
    expectNoNote(ownTip, ownDescription);
}

class OrdersAboveLimitInTheMassList : public WindowTest {
protected:
    QLabel* note() const { return find<QLabel>("P1_OrdersAboveLimit_Label"); }
    void typeLines(const char* keys) {
        QWidget* list = find("P1_MassCalc_Memo");
        list->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(list, QString::fromUtf8(keys));
    }
};

// Lines above 500 000 priced as orders, with the option unticked (its default), are counted in the
// list's group, and the note names the option that prices them as claims.
TEST_F(OrdersAboveLimitInTheMassList, CountsTheLinesAndPointsAtTheOption) {
    typeLines("100000\r600000\r500000\r750000,50\r\r2000000");
    EXPECT_FALSE(note()->isVisible()); // no court order asked
    click("P1_CourtOrder_CheckBox");
    ASSERT_TRUE(note()->isVisible());
    EXPECT_TRUE(note()->text().contains(QStringLiteral(": 3 стр."))) << note()->text().toStdString();
    const QString option = find<QCheckBox>("CorrectCourtOptionFor500")->text();
    EXPECT_TRUE(note()->toolTip().contains(QStringLiteral("«") + option + QStringLiteral("»")));
    EXPECT_TRUE(note()->toolTip().contains(QStringLiteral("судебный приказ: 3.")));
    EXPECT_EQ(note()->accessibleDescription(), note()->toolTip());

    // One line fewer above the limit, and the count follows.
    TMemo* list = memo("P1_MassCalc_Memo");
    QTextCursor last = list->textCursor();
    last.movePosition(QTextCursor::End);
    last.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    list->setTextCursor(last);
    QTest::keyClicks(list, QStringLiteral("100"));
    EXPECT_TRUE(note()->text().contains(QStringLiteral(": 2 стр."))) << note()->text().toStdString();

    // The option prices them as claims: nothing left to say.
    click("CorrectCourtOptionFor500");
    EXPECT_FALSE(note()->isVisible());
    click("CorrectCourtOptionFor500");
    EXPECT_TRUE(note()->isVisible());
    // A complaint is no order, nor is a list within the limit.
    click("P1_AK_Radio");
    EXPECT_FALSE(note()->isVisible());
    click("P1_FI_Radio");
    EXPECT_TRUE(note()->isVisible());
    click("P1_CourtOrder_CheckBox");
    EXPECT_FALSE(note()->isVisible());
}

// The note stands on the group's title line beside the caption, inside the group, and moves
// nothing: the lists stay where they were.
TEST_F(OrdersAboveLimitInTheMassList, StandsBesideTheGroupsCaption) {
    auto* group = find<QGroupBox>("GroupBox1");
    const QRect input = find("P1_MassCalc_Memo")->geometry();
    const QRect results = find("P1_MassResult_Memo")->geometry();
    const QRect option = find("CorrectCourtOptionFor500")->geometry();
    click("P1_CourtOrder_CheckBox");
    typeLines("600000");
    ASSERT_TRUE(note()->isVisible());
    QStyleOptionGroupBox box;
    box.initFrom(group);
    box.text = group->title();
    box.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title =
        group->style()->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, group);
    const QRect shown = note()->geometry();
    EXPECT_GT(shown.left(), title.right());
    EXPECT_TRUE(group->rect().contains(shown));
    EXPECT_LE(shown.bottom(), option.top());
    // Its whole text has room.
    EXPECT_GE(shown.width(), note()->fontMetrics().horizontalAdvance(note()->text()));
    EXPECT_EQ(find("P1_MassCalc_Memo")->geometry(), input);
    EXPECT_EQ(find("P1_MassResult_Memo")->geometry(), results);
    EXPECT_EQ(find("CorrectCourtOptionFor500")->geometry(), option);
}

} // namespace
