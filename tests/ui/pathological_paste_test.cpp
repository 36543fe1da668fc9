// Clipboards no lawyer means to paste, but one day will: ten megabytes of digits, a
// megabyte of text without a single digit, a picture. The paste finishes, what it
// leaves is right, and the window goes on working.

#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <functional>

#include "control_keys.h"
#include "ui/entry/money_text.h"
#include "window_fixture.h"

namespace {

constexpr qsizetype kTenMegabytes = 10 * 1024 * 1024;
constexpr qsizetype kOneMegabyte = 1024 * 1024;

// Digits that make no amount: far beyond the range of Money, so they read as 0.
QString TenMegabytesOfDigits() {
    QString digits(kTenMegabytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < digits.size(); ++i) digits[i] = QChar(u'1' + static_cast<char16_t>(i % 9));
    return digits;
}

// Prose without a digit, in lines as a document is copied.
QString MegabyteWithoutADigit() {
    const QString line = QStringLiteral("Исковое заявление о взыскании задолженности, без единой цифры.\r\n");
    QString text;
    text.reserve(kOneMegabyte + line.size());
    while (text.size() < kOneMegabyte) text += line;
    return text;
}

void PutImageOnClipboard() {
    auto* picture = new QMimeData;
    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    picture->setImageData(image);
    QApplication::clipboard()->setMimeData(picture);
}

class PathologicalPaste : public WindowTest {
protected:
    TMemo* input() const { return memo("P1_MassCalc_Memo"); }
    TLineView* results() const { return lineView("P1_MassResult_Memo"); }

    // The duty the Simple tab's options give a claim, from the engine directly.
    QString dutyOf(tariff::Money claim) const {
        tariff::TDutyParams p = window->CurParams;
        p.Claim = claim;
        return MoneyToQStr(tariff::CalcStateDuty(p));
    }

    void pasteInto(QWidget* target, const char* what) {
        target->setFocus(Qt::MouseFocusReason);
        QElapsedTimer clock;
        clock.start();
        pressCtrl(target, 'V', Layout::Latin);
        // Reported, not judged: a time depends on the machine.
        RecordProperty(std::string(what) + "_paste_ms", static_cast<int>(clock.elapsed()));
    }

    // The window still answers the user: a claim typed on the Simple tab gets its
    // duty, and the list takes a new line and prices it.
    void expectWindowStillWorks() {
        retype("P1_Claim_Edit", "150000");
        EXPECT_EQ(text("P1_StateDuty_Edit"), "5500");
        input()->selectAll();
        QTest::keyClicks(input(), "200000");
        EXPECT_EQ(input()->Lines(), QStringList({"200000"}));
        EXPECT_EQ(results()->Lines(), QStringList({"7000"}));
    }
};

// The list keeps a pasted line to as many characters as a line edit holds: laying
// out one wrapped line costs the square of its length.
TEST_F(PathologicalPaste, TenMegabytesOfDigitsMakeOneLineWithoutAClaim) {
    const QString digits = TenMegabytesOfDigits();
    QApplication::clipboard()->setText(digits);
    pasteInto(input(), "list_10MB_digits");
    const QStringList lines = input()->Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0] == digits.left(32767));
    // Beyond the range of amounts the line is no claim, and gets no duty.
    EXPECT_EQ(results()->Lines(), QStringList({QString()}));
    expectWindowStillWorks();
}

// A document's lines are a column whose cells hold no amount: each becomes an empty
// line with an empty result, and the list keeps the document's rows.
TEST_F(PathologicalPaste, MegabyteWithoutADigitGoesInAsEmptyLinesWithoutDuties) {
    const QString prose = MegabyteWithoutADigit();
    QApplication::clipboard()->setText(prose);
    pasteInto(input(), "list_1MB_no_digit");
    // The break after the last line is no row; the last row, empty, is the list's
    // final empty line.
    const qsizetype rows = prose.count(QStringLiteral("\r\n"));
    EXPECT_TRUE(input()->toPlainText() == QString(rows - 1, u'\n'));
    const QStringList priced = results()->Lines();
    ASSERT_EQ(priced.size(), rows - 1);
    EXPECT_EQ(priced.count(QString()), rows - 1);
    expectWindowStillWorks();
}

TEST_F(PathologicalPaste, PictureOnlyPastesNothing) {
    QTest::keyClicks(input(), "100000");
    PutImageOnClipboard();
    pasteInto(input(), "list_image");
    EXPECT_EQ(input()->Lines(), QStringList({"100000"}));
    EXPECT_EQ(results()->Lines(), QStringList({"4000"}));
    expectWindowStillWorks();
}

// Ctrl+V in an amount field takes the clipboard's whole text, unfiltered.
struct FieldPaste {
    const char* what;
    std::function<void()> fillClipboard;
};

void PrintTo(const FieldPaste& c, std::ostream* os) {
    *os << c.what;
}

class PathologicalFieldPaste : public PathologicalPaste, public ::testing::WithParamInterface<FieldPaste> {};

TEST_P(PathologicalFieldPaste, ClaimFieldTakesItAndTheDutyFollowsItsAmount) {
    GetParam().fillClipboard();
    const QString pasted = QApplication::clipboard()->text();
    pasteInto(edit("P1_Claim_Edit"), GetParam().what);
    // Nothing here is an amount: the duty is that of a zero claim, and every tab got it.
    EXPECT_EQ(text("P1_StateDuty_Edit"), pasted.isEmpty() ? QString() : dutyOf(0));
    EXPECT_EQ(text("P4_StateDuty_Edit"), text("P1_StateDuty_Edit"));
    expectWindowStillWorks();
}

INSTANTIATE_TEST_SUITE_P(
    Clipboards, PathologicalFieldPaste,
    ::testing::Values(
        FieldPaste{"field_10MB_digits", [] { QApplication::clipboard()->setText(TenMegabytesOfDigits()); }},
        FieldPaste{"field_1MB_no_digit", [] { QApplication::clipboard()->setText(MegabyteWithoutADigit()); }},
        FieldPaste{"field_image", PutImageOnClipboard}),
    [](const ::testing::TestParamInfo<FieldPaste>& p) { return std::string(p.param.what); });

} // namespace
