// Pasting into the mass lists: only the numbers go in, at the caret, and the
// clipboard keeps what the user copied.

#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <vector>

#include "control_keys.h"
#include "window_fixture.h"

namespace {

// Base for the mass-list paste tests; input() is the list the user types into and result() the
// read-only list of duties beside it.
class MassListPaste : public WindowTest {
protected:
    TMemo* input() const { return memo("P1_MassCalc_Memo"); }
    TLineView* result() const { return lineView("P1_MassResult_Memo"); }

    // A clipboard as a word processor leaves it: text plus richer formats.
    static void copyFromDocument(const QString& text) {
        // setMimeData hands this object to the clipboard, which then owns it.
        auto* data = new QMimeData;
        data->setText(text);
        data->setHtml(QStringLiteral("<p>") + text + QStringLiteral("</p>"));
        // A private format with known bytes, so the check below can tell that the clipboard was
        // not replaced by the normalised text.
        data->setData(QStringLiteral("application/x-stavron-check"), QByteArray("kept"));
        QApplication::clipboard()->setMimeData(data);
    }
    // All three formats must survive a paste; the ASSERT returns from this function early if the
    // clipboard holds no data.
    static void expectClipboardUntouched(const QString& text) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->text(), text);
        EXPECT_EQ(data->html(), QStringLiteral("<p>") + text + QStringLiteral("</p>"));
        EXPECT_EQ(data->data(QStringLiteral("application/x-stavron-check")), QByteArray("kept"));
    }
    // Focuses the list first so the clicks reach it; each \r starts a new line.
    void typeList(const char* keys) {
        input()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(input(), keys);
    }
};

enum class Gesture { CtrlV, CtrlVCyrillic, ShiftInsert, ContextMenu, Drop };

const char* GestureName(Gesture g) {
    switch (g) {
    case Gesture::CtrlV:
        return "Ctrl+V";
    case Gesture::CtrlVCyrillic:
        return "Ctrl+V on a Cyrillic layout";
    case Gesture::ShiftInsert:
        return "Shift+Insert";
    case Gesture::ContextMenu:
        return "context menu";
    case Gesture::Drop:
        return "drag and drop";
    }
    // Returned only for a value outside the five enumerators.
    return "";
}

void PrintTo(Gesture g, std::ostream* os) {
    *os << GestureName(g);
}

// What is dropped is what was dragged from another program: the clipboard's formats.
void copyClipboard(QMimeData& dragged) {
    // Every format is copied byte for byte, so the drop carries the same text, HTML and private
    // format that a paste would see.
    const QMimeData* source = QApplication::clipboard()->mimeData();
    for (const QString& format : source->formats()) dragged.setData(format, source->data(format));
}

// Pastes the clipboard into the list the way the user chose.
void paste(QWidget* list, Gesture gesture) {
    switch (gesture) {
    case Gesture::CtrlV:
        pressCtrl(list, 'V', Layout::Latin);
        break;
    case Gesture::CtrlVCyrillic:
        pressCtrl(list, 'V', Layout::Cyrillic);
        break;
    case Gesture::ShiftInsert:
        // Shift+Insert is the other standard paste key, handled apart from Ctrl+V.
        QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Gesture::ContextMenu: {
        auto* memo = qobject_cast<TMemo*>(list);
        ASSERT_NE(memo, nullptr);
        // The menu is built the way a right click builds it, and the unique_ptr deletes it
        // afterwards.
        std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
        // edit-paste is the object name Qt gives the menu's Paste action; it is enabled only when
        // the clipboard holds something the memo can paste.
        auto* action = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        break;
    }
    case Gesture::Drop: {
        auto* memo = qobject_cast<TMemo*>(list);
        ASSERT_NE(memo, nullptr);
        QMimeData dragged;
        copyClipboard(dragged);
        // Dropping at the caret's centre puts the text where a keyboard paste would, so every
        // gesture gives the same lines.
        const QPoint at = memo->cursorRect().center();
        // Drag events go to the viewport, which is the widget a scroll area's content receives
        // them on.
        QWidget* target = memo->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A drag enter that is refused would mean no real drop ever reaches the list, so the test
        // stops here.
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        break;
    }
    }
}

class MassListPasteGesture : public MassListPaste, public ::testing::WithParamInterface<Gesture> {};

TEST_P(MassListPasteGesture, KeepsOnlyTheNumbersAndRecalculates) {
    // Everything but the two amounts is dropped: the point of 200000.00 becomes the comma in
    // force, and the result list shows the duties 4000 and 7000.
    const QString copied = QStringLiteral("Иск 100000 руб.; иск 200000.00 руб.");
    copyFromDocument(copied);
    input()->setFocus(Qt::MouseFocusReason);
    paste(input(), GetParam());
    EXPECT_EQ(input()->Lines(), QStringList({"100000", "200000,00"}));
    EXPECT_EQ(result()->Lines(), QStringList({"4000", "7000"}));
    expectClipboardUntouched(copied);
}

