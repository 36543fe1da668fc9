// What typing, clicking and leaving does to the amount fields, and the keys of
// the two mass lists.

#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>

#include "control_keys.h"
#include "window_fixture.h"

namespace {

constexpr Layout kLayouts[] = {Layout::Latin, Layout::ControlChar, Layout::Cyrillic};

// Wraps the application clipboard so a test can seed it before a key and afterwards check whether
// that key wrote to it.
class AmountFields : public WindowTest {
protected:
    void setClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
    QString clipboard() const { return QApplication::clipboard()->text(); }
};

// One typing case: the decimal separator set before typing, the keys typed as Latin-1 text, and
// the text the field should show afterwards.
struct TypingCase {
    char16_t separator;
    const char* keys;
    const char* shown;
};

// Gives each case a readable name in test output; the separator is narrowed to char, which holds
// for the ',' and '.' used here.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.keys << " with separator " << char(c.separator);
}

class AmountFieldTyping : public AmountFields, public ::testing::WithParamInterface<TypingCase> {};

// Each of the four fields gets the same keys under the same separator, so the filter is checked as
// a rule shared by all amount fields.
TEST_P(AmountFieldTyping, OnlyDigitsAndOneDecimalMarkGetIn) {
    const TypingCase& c = GetParam();
    // Set before the loop so every field in this case is typed under one separator.
    tariff::SetDecimalSeparator(c.separator);
    for (const AmountField& field : {AmountField{"P1_Claim_Edit", 0}, AmountField{"P2_Add1_Edit", 1},
                                     AmountField{"P3_Claim2_Edit", 2}, AmountField{"P4_Satisfied_Edit", 3}}) {
        // The field is typed on its own page, which is shown first; the page is the AmountField's
        // second member.
        showPage(field.page);
        retype(field.name, QString::fromLatin1(c.keys));
        EXPECT_EQ(text(field.name), QString::fromLatin1(c.shown)) << field.name << " typed " << c.keys;
    }
}

// Worked example: "1.2.3" with ',' in force turns the first '.' into ',', refuses the second mark
// and keeps the digits, giving "1,23". In "-1 000+e7" the minus, space, plus and letter are all
// refused, leaving "10007".
INSTANTIATE_TEST_SUITE_P(Keys, AmountFieldTyping,
                         ::testing::Values(TypingCase{u',', "12,5", "12,5"},
                                           // The other layout's mark is the separator in force, once.
                                           TypingCase{u',', "1500000.50", "1500000,50"},
                                           TypingCase{u',', "1.2.3", "1,23"},
                                           TypingCase{u',', "1,2.3", "1,23"},
                                           TypingCase{u',', "-1 000+e7", "10007"},
                                           TypingCase{u'.', "12.5", "12.5"}, TypingCase{u'.', "12,5", "12.5"},
                                           TypingCase{u'.', "1.2,3", "1.23"}));

// A Cyrillic letter, an Alt letter and a shifted Cyrillic letter are all refused. The "0" typed
// after them must still land, and one Backspace must remove only that "0", which shows no hidden
// character was inserted.
TEST_F(AmountFields, LettersOfAnyLayoutAndAltLettersAreDropped) {
    type("P1_Claim_Edit", "15");
    TEdit* claim = edit("P1_Claim_Edit");
    typeChar(claim, QChar(u'б'));
    typeChar(claim, QChar(u'a'), Qt::AltModifier);
    typeChar(claim, QChar(u'ю'), Qt::ShiftModifier);
    QTest::keyClicks(claim, "0");
    EXPECT_EQ(claim->text(), "150");
    QTest::keyClick(claim, Qt::Key_Backspace);
    EXPECT_EQ(claim->text(), "15");
}

