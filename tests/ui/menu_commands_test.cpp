// The commands of the "Файл", "Расчет" and "Помощь" menus, and the links page.

#include <QDate>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "control_keys.h"
#include "url_catcher.h"
#include "window_fixture.h"

namespace {

// What the user saw in the message box a command showed.
struct SeenBox {
    // Set only when the modal widget open at the timer's tick is a QMessageBox; it stays false
    // when the command showed no box or showed some other dialog, so tests check it before reading
    // the other fields.
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Typed as the QList size type, so the count from box->buttons().size() is stored without
    // conversion.
    QList<QAbstractButton*>::size_type buttonCount = 0;
    QMessageBox::StandardButtons buttons;
    // The icon is copied out as an image because the box is gone once the command returns; tests
    // compare it pixel by pixel with the application icon.
    QImage iconImage;
    bool modal = false;
    // The box's parent widget, which tests compare with the main window to check that the box
    // belongs to it.
    QWidget* owner = nullptr;
};

// Runs a command that shows a modal box, reads the box and closes it with OK.
SeenBox runClosingTheBox(const std::function<void()>& command) {
    // The timer fires only once an event loop runs; the modal box's own loop started inside
    // command() is that loop, so the lambda reads the box while it is open and then lets command()
    // return.
    SeenBox seen;
    QTimer closer;
    closer.setSingleShot(true);
    // The lambda holds seen by reference, and closer is destroyed together with seen when the
    // function returns, so the lambda cannot run after seen is gone.
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any other modal widget is closed without being recorded, so the command still returns
        // and the test sees shown as false.
        if (box == nullptr) {
            if (modal != nullptr) modal->close();
            return;
        }
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttonCount = box->buttons().size();
        seen.buttons = box->standardButtons();
        seen.iconImage = box->iconPixmap().toImage();
        seen.modal = box->isModal();
        seen.owner = box->parentWidget();
        // Accepting ends the box's modal loop, so command() returns and the recorded fields are
        // handed back.
        box->accept();
    });
    // Started before command() because command() blocks in the modal loop; a timer started after
    // it would never fire while the box is open.
    closer.start(0);
    // If the command shows no modal box, it returns before the timer fires, and seen comes back
    // with shown false.
    command();
    return seen;
}

// Shared base for the menu tests; its helpers act on the window that WindowTest provides.
class MenuCommands : public WindowTest {
protected:
    // Writes to the application's clipboard, which outlives a single test, so tests set it
    // themselves before each command that reads or replaces it.
    void setClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
    QString clipboard() const { return QApplication::clipboard()->text(); }
    // Focuses the mass list first so the key clicks reach it; each \r in keys starts a new line of
    // the list.
    void typeList(const char* keys) {
        memo("P1_MassCalc_Memo")->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(memo("P1_MassCalc_Memo"), keys);
    }
    // Runs the calculation-info menu item and returns what its box showed, with the box already
    // closed.
    SeenBox showCalcInfo() {
        return runClosingTheBox([this] { trigger("Main_Menu_Calculation_Infor"); });
    }
};

// Claim 100000 gives a duty of 4000; the pasted 1 replaces it until the info command runs and both
// the box and the field show 4000 again.
TEST_F(MenuCommands, CalcInfoRecomputesAndShowsTheSimpleClaimWithItsDuty) {
    type("P1_Claim_Edit", "100000");
    typeList("5000\r7000");
    // A duty pasted over the computed one is computed afresh first.
    setClipboard(QStringLiteral("1"));
    // Pasting with the Latin layout shows that the Simple tab's duty field takes a paste at all,
    // which the ASSERT on the next line confirms before the command is run.
    pressCtrl(edit("P1_StateDuty_Edit"), 'V', Layout::Latin);
    ASSERT_EQ(text("P1_StateDuty_Edit"), "1");

    const SeenBox box = showCalcInfo();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, QStringLiteral("Расчет госпошлины"));
    EXPECT_EQ(box.text, QStringLiteral("Расчет: Алгоритм, действующий в период с 09.09.2024\r\n"
                                       "Суд: Суд общей юрисдикции или мировой судья\r\n"
                                       "Инстанция: Первая инстанция\r\n"
                                       "Плательщик ГП: Физическое лицо\r\n"
                                       "Судебный приказ: Нет\r\n"
                                       "Защита прав потребителей: Нет\r\n"
                                       "Сумма: 100000\r\n"
                                       "Госпошлина: 4000"));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttonCount, 1);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.owner, window.get());
    // The command writes the recomputed duty back into the field, overwriting the pasted 1.
    EXPECT_EQ(text("P1_StateDuty_Edit"), "4000");
}

