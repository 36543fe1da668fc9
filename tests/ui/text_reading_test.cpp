// What a screen reader reads of an amount field: the character, word, line or whole
// text at, before and after any offset, the end of the text and an empty text
// included, and the attribute run that tells it how far one look reaches. A wrong
// answer at the end of the text made readers loop for ever or drop the last digit.

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <vector>

#include "window_fixture.h"

namespace {

enum class Ask { At, Before, After };

struct Piece {
    const char* text;
    int start;
    int end;
};

struct PieceCase {
    const char* field;
    QAccessible::TextBoundaryType kind;
    Ask ask;
    int offset;
    Piece expected;
};

void PrintTo(const PieceCase& c, std::ostream* os) {
    static const char* const kAsks[] = {"at", "before", "after"};
    *os << '"' << c.field << "\" kind " << static_cast<int>(c.kind) << ' ' << kAsks[static_cast<int>(c.ask)]
        << ' ' << c.offset;
}

class TextPieces : public WindowTest, public ::testing::WithParamInterface<PieceCase> {
protected:
    QAccessibleTextInterface* claimText(const QString& text) {
        TEdit* claim = find<TEdit>("P1_Claim_Edit");
        claim->setText(text);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(claim);
        EXPECT_NE(face, nullptr);
        return face != nullptr ? face->textInterface() : nullptr;
    }
};

TEST_P(TextPieces, AreRightAtEveryOffset) {
    const PieceCase& c = GetParam();
    QAccessibleTextInterface* text = claimText(QString::fromUtf8(c.field));
    ASSERT_NE(text, nullptr);
    int start = -2;
    int end = -2;
    QString piece;
    switch (c.ask) {
    case Ask::At:
        piece = text->textAtOffset(c.offset, c.kind, &start, &end);
        break;
    case Ask::Before:
        piece = text->textBeforeOffset(c.offset, c.kind, &start, &end);
        break;
    case Ask::After:
        piece = text->textAfterOffset(c.offset, c.kind, &start, &end);
        break;
    }
    EXPECT_EQ(piece, QString::fromUtf8(c.expected.text));
    EXPECT_EQ(start, c.expected.start);
    EXPECT_EQ(end, c.expected.end);
}

constexpr auto Char = QAccessible::CharBoundary;
constexpr auto Word = QAccessible::WordBoundary;

// Characters and words, asked at 0, the middle, the end and past the end.
const PieceCase kCharsAndWords[] = {
    {"", Char, Ask::At, 0, {"", 0, 0}},
    {"", Word, Ask::At, 0, {"", 0, 0}},
    {"", Char, Ask::At, 1, {"", -1, -1}},
    {"", Word, Ask::Before, 0, {"", 0, 0}},
    {"", Word, Ask::After, 0, {"", 0, 0}},
    {"0", Char, Ask::At, 0, {"0", 0, 1}},
    {"0", Char, Ask::At, 1, {"", 1, 1}},
    {"0", Word, Ask::At, 1, {"0", 0, 1}},
    {"0", Char, Ask::Before, 1, {"0", 0, 1}},
    {"0", Word, Ask::Before, 1, {"", 0, 0}},
    {"0", Char, Ask::After, 0, {"", 1, 1}},
    {"0", Word, Ask::At, 2, {"", -1, -1}},
    {"30000", Char, Ask::At, 2, {"0", 2, 3}},
    {"30000", Char, Ask::Before, 2, {"0", 1, 2}},
    {"30000", Char, Ask::After, 2, {"0", 3, 4}},
    {"30000", Char, Ask::At, 5, {"", 5, 5}},
    {"30000", Char, Ask::Before, 5, {"0", 4, 5}},
    {"30000", Char, Ask::After, 5, {"", 5, 5}},
    {"30000", Word, Ask::At, 0, {"30000", 0, 5}},
    {"30000", Word, Ask::At, 2, {"30000", 0, 5}},
    // The word at the caret after typing: the hang of Qt's own interface.
    {"30000", Word, Ask::At, 5, {"30000", 0, 5}},
    {"30000", Word, Ask::After, 5, {"", 5, 5}},
    {"30000", Word, Ask::At, 6, {"", -1, -1}},
    {"30000", Char, Ask::Before, 6, {"", -1, -1}},
    {"1 500 000,50", Word, Ask::At, 0, {"1 ", 0, 2}},
    {"1 500 000,50", Word, Ask::At, 1, {"1 ", 0, 2}},
    {"1 500 000,50", Word, Ask::At, 6, {"000,50", 6, 12}},
    {"1 500 000,50", Word, Ask::Before, 6, {"500 ", 2, 6}},
    {"1 500 000,50", Word, Ask::After, 0, {"500 ", 2, 6}},
    {"1 500 000,50", Word, Ask::After, 6, {"", 12, 12}},
    {"1 500 000,50", Word, Ask::At, 12, {"000,50", 6, 12}},
    {"1 500 000,50", Word, Ask::Before, 12, {"500 ", 2, 6}},
    {"1 500 000,50", Char, Ask::At, 6, {"0", 6, 7}},
    {"1 500 000,50", Char, Ask::At, 12, {"", 12, 12}},
    {"1 500 000,50", Word, Ask::At, 13, {"", -1, -1}},
};

INSTANTIATE_TEST_SUITE_P(AmountField, TextPieces, ::testing::ValuesIn(kCharsAndWords));

// A single-line field is one sentence, one line and one paragraph: each of these,
// and the whole text, is all of it at every offset up to the end.
std::vector<PieceCase> WholeTextCases() {
    std::vector<PieceCase> cases;
    for (const char* field : {"", "0", "30000", "1 500 000,50"}) {
        const int length = static_cast<int>(QString::fromUtf8(field).size());
        for (const auto kind : {QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
            for (const int offset : {0, length / 2, length}) {
                cases.push_back({field, kind, Ask::At, offset, {field, 0, length}});
                cases.push_back({field, kind, Ask::Before, offset, {"", 0, 0}});
                cases.push_back({field, kind, Ask::After, offset, {"", length, length}});
            }
            cases.push_back({field, kind, Ask::At, length + 1, {"", -1, -1}});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WholeText, TextPieces, ::testing::ValuesIn(WholeTextCases()));

class AttributeRun : public WindowTest, public ::testing::WithParamInterface<const char*> {};

// Every offset of the text, the end included, lies in one run over all of it.
TEST_P(AttributeRun, CoversTheWholeText) {
    TEdit* duty = find<TEdit>("P1_StateDuty_Edit");
    duty->setText(QString::fromUtf8(GetParam()));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(duty)->textInterface();
    ASSERT_NE(text, nullptr);
    const int length = static_cast<int>(duty->text().size());
    EXPECT_EQ(text->characterCount(), length);
    EXPECT_EQ(text->text(0, -1), duty->text());
    for (int offset = 0; offset <= length; ++offset) {
        int start = -2;
        int end = -2;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, length) << offset;
    }
    int start = -2;
    int end = -2;
    text->attributes(length + 1, &start, &end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
}

INSTANTIATE_TEST_SUITE_P(DutyField, AttributeRun, ::testing::Values("", "0", "30000", "1 500 000,50"));

// The caret and the selection a reader is told are the field's own, and setting
// them through the reader moves the field's.
TEST_F(WindowTest, CaretAndSelectionAreTheFields) {
    TEdit* claim = find<TEdit>("P1_Claim_Edit");
    claim->setText(QStringLiteral("1500000"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(claim)->textInterface();
    ASSERT_NE(text, nullptr);
    claim->setCursorPosition(3);
    EXPECT_EQ(text->cursorPosition(), 3);
    EXPECT_EQ(text->selectionCount(), 0);
    text->setSelection(0, 1, 4);
    EXPECT_EQ(claim->selectedText(), QStringLiteral("500"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    text->setCursorPosition(7);
    EXPECT_EQ(claim->cursorPosition(), 7);
    EXPECT_FALSE(claim->hasSelectedText());
}

// The word keys move the caret in an amount field as in any text, and a reader is
// told the same caret the field shows.
TEST_F(WindowTest, WordKeysMoveTheCaret) {
    TEdit* claim = find<TEdit>("P1_Claim_Edit");
    claim->setFocus(Qt::TabFocusReason);
    claim->setText(QStringLiteral("1 500 000,50"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(claim)->textInterface();
    ASSERT_NE(text, nullptr);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int caret;
    } steps[] = {{Qt::Key_Home, Qt::NoModifier, 0},        {Qt::Key_Right, Qt::ControlModifier, 2},
                 {Qt::Key_Right, Qt::ControlModifier, 6},  {Qt::Key_End, Qt::NoModifier, 12},
                 {Qt::Key_Left, Qt::ControlModifier, 10}, {Qt::Key_Left, Qt::ControlModifier, 9},
                 {Qt::Key_Left, Qt::ControlModifier, 6}};
    for (const auto& step : steps) {
        QTest::keyClick(claim, step.key, step.modifiers);
        EXPECT_EQ(claim->cursorPosition(), step.caret) << step.key;
        EXPECT_EQ(text->cursorPosition(), step.caret) << step.key;
    }
}

// The result list has a caret a reader follows: the arrows move it line by line, so
// each duty is read in its turn, and the lines are read whole.
TEST_F(WindowTest, ResultListCaretFollowsTheArrows) {
    type("P1_MassCalc_Memo", "100000");
    for (const char* line : {"30000", "1500000"}) {
        QTest::keyClick(find("P1_MassCalc_Memo"), Qt::Key_Return);
        QTest::keyClicks(find("P1_MassCalc_Memo"), QString::fromLatin1(line));
    }
    auto* results = find<TLineView>("P1_MassResult_Memo");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(results)->textInterface();
    ASSERT_NE(text, nullptr);
    const QStringList lines = results->Lines();
    ASSERT_EQ(lines.size(), 3);
    results->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(text->cursorPosition(), 0);
    int start = -1;
    int end = -1;
    for (int line = 1; line < 3; ++line) {
        QTest::keyClick(results, Qt::Key_Down);
        const QString read = text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(read.trimmed(), lines[line]) << line;
    }
    QTest::keyClick(results, Qt::Key_End);
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
    EXPECT_EQ(text->textAtOffset(text->characterCount(), QAccessible::LineBoundary, &start, &end), lines[2]);
}

} // namespace