// setSelection(1, 2) selects "23", so a cut or a delete would change the text. Each Ctrl key must
// leave both the text and the clipboard as they were.
TEST_F(AmountFields, OtherControlKeysNeitherEditNorTouchTheClipboard) {
    type("P1_Claim_Edit", "12345");
    TEdit* claim = edit("P1_Claim_Edit");
    setClipboard(QStringLiteral("на месте"));
    claim->setSelection(1, 2);
    for (const Qt::Key key : {Qt::Key_X, Qt::Key_Z, Qt::Key_Backspace, Qt::Key_Return}) {
        QTest::keyClick(claim, key, Qt::ControlModifier);
        EXPECT_EQ(claim->text(), "12345") << "Ctrl+" << QKeySequence(key).toString().toStdString();
    }
    EXPECT_EQ(clipboard(), QStringLiteral("на месте"));
}

// Ctrl+A selects the whole field, also as the Russian layout delivers it (Ctrl+Ф), so
// that the next key typed replaces the whole amount. It changes nothing else.
class CtrlASelectsAll : public AmountFields, public ::testing::WithParamInterface<Layout> {};

// A claim of 150000 gives the other fields non-empty values. The caret is moved to the end, so any
// selection can only come from Ctrl+A. The clipboard is seeded to prove Ctrl+A copies nothing.
TEST_P(CtrlASelectsAll, InEveryAmountField) {
    type("P1_Claim_Edit", "150000");
    for (const AmountField& f : kAmountFields) {
        showPage(f.page);
        TEdit* field = edit(f.name);
        field->setFocus(Qt::MouseFocusReason);
        // Moves the caret to the end without selecting anything.
        field->end(false);
        const QString before = field->text();
        setClipboard(QStringLiteral("на месте"));
        pressCtrl(field, 'A', GetParam());
        EXPECT_EQ(field->selectedText(), before) << f.name;
        EXPECT_EQ(field->text(), before) << f.name;
        EXPECT_EQ(clipboard(), QStringLiteral("на месте")) << f.name;
        // A digit typed now replaces the amount rather than join it (a field's own
        // handler may then rewrite it, as the refused part is).
        QTest::keyClicks(field, "7");
        // A read-only field must not change at all. An editable one only has to differ from the
        // old text with "7" appended, since its handler may rewrite what replaced the selection.
        if (field->isReadOnly())
            EXPECT_EQ(field->text(), before) << f.name;
        else
            EXPECT_NE(field->text(), before + QStringLiteral("7")) << f.name;
    }
}

// Each instance is named after its layout through LayoutName.
INSTANTIATE_TEST_SUITE_P(Layouts, CtrlASelectsAll, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& p) { return LayoutName(p.param); });

// One paste case: the layout Ctrl+V arrives in, the clipboard text, the claim text expected
// afterwards, and the duty expected in P1_StateDuty_Edit.
struct PasteCase {
    Layout layout;
    const char* clipboard;
    const char* shown;
    const char* duty;
};

// An empty clipboard string prints as "nothing"; the test looks at its first character.
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << LayoutName(c.layout) << " pasting " << (*c.clipboard != 0 ? c.clipboard : "nothing");
}

class AmountFieldPaste : public AmountFields, public ::testing::WithParamInterface<PasteCase> {};