// The info comes from the Simple tab wherever it is run: here from the links page, after a 777
// pasted into the summary page's duty.
TEST_F(MenuCommands, CalcInfoOnTheLinksPageQuotesTheSimpleDuty) {
    type("P1_Claim_Edit", "150000");
    showPage(1);
    TEdit* summaryDuty = edit("P2_StateDuty_i_Edit");
    summaryDuty->setFocus(Qt::MouseFocusReason);
    setClipboard(QStringLiteral("777"));
    // The Cyrillic layout checks that Ctrl+V pastes here whatever layout is active.
    pressCtrl(summaryDuty, 'V', Layout::Cyrillic);
    showPage(4);

    const SeenBox box = showCalcInfo();
    ASSERT_TRUE(box.shown);
    // Only the tail is checked, since the header lines are covered by the previous test; claim
    // 150000 gives 5500, and the streamed text shows what the box did show if the check fails.
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\nСумма: 150000\r\nГоспошлина: 5500")))
        << box.text.toStdString();
    // The summary page's pasted duty is left as it was; the command recomputes only the Simple
    // tab.
    EXPECT_EQ(text("P2_StateDuty_i_Edit"), "777");
}

// What every field shows once the fields are cleared, by the page that was active.
struct ClearedField {
    // The field's object name; the other three members are its expected texts after clearing,
    // chosen by the active page in the test below.
    const char* name;
    const char* simpleRefundOrDistribution;
    const char* summary;
    const char* links;
};

// Most fields go blank or to 0 whatever page is active; some differ. For example P1_StateDuty_Edit
// is empty, except 0 when the summary page was active.
constexpr ClearedField kCleared[] = {
    {"P1_Claim_Edit", "", "", ""},         {"P1_StateDuty_Edit", "", "0", ""},
    {"P2_StateDuty_i_Edit", "", "0", "0"}, {"P2_StateDuty_n_Edit", "0", "0", "0"},
    {"P2_Add1_Edit", "0", "0", "0"},       {"P2_Add2_Edit", "0", "0", "0"},
    {"P2_Add3_Edit", "0", "0", "0"},       {"P2_Add4_Edit", "0", "0", "0"},
    {"P2_Total_Edit", "0", "0", "0"},      {"P3_Claim1_Edit", "", "", ""},
    {"P3_Claim2_Edit", "", "", ""},        {"P3_StateDuty1_Edit", "", "0", ""},
    {"P3_StateDuty2_Edit", "", "", ""},    {"P3_Additional_Edit", "", "", ""},
    {"P4_Claim_Edit", "", "", ""},         {"P4_StateDuty_Edit", "", "0", ""},
    {"P4_Satisfied_Edit", "", "", ""},     {"P4_Denied_Edit", "0", "0", "0"},
    {"P4_ToPlaintiff_Edit", "", "", ""},   {"P4_ToDefendant_Edit", "", "", ""},
};

// The two ways the window is filled before clearing, so clearing is checked against both typed
// values and changed options with pasted text.
enum class Filled { ByTyping, WithOptionsAndPastes };

struct ClearCase {
    int page;
    Filled filled;
};

// Googletest prints a parameter through this overload, so a failing case is named by its page and
// filling.
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << "page " << c.page << (c.filled == Filled::ByTyping ? " typed" : " options and pastes");
}

class ClearAllFields : public MenuCommands, public ::testing::WithParamInterface<ClearCase> {
protected:
    // Each later page is shown before its field is retyped, so every field is edited on its own
    // page.
    void fillByTyping() {
        type("P1_Claim_Edit", "150000");
        tabOut();
        typeList("100000\r200000");
        showPage(1);
        retype("P2_Add1_Edit", "50");
        showPage(2);
        retype("P3_Claim2_Edit", "300000");
        showPage(3);
        retype("P4_Satisfied_Edit", "100000");
    }
    // Changes every option, pastes non-numeric text into a duty field and 7,5 into an extra field,
    // and clicks fields on other pages, so the cleared state is checked after more than plain
    // typing.
    void fillWithOptionsAndPastes() {
        click("P1_AS_Radio");
        click("P1_AK_Radio");
        click("P1_UL_Radio");
        click("P1_CourtOrder_CheckBox");
        trigger("mnuCalcType1");
        type("P1_Claim_Edit", "2500000");
        typeList("1\r2");
        setClipboard(QStringLiteral("сто рублей"));
        pressCtrl(edit("P1_StateDuty_Edit"), 'V', Layout::Latin);
        showPage(2);
        click("P3_Additional_Edit");
        showPage(1);
        click("P2_Total_Edit");
        retype("P2_Add3_Edit", "7,5");
        showPage(3);
        pressCtrl(edit("P4_ToDefendant_Edit"), 'V', Layout::Cyrillic);
    }
};