INSTANTIATE_TEST_SUITE_P(Gestures, MassListPasteGesture,
                         ::testing::Values(Gesture::CtrlV, Gesture::CtrlVCyrillic, Gesture::ShiftInsert,
                                           Gesture::ContextMenu, Gesture::Drop));

// A column copied from a spreadsheet comes back beside its own rows: one list line
// per cell, an empty line (and an empty result) for a cell without an amount.
struct ColumnCase {
    const char* what;
    const char* clipboard; // UTF-8, as the spreadsheet put it there
    char16_t separator;
    // The expected list lines; an empty entry is a cell that gives no amount.
    std::vector<const char*> lines;
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.what;
}

class MassListColumnPaste : public MassListPaste, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(MassListColumnPaste, EveryCellGetsItsOwnLineAndResult) {
    const ColumnCase& c = GetParam();
    // Sets the decimal separator the paste writes into the list.
    tariff::SetDecimalSeparator(c.separator);
    // Whatever the list held is replaced: Ctrl+A, then Ctrl+V.
    typeList("777\r888");
    copyFromDocument(QString::fromUtf8(c.clipboard));
    // Select-all on the Cyrillic layout checks that the shortcut follows the key and not the
    // letter it types.
    pressCtrl(input(), 'A', Layout::Cyrillic);
    pressCtrl(input(), 'V', Layout::Latin);
    QStringList lines;
    QStringList duties;
    for (const char* line : c.lines) {
        lines.append(QString::fromUtf8(line));
        // Each expected duty comes from the window's own DutyText for that line; an empty line
        // expects an empty result.
        duties.append(lines.last().isEmpty() ? QString() : window->DutyText(lines.last()));
    }
    EXPECT_EQ(input()->Lines(), lines);
    EXPECT_EQ(result()->Lines(), duties);
    expectClipboardUntouched(QString::fromUtf8(c.clipboard));
}

// A blank cell and a text cell each keep an empty line, so 300001 stays on the fifth line beside
// its own row.
INSTANTIATE_TEST_SUITE_P(
    Columns, MassListColumnPaste,
    ::testing::Values(
        ColumnCase{"an empty and a text cell",
                   "150000\n\nне указана\n1\u00A0500\u00A0000,00\n300001\n",
                   u',',
                   {"150000", "", "", "1500000,00", "300001"}},
        ColumnCase{"English format",
                   "1,500,000.50\r\n2,000,000\r\n750,000.00\r\n",
                   u',',
                   {"1500000,50", "2000000", "750000,00"}},
        ColumnCase{"German format", "1.500.000,50\n2.000.000\n", u',', {"1500000,50", "2000000"}},
        ColumnCase{"English format under the decimal point",
                   "1,500,000.50\n2,000,000\n",
                   u'.',
                   {"1500000.50", "2000000"}},
        // Thousands set apart with plain blanks are one amount; blanks between anything else
        // still separate numbers, so such a cell is no one amount.
        ColumnCase{
            "several numbers in a cell", "1 500 000\n12,5 и 7\n100000\n", u',', {"1500000", "", "100000"}},
        ColumnCase{"thousands apart with plain blanks",
                   "100 000\n12 45\n2 500 000,50\n12 500\n",
                   u',',
                   {"100000", "", "2500000,50", "12500"}},
        ColumnCase{"a negative and an exponent", "-300\n1e3\n100000\n", u',', {"", "", "100000"}}));

TEST_F(MassListPaste, WrittenAmountOnOneLineIsOneNumber) {
    struct Written {
        const char* copied;
        const char* line;
    };
    for (const Written w : {Written{"1,500,000.50", "1500000,50"}, Written{"1.500.000,50", "1500000,50"},
                            Written{"1,500,000 руб.", "1500000"}, Written{"100 000", "100000"},
                            Written{"2 500 000,50", "2500000,50"}, Written{"12 500", "12500"}}) {
        // Cleared between amounts so each paste is checked against an empty list.
        input()->ClearSilently();
        copyFromDocument(QString::fromUtf8(w.copied));
        input()->setFocus(Qt::MouseFocusReason);
        pressCtrl(input(), 'V', Layout::Latin);
        // The copied text is streamed so a failure names the amount that read wrongly.
        EXPECT_EQ(input()->Lines(), QStringList({QString::fromLatin1(w.line)})) << w.copied;
        EXPECT_EQ(result()->Lines(), QStringList({window->DutyText(QString::fromLatin1(w.line))}))
            << w.copied;
    }
}