// The claim holds 12345 first, so the case with an empty clipboard can show that the duty from
// that claim stays.
TEST_P(AmountFieldPaste, CtrlVPutsTheClipboardsAmountInTheField) {
    const PasteCase& c = GetParam();
    type("P1_Claim_Edit", "12345");
    TEdit* claim = edit("P1_Claim_Edit");
    // Wherever the caret or the selection is, the whole text is replaced.
    claim->setSelection(1, 2);
    // Decoded as UTF-8 because the cases hold Cyrillic letters and non-breaking spaces.
    setClipboard(QString::fromUtf8(c.clipboard));
    pressCtrl(claim, 'V', c.layout);
    EXPECT_EQ(claim->text(), QString::fromUtf8(c.shown)) << LayoutName(c.layout);
    EXPECT_EQ(text("P1_StateDuty_Edit"), QString::fromUtf8(c.duty)) << LayoutName(c.layout);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AmountFieldPaste,
    ::testing::Values(PasteCase{Layout::Latin, "150000", "150000", "5500"},
                      PasteCase{Layout::ControlChar, "150000", "150000", "5500"},
                      PasteCase{Layout::Cyrillic, "150000", "150000", "5500"},
                      // An amount as people write it goes in plain.
                      PasteCase{Layout::Cyrillic, "1\u00A0500\u00A0000,00 руб.", "1500000,00", "30000"},
                      // Text that is no amount goes in as it came and reads as a
                      // zero claim; an empty one leaves the last duty in place.
                      PasteCase{Layout::Cyrillic, "полтора миллиона", "полтора миллиона", "4000"},
                      PasteCase{Layout::Latin, "", "", "4000"}));

// Pasting into the read-only duty on the first tab must set the duty fields on all four tabs to
// the pasted amount.
TEST_F(AmountFields, CtrlVIntoAReadOnlyDutySpreadsItToTheOtherTabs) {
    TEdit* duty = edit("P1_StateDuty_Edit");
    duty->setFocus(Qt::MouseFocusReason);
    setClipboard(QStringLiteral("1234"));
    pressCtrl(duty, 'V', Layout::Cyrillic);
    for (const char* name :
         {"P1_StateDuty_Edit", "P2_StateDuty_i_Edit", "P3_StateDuty1_Edit", "P4_StateDuty_Edit"})
        EXPECT_EQ(text(name), "1234") << name;
}

TEST_F(AmountFields, CtrlCCopiesTheWholeTextOfEveryField) {
    type("P1_Claim_Edit", "150000");
    tabOut();
    int n = 0;
    for (const AmountField& field : kAmountFields) {
        // The layout rotates per field: Latin, ControlChar, Cyrillic, then Latin again for the
        // fourth field, and so on.
        const Layout layout = kLayouts[n++ % 3];
        showPage(field.page);
        TEdit* e = edit(field.name);
        e->setFocus(Qt::MouseFocusReason);
        // Only the first character is selected, yet the clipboard must receive the field's whole
        // text.
        e->setSelection(0, 1);
        setClipboard(QStringLiteral("прежнее"));
        pressCtrl(e, 'C', layout);
        EXPECT_EQ(clipboard(), e->text()) << field.name << " " << LayoutName(layout);
    }
}

// Unlike Ctrl+V, these two paths insert at the caret without filtering. Shift+Insert after "100"
// gives "100-5 руб", and the menu's Paste after "7" gives "7-5 руб".
TEST_F(AmountFields, ShiftInsertAndTheContextMenuPasteUnfiltered) {
    TEdit* claim = edit("P1_Claim_Edit");
    type("P1_Claim_Edit", "100");
    setClipboard(QStringLiteral("-5 руб"));
    QTest::keyClick(claim, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(claim->text(), QStringLiteral("100-5 руб"));

    retype("P1_Claim_Edit", "7");
    std::unique_ptr<QMenu> menu(claim->createStandardContextMenu());
    // The line edit's menu names its items only by their (translated) captions.
    const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(pasteCaption)) paste = a;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    EXPECT_EQ(claim->text(), QStringLiteral("7-5 руб"));
}