TEST_P(ClearAllFields, LeavesTheSameFieldsWhateverTheyHeld) {
    const ClearCase& c = GetParam();
    if (c.filled == Filled::ByTyping)
        fillByTyping();
    else
        fillWithOptionsAndPastes();
    // The page is switched before the parameters are copied, so the copy holds exactly the options
    // in force when Clear runs.
    showPage(c.page);
    const tariff::TDutyParams before = window->CurParams;

    trigger("Main_Menu_Calculation_Clear");

    for (const ClearedField& field : kCleared) {
        // Page 1 reads the summary column, page 4 the links column, and pages 0, 2 and 3 the first
        // column; for example page 2 expects P2_StateDuty_n_Edit to read 0.
        const char* expected = c.page == 1   ? field.summary
                               : c.page == 4 ? field.links
                                             : field.simpleRefundOrDistribution;
        // Streaming the field name tells which of the twenty fields failed.
        EXPECT_EQ(text(field.name), QString::fromUtf8(expected)) << field.name;
    }
    EXPECT_TRUE(memo("P1_MassCalc_Memo")->toPlainText().isEmpty());
    EXPECT_TRUE(lineView("P1_MassResult_Memo")->toPlainText().isEmpty());
    // Clearing leaves the user on the page they were on.
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentIndex(), c.page);
    // The options stay as they were chosen.
    EXPECT_EQ(window->CurParams.CalcType, before.CalcType);
    EXPECT_EQ(window->CurParams.Court, before.Court);
    EXPECT_EQ(window->CurParams.Instance, before.Instance);
    EXPECT_EQ(window->CurParams.Payer, before.Payer);
    EXPECT_EQ(window->CurParams.CourtOrder, before.CourtOrder);
    // Only the second filling changes the options, so only then can the controls be checked as
    // set.
    if (c.filled == Filled::WithOptionsAndPastes) {
        EXPECT_TRUE(find<QRadioButton>("P1_AS_Radio")->isChecked());
        EXPECT_TRUE(find<QRadioButton>("P1_AK_Radio")->isChecked());
        EXPECT_TRUE(find<QRadioButton>("P1_UL_Radio")->isChecked());
        EXPECT_TRUE(find<QCheckBox>("P1_CourtOrder_CheckBox")->isChecked());
        EXPECT_TRUE(action("mnuCalcType1")->isChecked());
    }
}

// Ten cases: pages 0 to 4, each after both kinds of filling.
INSTANTIATE_TEST_SUITE_P(Pages, ClearAllFields,
                         ::testing::Values(ClearCase{0, Filled::ByTyping}, ClearCase{1, Filled::ByTyping},
                                           ClearCase{2, Filled::ByTyping}, ClearCase{3, Filled::ByTyping},
                                           ClearCase{4, Filled::ByTyping},
                                           ClearCase{0, Filled::WithOptionsAndPastes},
                                           ClearCase{1, Filled::WithOptionsAndPastes},
                                           ClearCase{2, Filled::WithOptionsAndPastes},
                                           ClearCase{3, Filled::WithOptionsAndPastes},
                                           ClearCase{4, Filled::WithOptionsAndPastes}));

// Claim 150000 gives 5500, which is copied even with page 3 shown; the clipboard is preset so a
// command that copies nothing shows up as the old text.
TEST_F(MenuCommands, CopyPutsTheSimpleDutyOnTheClipboardFromAnyPage) {
    type("P1_Claim_Edit", "150000");
    tabOut();
    showPage(3);
    setClipboard(QStringLiteral("прежнее"));
    trigger("Main_Menu_Calculation_Copy");
    EXPECT_EQ(clipboard(), "5500");
    // The duty item copies the same duty.
    setClipboard(QStringLiteral("прежнее"));
    trigger("N8");
    EXPECT_EQ(clipboard(), "5500");
}

// The two copy commands copy what they name, whole, whatever part of it happens
// to be selected; an empty field gives an empty text, as Ctrl+C in the field does.
struct WholeCopyCase {
    const char* what;
    const char* item;
    // With nullptr the test runs the Clear command instead of retyping the claim.
    const char* claim; // typed into the Simple tab's claim; nullptr: all fields cleared
    int selectFrom;    // a selection left in the copied field, or -1 for none
    int selectLength;
    int page; // the page shown when the command runs
    const char* copied;
};

