// What a screen reader is told when the user's typing changes a result: once the
// typing pauses, the result shown, with its figure, said where the focus is.

#include <QAccessible>
#include <QSignalSpy>

#include "ui/access/result_announcer.h"
#include "window_fixture.h"

namespace {

class Announcements : public WindowTest {
protected:
    a11y::ResultAnnouncer* announcer() const {
        auto* found = window->findChild<a11y::ResultAnnouncer*>();
        EXPECT_NE(found, nullptr);
        return found;
    }
    // Waits out the pause after typing.
    static void pause() { QTest::qWait(a11y::ResultAnnouncer::kPauseMs + 200); }
};

// Typing a claim is announced once, after the last digit, as the duty it leads to:
// not each digit's duty, and not the fields of the pages not shown.
TEST_F(Announcements, TheDutyOnceTypingPauses) {
    QSignalSpy told(announcer(), &a11y::ResultAnnouncer::Announced);
    type("P1_Claim_Edit", "1500000");
    EXPECT_EQ(told.count(), 0);
    pause();
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Госпошлина: ") + text("P1_StateDuty_Edit"));
    EXPECT_EQ(text("P1_StateDuty_Edit"), QStringLiteral("30000"));
    // Said where the focus is, the one place a reader listens to.
    QWidget* claim = find("P1_Claim_Edit");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(claim)->text(QAccessible::Description),
              told.at(0).at(0).toString());
    // Nothing new, nothing said.
    pause();
    EXPECT_EQ(told.count(), 1);
    // The field's own description is back once the focus leaves it.
    tabOut();
    EXPECT_EQ(claim->accessibleDescription(), QString());
}

// A change of option is a change of result too; the same duty is not said again.
TEST_F(Announcements, AnOptionThatChangesTheDuty) {
    type("P1_Claim_Edit", "1500000");
    pause();
    QSignalSpy told(announcer(), &a11y::ResultAnnouncer::Announced);
    click("P1_AS_Radio");
    pause();
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), QStringLiteral("Госпошлина: ") + text("P1_StateDuty_Edit"));
    retype("P1_Claim_Edit", "1500000");
    pause();
    EXPECT_EQ(told.count(), 1);
}

struct PageCase {
    const char* what;
    int page;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* told; // the announcement, with %1 standing for the field's figure
    const char* figure;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.what;
}

class PageAnnouncements : public Announcements, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageAnnouncements, SayTheResultOfThePageShown) {
    const PageCase& c = GetParam();
    showPage(c.page);
    QSignalSpy told(announcer(), &a11y::ResultAnnouncer::Announced);
    for (const auto& [field, keys] : c.typed) retype(field, QString::fromUtf8(keys));
    pause();
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), QString::fromUtf8(c.told).arg(text(c.figure)));
}

INSTANTIATE_TEST_SUITE_P(
    Window, PageAnnouncements,
    ::testing::Values(PageCase{"Summary", 1, {{"P2_Add1_Edit", "1000"}}, "Всего: %1", "P2_Total_Edit"},
                      PageCase{"Refund", 2, {{"P3_Claim1_Edit", "100000"}, {"P3_Claim2_Edit", "200000"}},
                               "К доплате: %1", "P3_Additional_Edit"},
                      PageCase{"Distribution", 3, {{"P4_Claim_Edit", "100000"}, {"P4_Satisfied_Edit", "60000"}},
                               "Истцу: %1. Ответчику: 1600", "P4_ToPlaintiff_Edit"}),
    [](const ::testing::TestParamInfo<PageCase>& p) { return std::string(p.param.what); });

// A court order above its limit: the duty, then why no order can be issued, as the
// duty field's mark says it.
TEST_F(Announcements, TheCourtOrderLimitAfterTheDuty) {
    click("P1_CourtOrder_CheckBox");
    QSignalSpy told(announcer(), &a11y::ResultAnnouncer::Announced);
    type("P1_Claim_Edit", "1500000");
    pause();
    ASSERT_EQ(told.count(), 1);
    const QString note = find<TEdit>("P1_StateDuty_Edit")->Notice();
    ASSERT_FALSE(note.isEmpty());
    EXPECT_EQ(told.at(0).at(0).toString(),
              QStringLiteral("Госпошлина: ") + text("P1_StateDuty_Edit") + QStringLiteral(". ") + note);
}

// Granting more than was claimed is said in words, on the claim and aloud, not by
// its red alone.
TEST_F(Announcements, OverClaimInWords) {
    showPage(3);
    retype("P4_Claim_Edit", "100000");
    pause();
    QSignalSpy told(announcer(), &a11y::ResultAnnouncer::Announced);
    retype("P4_Satisfied_Edit", "150000");
    pause();
    const QString words = QStringLiteral("Удовлетворено больше, чем заявлено");
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(told.at(0).at(0).toString().contains(words)) << told.at(0).at(0).toString().toStdString();
    QWidget* claim = find("P4_Claim_Edit");
    EXPECT_EQ(claim->toolTip(), words);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(claim)->text(QAccessible::Description), words);
    retype("P4_Satisfied_Edit", "50000");
    EXPECT_EQ(claim->toolTip(), QString());
    EXPECT_EQ(claim->accessibleDescription(), QString());
}

} // namespace