// An unaccepted drag-enter event means the field refuses the drop before any text reaches it.
TEST_F(AmountFields, DroppedTextIsRefused) {
    QMimeData dragged;
    dragged.setText(QStringLiteral("-5 руб"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit("P1_Claim_Edit"), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

struct ClickCase {
    const char* name;
    int page;
    const char* typed; // nullptr: the field keeps its opening text
    const char* before;
    const char* after;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name << " showing " << c.before;
}

class AmountFieldClick : public AmountFields, public ::testing::WithParamInterface<ClickCase> {};

// The ASSERT on the starting text stops a case whose field did not begin as expected, instead of
// reporting a misleading result after the click.
TEST_P(AmountFieldClick, AClickEmptiesOnlyTheBareZero) {
    const ClickCase& c = GetParam();
    showPage(c.page);
    if (c.typed != nullptr) retype(c.name, QString::fromLatin1(c.typed));
    ASSERT_EQ(text(c.name), QString::fromLatin1(c.before));
    click(c.name);
    EXPECT_EQ(text(c.name), QString::fromLatin1(c.after)) << c.name;
}

// Only a bare "0" is emptied by a click. "0,00" and the duty "4000" stay as they are.
INSTANTIATE_TEST_SUITE_P(Fields, AmountFieldClick,
                         ::testing::Values(ClickCase{"P2_Add1_Edit", 1, nullptr, "0", ""},
                                           ClickCase{"P2_Add1_Edit", 1, "0,00", "0,00", "0,00"},
                                           ClickCase{"P2_Total_Edit", 1, nullptr, "0", ""},
                                           ClickCase{"P3_Additional_Edit", 2, nullptr, "0", ""},
                                           ClickCase{"P3_StateDuty2_Edit", 2, nullptr, "4000", "4000"},
                                           ClickCase{"P4_ToDefendant_Edit", 3, nullptr, "0", ""}));

// The click empties the duty's "0". Tab then moves to P2_Add1_Edit, whose "0" stays because it was
// reached by Tab, not by a click.
TEST_F(AmountFields, TabbingIntoAZeroLeavesIt) {
    showPage(1);
    click("P2_StateDuty_n_Edit");
    tabOut();
    EXPECT_EQ(QApplication::focusWidget(), edit("P2_Add1_Edit"));
    EXPECT_EQ(text("P2_Add1_Edit"), "0");
    // Left empty, the field before it got its zero back.
    EXPECT_EQ(text("P2_StateDuty_n_Edit"), "0");
}

// byClick picks how the field is emptied. after is its text once focus leaves; this differs by
// field: "4000" for a duty, "0" for the additions, "" for some claims.
struct ExitCase {
    const char* name;
    int page;
    bool byClick; // emptied by a click on its "0" rather than by deleting
    const char* after;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class AmountFieldExit : public AmountFields, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(AmountFieldExit, LeavingAnEmptyFieldRestoresItsDefault) {
    const ExitCase& c = GetParam();
    showPage(c.page);
    if (c.byClick)
        click(c.name);
    else
        retype(c.name, QString());
    // The field must really be empty before Tab, so the test checks what leaving does, not what
    // emptying does.
    ASSERT_EQ(text(c.name), QString()) << c.name;
    tabOut();
    EXPECT_EQ(text(c.name), QString::fromLatin1(c.after)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Fields, AmountFieldExit,
                         ::testing::Values(ExitCase{"P2_StateDuty_i_Edit", 1, true, "4000"},
                                           ExitCase{"P2_Add1_Edit", 1, false, "0"},
                                           ExitCase{"P2_Add4_Edit", 1, true, "0"},
                                           ExitCase{"P2_Total_Edit", 1, true, "0"},
                                           ExitCase{"P4_Satisfied_Edit", 3, false, ""},
                                           ExitCase{"P3_Claim2_Edit", 2, true, ""}));

// The mass input memo and its result view. typeList focuses the memo before sending keys, so the
// keys reach it.
class MassListKeys : public AmountFields {
protected:
    TMemo* input() const { return memo("P1_MassCalc_Memo"); }
    TLineView* result() const { return lineView("P1_MassResult_Memo"); }
    void typeList(const char* keys) {
        input()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(input(), keys);
    }
};

// Trace of the first line: in "1a-0.0 0" the letter, minus and space are refused and the '.'
// becomes ',', giving "10,00". On the second line the trailing '.' is a second mark and is
// refused, leaving "2,5". The result view shows one duty per input line.
TEST_F(MassListKeys, InputListTakesDigitsSeparatorAndLineBreaksOnly) {
    // The point is the other layout's decimal mark: it becomes the comma, once a line.
    typeList("1a-0.0 0");
    typeChar(input(), QChar(u'б'));
    QTest::keyClick(input(), Qt::Key_Return);
    QTest::keyClicks(input(), "2,5.");
    // Shift+Enter breaks the line like Enter, never inside one.
    QTest::keyClick(input(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(input(), "200000");
    EXPECT_EQ(input()->Lines(), QStringList({"10,00", "2,5", "200000"}));
    // Three blocks show that Shift+Enter made a real block break, not a line separator inside one
    // block.
    EXPECT_EQ(input()->blockCount(), 3);
    EXPECT_EQ(result()->Lines(), QStringList({"4000", "4000", "7000"}));
}

// "\r" in keyClicks sends Return. A QTextCursor selection joins blocks with U+2029. The paste
// through Latin Ctrl+V must replace both lines and recompute the result to one line.
TEST_F(MassListKeys, CtrlAInTheInputListSelectsEveryLineSoAPasteReplacesThem) {
    for (const Layout layout : kLayouts) {
        input()->ClearSilently();
        typeList("100000\r200000");
        setClipboard(QStringLiteral("300001"));
        pressCtrl(input(), 'A', layout);
        EXPECT_EQ(input()->textCursor().selectedText(), QStringLiteral("100000\u2029200000"))
            << LayoutName(layout);
        EXPECT_EQ(clipboard(), QStringLiteral("300001"));
        pressCtrl(input(), 'V', Layout::Latin);
        EXPECT_EQ(input()->Lines(), QStringList({"300001"})) << LayoutName(layout);
        EXPECT_EQ(result()->Lines(), QStringList({"10000,03"})) << LayoutName(layout);
    }
}

// Only the first character is selected, yet Ctrl+C copies every line joined by CRLF, while the
// memo's own text keeps "\n".
TEST_F(MassListKeys, CtrlCInTheInputListCopiesEveryLine) {
    typeList("100000\r200000");
    for (const Layout layout : kLayouts) {
        input()->moveCursor(QTextCursor::Start);
        input()->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
        setClipboard(QStringLiteral("прежнее"));
        pressCtrl(input(), 'C', layout);
        EXPECT_EQ(clipboard(), QStringLiteral("100000\r\n200000")) << LayoutName(layout);
        EXPECT_EQ(input()->toPlainText(), QStringLiteral("100000\n200000"));
    }
}

// No typed character, edit key or Ctrl shortcut may change the result view, in any layout. Its
// copy ends every line with CRLF, the last one included.
TEST_F(MassListKeys, ResultListTakesNoKeyAndCopiesEveryLineWithItsBreak) {
    typeList("100000\r200000");
    ASSERT_EQ(result()->Lines(), QStringList({"4000", "7000"}));
    result()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(result(), Qt::Key_End, Qt::ControlModifier);
    setClipboard(QStringLiteral("5"));
    QTest::keyClicks(result(), "9,a");
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Return, Qt::Key_V, Qt::Key_X, Qt::Key_Z}) {
        QTest::keyClick(result(), key,
                        key == Qt::Key_Backspace || key == Qt::Key_Return ? Qt::NoModifier
                                                                          : Qt::ControlModifier);
    }
    pressCtrl(result(), 'V', Layout::Cyrillic);
    EXPECT_EQ(result()->toPlainText(), QStringLiteral("4000\n7000"));
    for (const Layout layout : kLayouts) {
        setClipboard(QStringLiteral("прежнее"));
        pressCtrl(result(), 'C', layout);
        EXPECT_EQ(clipboard(), QStringLiteral("4000\r\n7000\r\n")) << LayoutName(layout);
    }
}

} // namespace