void PrintTo(const WholeCopyCase& c, std::ostream* os) {
    *os << c.item << ", " << c.what;
}

class WholeCopyCommand : public MenuCommands, public ::testing::WithParamInterface<WholeCopyCase> {};

// Item N7 copies the claim field, and any other item copies the duty field.
TEST_P(WholeCopyCommand, CopiesTheWholeFieldWhateverIsSelected) {
    const WholeCopyCase& c = GetParam();
    const bool claimItem = QString::fromLatin1(c.item) == QStringLiteral("N7");
    const char* field = claimItem ? "P1_Claim_Edit" : "P1_StateDuty_Edit";
    // A claim is typed first, so that Clear in the nullptr case has something to clear and retype
    // in the other cases replaces a value.
    type("P1_Claim_Edit", "150000");
    if (c.claim == nullptr)
        trigger("Main_Menu_Calculation_Clear");
    else
        retype("P1_Claim_Edit", QString::fromLatin1(c.claim));
    // Focus comes first so the selection is set in the field the user would have used; tabOut then
    // leaves the field with that selection behind.
    edit(field)->setFocus(Qt::MouseFocusReason);
    if (c.selectFrom >= 0)
        edit(field)->setSelection(c.selectFrom, c.selectLength);
    else
        edit(field)->deselect();
    tabOut();
    // Page 0 is already shown, so only other pages are switched to.
    if (c.page != 0) showPage(c.page);
    setClipboard(QStringLiteral("прежнее"));
    trigger(c.item);
    EXPECT_EQ(clipboard(), QString::fromLatin1(c.copied));
    // Checks that the field still holds exactly what was copied, so the copy neither trimmed nor
    // altered it.
    EXPECT_EQ(window->findChild<TEdit*>(QString::fromLatin1(field))->text(), QString::fromLatin1(c.copied));
}

// In the first case the selection starts at the comma of 1500000,5, yet the whole 1500000,5 is
// copied; in the empty cases Clear leaves both fields blank, so an empty text is copied.
INSTANTIATE_TEST_SUITE_P(
    Items, WholeCopyCommand,
    ::testing::Values(WholeCopyCase{"part of the claim selected", "N7", "1500000,5", 7, 3, 0, "1500000,5"},
                      WholeCopyCase{"nothing selected", "N7", "150000", -1, 0, 0, "150000"},
                      WholeCopyCase{"from the distribution page", "N7", "150000", 1, 2, 3, "150000"},
                      WholeCopyCase{"empty claim", "N7", nullptr, -1, 0, 0, ""},
                      WholeCopyCase{"part of the duty selected", "N8", "150000", 1, 2, 0, "5500"},
                      WholeCopyCase{"nothing selected", "N8", "150000", -1, 0, 0, "5500"},
                      WholeCopyCase{"from the summary page", "N8", "150000", -1, 0, 1, "5500"},
                      WholeCopyCase{"empty duty", "N8", nullptr, -1, 0, 0, ""}));

// A new duty written into the field is what the command copies next.
TEST_F(MenuCommands, DutyCopyFollowsTheDutyShown) {
    // Claim 150000 gives 5500; appending a 0 makes it 1500000, for which the field shows 30000,
    // and the next copy follows.
    type("P1_Claim_Edit", "150000");
    trigger("N8");
    EXPECT_EQ(clipboard(), "5500");
    QTest::keyClicks(edit("P1_Claim_Edit"), "0");
    ASSERT_EQ(text("P1_StateDuty_Edit"), "30000");
    trigger("N8");
    EXPECT_EQ(clipboard(), "30000");
}

// The two labels are joined with \r\n; with nothing typed both values are empty, and after typing
// the claim the copy gives 150000 and its duty 5500, even from page 2.
TEST_F(MenuCommands, ClaimAndDutyCopiedAsTwoLines) {
    setClipboard(QStringLiteral("прежнее"));
    trigger("N9");
    EXPECT_EQ(clipboard(), QStringLiteral("Цена иска: \r\nРазмер госпошлины: "));
    type("P1_Claim_Edit", "150000");
    showPage(2);
    trigger("N9");
    EXPECT_EQ(clipboard(), QStringLiteral("Цена иска: 150000\r\nРазмер госпошлины: 5500"));
}