// Blanks between numbers that are not groups of three still part them.
TEST_F(MassListPaste, NumbersApartOnOneLineStayApart) {
    copyFromDocument(QStringLiteral("12 45"));
    input()->setFocus(Qt::MouseFocusReason);
    pressCtrl(input(), 'V', Layout::Latin);
    EXPECT_EQ(input()->Lines(), QStringList({"12", "45"}));
    EXPECT_EQ(result()->Lines(), QStringList({window->DutyText("12"), window->DutyText("45")}));
}

// Typed, the blank between the groups never reaches the list: the line is the same
// amount a pasted "100 000" gives, and is priced the same.
TEST_F(MassListPaste, ThousandsTypedApartAreTheAmountPastedApart) {
    typeList("100 000\r2 500 000,50");
    const QStringList typed = input()->Lines();
    EXPECT_EQ(typed, QStringList({"100000", "2500000,50"}));
    const QStringList duties{window->DutyText("100000"), window->DutyText("2500000,50")};
    EXPECT_EQ(result()->Lines(), duties);
    // The typed lines and duties are kept, and the same amounts are then pasted into the emptied
    // list.
    input()->ClearSilently();
    copyFromDocument(QStringLiteral("100 000\n2 500 000,50\n"));
    pressCtrl(input(), 'V', Layout::Latin);
    EXPECT_EQ(input()->Lines(), typed);
    EXPECT_EQ(result()->Lines(), duties);
}

TEST_F(MassListPaste, FirstPastedNumberJoinsTheLineAtTheCaret) {
    typeList("100000\r200");
    QTextCursor caret = input()->textCursor();
    // Position 6 is the end of the first line, 100000, so the pasted 0 makes it 1000000.
    caret.setPosition(6);
    input()->setTextCursor(caret);
    copyFromDocument(QStringLiteral("0"));
    pressCtrl(input(), 'V', Layout::Latin);
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("1000000\n200"));
    // Both lines are recalculated: 1000000 gives 25000 and 200 gives 4000.
    EXPECT_EQ(result()->Lines(), QStringList({"25000", "4000"}));
}

TEST_F(MassListPaste, PasteReplacesTheSelectionWithoutAddingALineBreak) {
    typeList("100\r200\r300");
    QTextCursor selection = input()->textCursor();
    // Positions 4 to 7 select the whole 200 line; the text 12.5; 7 replaces it with two lines and
    // no empty line before 300.
    selection.setPosition(4);
    selection.setPosition(7, QTextCursor::KeepAnchor);
    input()->setTextCursor(selection);
    copyFromDocument(QStringLiteral("12.5; 7"));
    pressCtrl(input(), 'V', Layout::Cyrillic);
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("100\n12,5\n7\n300"));
    // The caret ends after the pasted text, ready for the next keys.
    QTest::keyClicks(input(), "5");
    EXPECT_EQ(input()->Lines(), QStringList({"100", "12,5", "75", "300"}));
}

TEST_F(MassListPaste, PointSeparatorInForceIsWrittenIntoTheList) {
    tariff::SetDecimalSeparator(u'.');
    // Under the point separator, the commas in 12,5 and 7,25 are written as points.
    copyFromDocument(QStringLiteral("12,5 и 7,25"));
    input()->setFocus(Qt::MouseFocusReason);
    pressCtrl(input(), 'V', Layout::Latin);
    EXPECT_EQ(input()->Lines(), QStringList({"12.5", "7.25"}));
}

TEST_F(MassListPaste, ClipboardWithoutTextPastesNothing) {
    typeList("100");
    // A clipboard holding only an image gives the list no text to take, by either paste key.
    auto* picture = new QMimeData;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    picture->setImageData(image);
    QApplication::clipboard()->setMimeData(picture);
    pressCtrl(input(), 'V', Layout::Latin);
    QTest::keyClick(input(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("100"));
    // The image is still on the clipboard after both attempts.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());
}

TEST_F(MassListPaste, ResultListTakesNoPaste) {
    typeList("100000");
    ASSERT_EQ(result()->Lines(), QStringList({"4000"}));
    copyFromDocument(QStringLiteral("555"));
    result()->setFocus(Qt::MouseFocusReason);
    // None of the three key gestures changes the result list.
    for (const Gesture gesture : {Gesture::CtrlV, Gesture::CtrlVCyrillic, Gesture::ShiftInsert})
        paste(result(), gesture);
    // Nor does it take a drop.
    QMimeData dragged;
    copyClipboard(dragged);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(result()->viewport(), &enter);
    // The result list refuses the drag, and the drop sent anyway still leaves both lists and the
    // clipboard unchanged.
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(result()->viewport(), &drop);
    EXPECT_EQ(result()->toPlainText(), QStringLiteral("4000"));
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("100000"));
    expectClipboardUntouched(QStringLiteral("555"));
}

} // namespace