// The exit timer fires once exec() starts its loop, so the command runs inside a live event loop
// and should end it with code 0.
TEST_F(MenuCommands, ExitEndsTheEventLoop) {
    QTimer exit;
    exit.setSingleShot(true);
    QObject::connect(&exit, &QTimer::timeout, [this] { trigger("Main_Menu_File_Exit"); });
    exit.start(0);
    // Should the command not end the loop, this ends it with a code of its own.
    QTimer stuck;
    stuck.setSingleShot(true);
    // Code 1 marks that the exit command did not end the loop; 30 seconds later the loop ends
    // anyway, so the test cannot hang.
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(30000);
    EXPECT_EQ(QApplication::exec(), 0);
    // Exiting also hides the main window.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MenuCommands, AboutBoxNamesTheProgramTheYearAndTheMakerWithTheAppIcon) {
    // The name and version, the current year and the maker are each checked as substrings, so
    // wording around them may change.
    const SeenBox box = runClosingTheBox([this] { trigger("Main_Menu_Help_About"); });
    ASSERT_TRUE(box.shown);
    EXPECT_TRUE(box.text.contains(QStringLiteral("Расчет госпошлины 4.0"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::number(QDate::currentDate().year()))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Veltrana"))) << box.text.toStdString();
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.owner, window.get());
    ASSERT_FALSE(box.iconImage.isNull());
    // The application icon is rendered at the box icon's size and both images are brought to
    // ARGB32 before comparing, so only their pixels can differ.
    const QImage appIcon = QApplication::windowIcon().pixmap(box.iconImage.size()).toImage();
    EXPECT_EQ(box.iconImage.convertToFormat(QImage::Format_ARGB32),
              appIcon.convertToFormat(QImage::Format_ARGB32));
}

// Expected parts of the URL a link label opens; an empty query or fragment means the URL has none.
struct LinkCase {
    const char* name;
    const char* host;
    const char* path;
    const char* query;
    const char* fragment;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class Links : public MenuCommands, public ::testing::WithParamInterface<LinkCase> {
protected:
    // Everything a click on a link must leave alone.
    QStringList windowState() const {
        // Current page index first, then every edit, memo and line view as name=text, so comparing
        // two snapshots catches a changed page or any changed text.
        QStringList state{QString::number(find<QTabWidget>("PageControl1")->currentIndex())};
        for (const TEdit* e : window->findChildren<TEdit*>()) state << e->objectName() + u'=' + e->text();
        for (const TMemo* m : window->findChildren<TMemo*>())
            state << m->objectName() + u'=' + m->toPlainText();
        for (const TLineView* v : window->findChildren<TLineView*>())
            state << v->objectName() + u'=' + v->toPlainText();
        return state;
    }
    // The test reads the URLs a click asked to open from catcher.opened.
    UrlCatcher catcher;
};

TEST_P(Links, ClickOpensTheBodysPageAndChangesNothing) {
    const LinkCase& c = GetParam();
    // Fields are filled before the click, so the snapshot has values that could change.
    type("P1_Claim_Edit", "150000");
    typeList("100000");
    showPage(4);
    auto* link = find<QLabel>(c.name);
    // The label is drawn as a link: pure blue, underlined, with a pointing-hand cursor.
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    const QStringList before = windowState();

    QTest::mouseClick(link, Qt::LeftButton);

    // Exactly one URL per click; the asserts below check each part separately so a failure names
    // the part that differs.
    ASSERT_EQ(catcher.opened.size(), 1);
    const QUrl& url = catcher.opened.front();
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), QString::fromLatin1(c.host));
    EXPECT_EQ(url.path(), QString::fromLatin1(c.path));
    EXPECT_EQ(url.query(), QString::fromLatin1(c.query));
    EXPECT_EQ(url.fragment(), QString::fromLatin1(c.fragment));
    EXPECT_EQ(windowState(), before);
}

// Seven labels; Link4 expects the root path with a fragment, and Link6 the only query.
INSTANTIATE_TEST_SUITE_P(Page, Links,
                         ::testing::Values(LinkCase{"Link1", "vsrf.ru", "/lk/calculator/list", "", ""},
                                           LinkCase{"Link2", "mos-gorsud.ru", "/calc", "", ""},
                                           LinkCase{"Link3", "mos-sud.ru", "/calc", "", ""},
                                           LinkCase{"Link4", "my.arbitr.ru", "/", "", "index"},
                                           LinkCase{"Link5", "msk.arbitr.ru", "/process/duty/calc", "", ""},
                                           LinkCase{"Link6", "www1.fips.ru",
                                                    "/podacha-zayavki/kalkulyator-poshlin/index.php",
                                                    "sphrase_id=254", ""},
                                           LinkCase{"Link7", "rospatent.gov.ru", "/ru/forms/adbws", "", ""}));

} // namespace
