// Thousands of random user actions on the real window, each followed by the checks
// that must hold whatever the user did: nothing fails, no chain of change handlers
// runs away, the mass list prices every line under the options shown, the tabs
// mirror the active tab's claim and duty after a chain, and the Summary total is the
// sum of its inputs.
//
// STAVRON_STRESS_ACTIONS sets how many actions (3000 when unset), STAVRON_STRESS_SEED
// the seed (a fixed one when unset). A failure names both, with the actions that led
// to it, so the same run replays exactly.

#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "control_keys.h"
#include "ui/entry/change_nesting.h"
#include "ui/entry/money_text.h"
#include "ui/shell/application.h"
#include "window_fixture.h"

namespace {

// These defaults apply when the environment variables read in SetUp are unset or not a number.
constexpr std::uint64_t kDefaultActions = 3000;
constexpr std::uint64_t kDefaultSeed = 20240909;

// One keystroke in the claim field nests about eight change handlers deep (each tab
// copies the claim and the duty on, and the distribution tab writes its refused
// amount once more). Twice that and more means a chain that feeds itself.
constexpr int kMaxNesting = 16;

// Longer than an amount field or a pasted list line holds (32767 characters). The
// list lays a line that long out anew at every edit, at a cost that grows with the
// square of its length, so the run starts the list over soon after it grows long
// (the long clipboards have a test of their own).
constexpr int kHugeLength = 33000;
// Once the input list holds more characters than this, act starts the list over half the time
// instead of taking another action.
constexpr qsizetype kLongList = 30000;

// Shown with a failure: enough of the run to see how the window got there.
constexpr std::size_t kActionsShown = 40;

// toULongLong leaves ok false for an unset, empty or non-numeric value, and the fallback is used
// then. A valid "0" is taken as given, so zero actions runs no action at all.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

constexpr const char* kLists[] = {"P1_MassCalc_Memo", "P1_MassResult_Memo"};

// Fields whose change handler ends by copying the active tab's claim and duty on.
constexpr const char* kChainFields[] = {
    "P1_Claim_Edit",     "P1_StateDuty_Edit",  "P2_StateDuty_i_Edit", "P2_StateDuty_n_Edit",
    "P2_Add1_Edit",      "P2_Add2_Edit",       "P2_Add3_Edit",        "P2_Add4_Edit",
    "P3_Claim1_Edit",    "P3_StateDuty1_Edit", "P3_StateDuty2_Edit",  "P4_Claim_Edit",
    "P4_StateDuty_Edit", "P4_Denied_Edit",
};

// The six Summary inputs whose sum P2_Total_Edit must show after any of them changes.
constexpr const char* kSummaryInputs[] = {"P2_StateDuty_i_Edit", "P2_StateDuty_n_Edit", "P2_Add1_Edit",
                                          "P2_Add2_Edit",        "P2_Add3_Edit",        "P2_Add4_Edit"};

// After a chain, checkTabsMirrored compares every receiver with the active page's source field.
constexpr const char* kClaimReceivers[] = {"P1_Claim_Edit", "P3_Claim1_Edit", "P4_Claim_Edit"};
constexpr const char* kDutyReceivers[] = {"P1_StateDuty_Edit", "P2_StateDuty_i_Edit", "P3_StateDuty1_Edit",
                                          "P4_StateDuty_Edit"};

// The check boxes twice: the mass list's claim option needs two of them ticked at once.
constexpr const char* kButtons[] = {
    "P1_SOU_Radio",
    "P1_AS_Radio",
    "P1_FI_Radio",
    "P1_AK_Radio",
    "P1_NI_Radio",
    "P1_KN_Radio",
    "P1_FL_Radio",
    "P1_UL_Radio",
    "P1_CourtOrder_CheckBox",
    "P1_CourtOrder_CheckBox",
    "P1_ConsumerProtection_CheckBox",
    "P1_ConsumerProtection_CheckBox",
    "CorrectCourtOptionFor500",
    "CorrectCourtOptionFor500",
};

// Indexed by page minus one, since the pictures sit on pages 1 to 3.
constexpr const char* kPictures[] = {"P2_Image1", "P3_Image1", "P4_Image1"};

// Every menu command but leaving the program, the about box and the links.
constexpr const char* kMenuCommands[] = {"Main_Menu_Calculation_Infor",
                                         "Main_Menu_Calculation_Clear",
                                         "Main_Menu_Calculation_Copy",
                                         "N7",
                                         "N8",
                                         "N9",
                                         "mnuCalcType0",
                                         "mnuCalcType1"};

// The list's lines as the list holds them, a final empty line not counted. Its
// plain text will not do: that turns a no-break space into a blank, and " 5" is an
// amount where "\u00A05" is none.
QStringList ListLines(const QTextDocument& list) {
    // QTextDocument gives one block per line, and a text ending in a line break has a final empty
    // block. "5\n" gives blocks "5" and "", which the next line turns into ["5"].
    QStringList lines;
    for (QTextBlock line = list.begin(); line.isValid(); line = line.next()) lines.append(line.text());
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Texts for the log: the start of a long one, with its length.
std::string Shown(const QString& text) {
    // Control characters and lone surrogate halves are replaced with a middle dot, so binary
    // clipboards log as readable single-line text. 33000 digits log as their first 40, followed by
    // "… (33000 characters)".
    QString shown = text.left(40);
    for (QChar& c : shown)
        if (c.unicode() < 32 || c.isSurrogate()) c = QChar(u'·');
    std::string out = "\"" + shown.toStdString() + "\"";
    if (text.size() > 40) out += "… (" + std::to_string(text.size()) + " characters)";
    return out;
}

class Stress : public WindowTest {
protected:
    // A fatal failure in the base SetUp leaves no usable window, so nothing else is set up.
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        actions_ = EnvNumber("STAVRON_STRESS_ACTIONS", kDefaultActions);
        seed_ = EnvNumber("STAVRON_STRESS_SEED", kDefaultSeed);
        // The generator is seeded once. Every random choice of the run comes from it in order,
        // which is what lets a seed replay the same actions.
        rng_.seed(seed_);
        // Even seeds run under the comma, odd ones under the point, as the regional
        // settings may give either.
        tariff::SetDecimalSeparator(seed_ % 2 == 0 ? u',' : u'.');
        pages_ = find<QTabWidget>("PageControl1");

        // Failures that would otherwise be shown in the error box are collected as problems, and
        // the run stops after the action that caused them.
        SetFailureObserver([this](const QString& text) {
            problems_.push_back("a failure reached the error box: " + text.toStdString());
        });
        // A modal box nobody expected would stop the run; close it and say so.
        guard_.setInterval(50);
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                problems_.push_back("an unexpected modal window: " + modal->objectName().toStdString());
                modal->close();
            }
        });
        guard_.start();

        // Marks that a chain field's Change fired during the current action, and on which page.
        // The mirroring check runs only if that page is still current afterwards.
        for (const char* name : kChainFields)
            QObject::connect(edit(name), &TEdit::Change, [this] {
                chainRan_ = true;
                chainPage_ = pages_->currentIndex();
            });
        // Connected after WindowTest::SetUp has built the window, so Qt calls this after the slots
        // the window connected earlier to the same signal.
        for (const char* name : kSummaryInputs)
            QObject::connect(edit(name), &TEdit::Change, [this, name] { checkSummaryTotal(name); });
    }

    void TearDown() override {
        // The observer and the timer's slot capture this, so both are stopped before the fixture
        // and window go away.
        SetFailureObserver({});
        guard_.stop();
        WindowTest::TearDown();
    }

    // ---- the run ----

    std::string where() const {
        // The seed and action count are printed in environment-variable form, so the line can be
        // pasted to replay the run, followed by the last logged actions.
        std::ostringstream out;
        out << "STAVRON_STRESS_SEED=" << seed_ << " STAVRON_STRESS_ACTIONS=" << actions_ << ", action #"
            << index_ << " on page " << pages_->currentIndex() << ", decimal separator '"
            << static_cast<char>(tariff::DecimalSeparator()) << "'\nlast actions:\n";
        for (const std::string& line : log_) out << "  " << line << '\n';
        return out.str();
    }

    void note(std::string what) {
        log_.push_back("#" + std::to_string(index_) + " " + std::move(what));
        // The log keeps at most kActionsShown entries, dropping the oldest first.
        if (log_.size() > kActionsShown) log_.pop_front();
    }

    void run() {
        for (index_ = 0; index_ < actions_; ++index_) {
            // Both markers are cleared before each action, so the checks after it see only what
            // that action caused.
            chainRan_ = false;
            entry::ChangeNesting::ResetDeepest();
            // An exception escaping a handler is recorded as a problem rather than ending the
            // test, so the report still names the seed and the actions that led to it.
            try {
                act();
            } catch (const std::exception& e) {
                problems_.push_back(std::string("an exception escaped: ") + e.what());
            } catch (...) {
                problems_.push_back("an unknown exception escaped");
            }
            checkAfterAction();
            // The run stops at the first action that left problems and reports all of them in one
            // failure.
            if (!problems_.empty()) {
                std::string all;
                for (const std::string& p : problems_) all += p + '\n';
                ADD_FAILURE() << all << where();
                return;
            }
        }
    }

    // ---- randomness ----

    std::uint64_t below(std::uint64_t n) {
        // The result lies in [0, n-1], so n must be at least 1.
        return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng_);
    }
    // below(100) gives 0 to 99, so chance(40) is true for 40 of the 100 values.
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
    // The array reference lets N be deduced, so pick draws uniformly from any fixed array,
    // including a braced list.
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(N)]; }

    QString digits(int count) {
        QString s;
        for (int i = 0; i < count; ++i) s += QChar(u'0' + static_cast<char16_t>(below(10)));
        return s;
    }
    QString number() {
        // 80 % of numbers have 1 to 9 digits, the rest up to 22, beyond what fits in an amount. 40
        // % get a comma (60 %) or a point followed by 0 to 5 digits, so "12," can occur.
        QString s = digits(1 + static_cast<int>(below(chance(80) ? 9 : 22)));
        if (chance(40)) s += QChar(chance(60) ? u',' : u'.') + digits(static_cast<int>(below(6)));
        return s;
    }

    // A clipboard text of one of the kinds a lawyer's clipboard may hold.
    QString clipboardText(std::string& kind) {
        static const char16_t* const kScripts[] = {u"Цена иска",    u"١٢٣٫٤٥",       u"４５６，７",
                                                   u"金額 ¥",       u"€ 🙂 ∑", u"\u200F\u202E42\u202C",
                                                   u"e\u0301\u0327"};
        // Cases 0 to 10 and the default for 11 give each kind of clipboard a chance of 1 in 12.
        switch (below(12)) {
        case 0:
            kind = "empty";
            return {};
        case 1:
            kind = "number";
            return number();
        case 2:
            kind = "negative";
            return QStringLiteral("-") + number();
        case 3: {
            kind = "exponent";
            QString s = number() + QChar(chance(50) ? u'e' : u'E');
            if (chance(50)) s += QChar(chance(50) ? u'-' : u'+');
            return s + digits(1 + static_cast<int>(below(4)));
        }
        case 4:
            kind = "extreme";
            return QString::fromLatin1(
                pick({"922337203685477,5807", "-922337203685477,5808", "922337203685477,5808",
                      "99999999999999999999", "0,00005", "1e499", "-0", ",", "+,e", "750000", "750000,0001",
                      "750000\r\n750000,01\r\n700000"}));
        case 5: {
            kind = "document";
            QString s;
            const int numbers = 1 + static_cast<int>(below(8));
            for (int i = 0; i < numbers; ++i)
                s += number() +
                     QString::fromUtf8(pick({"; ", " руб.\r\n", "\n", " ", "\t", ".", "..", " - "}));
            return s;
        }
        case 6: {
            kind = "other scripts";
            return QString::fromUtf16(pick(kScripts)) + (chance(50) ? number() : QString());
        }
        case 7: {
            kind = "binary";
            QString s;
            const int length = 1 + static_cast<int>(below(200));
            // Any UTF-16 code unit may appear, controls and lone surrogates included, which is why
            // Shown masks them.
            for (int i = 0; i < length; ++i) s += QChar(static_cast<char16_t>(below(0x10000)));
            return s;
        }
        case 8: {
            kind = "blanks and breaks";
            static const QString kBlanks[] = {
                QStringLiteral(" "),      QStringLiteral("\r\n"), QString(QChar(0x00A0)),
                QString(QChar(0x2028)),   QString(QChar(0x2029)), QStringLiteral("\t\t"),
                QString(QChar(0)) + u'7', QStringLiteral(" 12 "), QString(QChar(0x00A0)) + u'5'};
            return pick(kBlanks);
        }
        case 9: {
            kind = "huge digits";
            // Between kHugeLength and twice that less one characters, beyond what a field or list
            // line holds.
            return digits(kHugeLength + static_cast<int>(below(kHugeLength)));
        }
        case 10: {
            kind = "huge without a digit";
            return QString(kHugeLength + static_cast<int>(below(kHugeLength)),
                           QChar(pick({u'x', u'Ж', u' ', u'\n'})));
        }
        default: {
            kind = "long list";
            QString s;
            // 100 to 1599 lines, each ending in CRLF.
            const int numbers = 100 + static_cast<int>(below(1500));
            for (int i = 0; i < numbers; ++i) s += number() + QStringLiteral("\r\n");
            return s;
        }
        }
    }

    // ---- what the user can reach ----

    std::vector<QWidget*> visibleFields() const {
        // Only what the user can reach on the current page: its amount fields from kAmountFields,
        // plus the two lists when on page 0.
        std::vector<QWidget*> out;
        for (const AmountField& f : kAmountFields)
            if (f.page == pages_->currentIndex()) out.push_back(edit(f.name));
        if (pages_->currentIndex() == 0)
            for (const char* name : kLists) out.push_back(find(name));
        return out;
    }

    // The field the keys go to: the one with the focus, or one the user clicks into first.
    QWidget* typingTarget() {
        QWidget* focus = QApplication::focusWidget();
        // Keys stay in the focused field 80 % of the time, provided it is reachable. Otherwise the
        // user clicks into a random field first.
        for (QWidget* w : visibleFields())
            if (w == focus && chance(80)) return w;
        return clickField();
    }

    QWidget* clickField() {
        const std::vector<QWidget*> fields = visibleFields();
        // On a page with no amount field or list nothing is clicked, and the callers skip the
        // action.
        if (fields.empty()) return nullptr;
        QWidget* target = fields[below(fields.size())];
        QWidget* surface = target;
        // The lists are scroll areas whose viewport takes the mouse, so the click goes to the
        // viewport at a random point within it.
        if (auto* list = qobject_cast<QAbstractScrollArea*>(target)) surface = list->viewport();
        const QPoint at(static_cast<int>(below(static_cast<std::uint64_t>(surface->width()))),
                        static_cast<int>(below(static_cast<std::uint64_t>(surface->height()))));
        note("click into " + target->objectName().toStdString());
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        return target;
    }

    // ---- the actions ----

    void act() {
        // The roll after this line splits the actions as: 33 % typing, 15 % paste, 8 % field
        // click, 14 % option button, 4 % picture, 9 % page tab, 7 % Tab out, 7 % menu, and 3 %
        // emptying the list.
        if (memo("P1_MassCalc_Memo")->toPlainText().size() > kLongList && chance(50)) return emptyList();
        const std::uint64_t roll = below(100);
        if (roll < 33)
            typeKeys();
        else if (roll < 48)
            paste();
        else if (roll < 56)
            clickField();
        else if (roll < 70)
            clickButton();
        else if (roll < 74)
            clickPicture();
        else if (roll < 83)
            clickPage();
        else if (roll < 90)
            tabOut();
        else if (roll < 97)
            menuCommand();
        else
            emptyList();
    }

    void typeKeys() {
        QWidget* target = typingTarget();
        if (target == nullptr) return;
        // Half the time the input list gets a whole line followed by Enter, building a column of
        // claims.
        if (target->objectName() == QStringLiteral("P1_MassCalc_Memo") && chance(50)) {
            // A column of claims typed line by line, now and then right at the claim
            // option's limit.
            const QString claim =
                chance(10) ? QString::fromLatin1(pick({"750000", "750000,0001", "750001"})) : number();
            QTest::keyClicks(target, claim);
            QTest::keyClick(target, Qt::Key_Return);
            note("type the line " + Shown(claim) + " and Enter into P1_MassCalc_Memo");
            return;
        }
        std::string typed;
        const int count = 1 + static_cast<int>(below(6));
        // One to six keys, each named in the log in the order pressed.
        for (int i = 0; i < count; ++i) typed += typeOneKey(target) + ' ';
        note("type " + typed + "into " + target->objectName().toStdString());
    }

    std::string typeOneKey(QWidget* target) {
        const std::uint64_t roll = below(100);
        // 40 % digits, 15 % separators, signs and letters, 5 % non-Latin characters sent through
        // typeChar, and 40 % editing and shortcut keys.
        if (roll < 40) {
            const char c = static_cast<char>('0' + below(10));
            QTest::keyClick(target, c);
            return std::string(1, c);
        }
        if (roll < 55) {
            const char c = pick({',', ',', '.', '-', '+', 'e', 'E', ' ', 'a', 'z'});
            QTest::keyClick(target, c);
            return std::string(1, c);
        }
        // keyClick takes a Latin-1 char, so characters outside it go through typeChar.
        if (roll < 60) {
            const QChar c(pick({u'б', u'Ж', u'٣', u'５', u'€', u'ё'}));
            typeChar(target, c);
            return QString(c).toStdString();
        }
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        static const Key kKeys[] = {
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
            {Qt::Key_Delete, Qt::NoModifier, "Delete"},
            {Qt::Key_Return, Qt::NoModifier, "Enter"},
            {Qt::Key_Return, Qt::NoModifier, "Enter"},
            {Qt::Key_Return, Qt::ShiftModifier, "Shift+Enter"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},
            {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
            {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
            {Qt::Key_5, Qt::AltModifier, "Alt+5"},
        };
        const Key& k = pick(kKeys);
        QTest::keyClick(target, k.key, k.modifiers);
        return k.name;
    }

    void paste() {
        std::string kind;
        QString text;
        // In 6 % of pastes the clipboard holds only an image; text stays empty and is logged as
        // "".
        if (chance(6)) {
            kind = "an image only";
            auto* picture = new QMimeData;
            QImage image(8, 8, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            picture->setImageData(image);
            // The clipboard takes ownership of the QMimeData passed to setMimeData.
            QApplication::clipboard()->setMimeData(picture);
        } else {
            text = clipboardText(kind);
            QApplication::clipboard()->setText(text);
        }
        QWidget* target = typingTarget();
        if (target == nullptr) return;
        // Three Ctrl+V variants through pressCtrl with different layouts, Shift+Insert, or Ctrl+C,
        // which copies the target's selection over the clipboard instead of pasting.
        const std::uint64_t how = below(5);
        static const char* const kHow[] = {"Ctrl+V", "Ctrl+V (control character)", "Ctrl+V (Cyrillic)",
                                           "Shift+Insert", "Ctrl+C (copying over it)"};
        note(std::string("clipboard [") + kind + "] " + Shown(text) + ", " + kHow[how] + " in " +
             target->objectName().toStdString());
        switch (how) {
        case 0:
            pressCtrl(target, 'V', Layout::Latin);
            break;
        case 1:
            pressCtrl(target, 'V', Layout::ControlChar);
            break;
        case 2:
            pressCtrl(target, 'V', Layout::Cyrillic);
            break;
        case 3:
            QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        default:
            pressCtrl(target, 'C', Layout::Latin);
            break;
        }
    }

    void clickButton() {
        // Option buttons exist only on page 0; on other pages the action becomes a page click
        // instead.
        if (pages_->currentIndex() != 0) return clickPage();
        const char* name = pick(kButtons);
        note(std::string("click ") + name);
        click(name);
    }

    void clickPicture() {
        const int page = pages_->currentIndex();
        // Pictures exist only on pages 1 to 3; elsewhere the action becomes a page click.
        if (page < 1 || page > 3) return clickPage();
        const char* name = kPictures[page - 1];
        note(std::string("click ") + name);
        click(name);
    }

    void clickPage() {
        const int page = static_cast<int>(below(5));
        note("click the tab of page " + std::to_string(page));
        QTabBar* bar = pages_->tabBar();
        // The tab is clicked at the centre of its rectangle, as a user would, and a page that did
        // not change is reported.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        if (pages_->currentIndex() != page)
            problems_.push_back("the page did not change to " + std::to_string(page));
    }

    void tabOut() {
        QWidget* focus = QApplication::focusWidget();
        // With nothing focused, the user clicks into a field first; a page with no field skips the
        // Tab.
        if (focus == nullptr) focus = clickField();
        if (focus == nullptr) return;
        const bool back = chance(25);
        note(std::string(back ? "Shift+Tab" : "Tab") + " out of " + focus->objectName().toStdString());
        QTest::keyClick(focus, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }

    void menuCommand() {
        const char* name = pick(kMenuCommands);
        note(std::string("menu ") + name);
        bool boxSeen = false;
        // The info box is modal, so trigger blocks in its loop. The zero-delay timer is queued
        // first, runs inside that loop, checks the box's object name and accepts it, and trigger
        // then returns.
        if (std::string_view(name) == "Main_Menu_Calculation_Infor")
            QTimer::singleShot(0, [&boxSeen] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    boxSeen = box->objectName() == QStringLiteral("CalcInfoBox");
                    box->accept();
                }
            });
        action(name)->trigger();
        if (std::string_view(name) == "Main_Menu_Calculation_Infor" && !boxSeen)
            problems_.push_back("the calculation info box did not show");
    }

    // Selects the whole input list from the keyboard and deletes it, as a user starts over.
    void emptyList() {
        // Goes to page 0 if needed, focuses the list by clicking near its top left, selects from
        // start to end with Ctrl+Home and Ctrl+Shift+End, and deletes with Backspace.
        if (pages_->currentIndex() != 0) {
            note("click the tab of page 0");
            QTabBar* bar = pages_->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        }
        TMemo* list = memo("P1_MassCalc_Memo");
        if (QApplication::focusWidget() != list) {
            note("click into P1_MassCalc_Memo");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        }
        note("select the whole list and delete it");
        QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_Backspace);
    }

    // ---- the checks ----

    void checkAfterAction() {
        if (QApplication::activeModalWidget() != nullptr) problems_.push_back("a modal window stayed open");
        if (!window->isVisible()) problems_.push_back("the window closed");
        if (entry::ChangeNesting::Deepest() > kMaxNesting)
            problems_.push_back("change handlers nested " + std::to_string(entry::ChangeNesting::Deepest()) +
                                " deep");
        // The deepest nesting over the whole run, printed when the test ends.
        deepest_ = std::max(deepest_, entry::ChangeNesting::Deepest());
        checkOptionsFollowTheControls();
        checkMassList();
        // Mirroring is checked only when a chain ran in this action and its page is still current.
        if (chainRan_ && chainPage_ == pages_->currentIndex()) checkTabsMirrored();
    }

    // The options the Simple tab and the regime menu show.
    tariff::TDutyParams shownOptions() const {
        // Rebuilds the options from the controls alone. The first instance is assumed when none of
        // the other three is checked, and the previous regime only when mnuCalcType1 is checked.
        tariff::TDutyParams p;
        using tariff::Instance;
        p.Court = find<QRadioButton>("P1_AS_Radio")->isChecked() ? tariff::Court::Arbitration
                                                                 : tariff::Court::General;
        p.Instance = find<QRadioButton>("P1_AK_Radio")->isChecked()   ? Instance::Appeal
                     : find<QRadioButton>("P1_NI_Radio")->isChecked() ? Instance::Cassation
                     : find<QRadioButton>("P1_KN_Radio")->isChecked() ? Instance::SupremeCourt
                                                                      : Instance::First;
        p.Payer = find<QRadioButton>("P1_UL_Radio")->isChecked() ? tariff::Payer::LegalEntity
                                                                 : tariff::Payer::Individual;
        p.CourtOrder = find<QCheckBox>("P1_CourtOrder_CheckBox")->isChecked() ? 1 : 0;
        p.ConsumerProtection = find<QCheckBox>("P1_ConsumerProtection_CheckBox")->isChecked() ? 1 : 0;
        p.CalcType = action("mnuCalcType1")->isChecked() ? tariff::Regime::Previous : tariff::Regime::Current;
        return p;
    }

    void checkOptionsFollowTheControls() {
        const tariff::TDutyParams shown = shownOptions();
        const tariff::TDutyParams& cur = window->CurParams;
        // Claim is not compared, since the controls show no claim.
        if (cur.Court != shown.Court || cur.Instance != shown.Instance || cur.Payer != shown.Payer ||
            cur.CourtOrder != shown.CourtOrder || cur.ConsumerProtection != shown.ConsumerProtection ||
            cur.CalcType != shown.CalcType)
            problems_.push_back("the calculation options differ from what the controls show");
    }

    void checkMassList() {
        // ListLines keeps no-break spaces, which decide whether a line is an amount.
        const QStringList input = ListLines(*memo("P1_MassCalc_Memo")->document());
        // The results are plain digits and separators, which the list's text gives as they are.
        const QStringList result = lineView("P1_MassResult_Memo")->Lines();
        // Line-by-line comparison only makes sense with equal counts, so a count mismatch is
        // reported alone.
        if (input.size() != result.size()) {
            problems_.push_back("the list has " + std::to_string(input.size()) + " lines, the results " +
                                std::to_string(result.size()));
            return;
        }
        tariff::TDutyParams line = shownOptions();
        // The claim option counts only when the court order is ticked and the option is both
        // enabled and ticked.
        const bool claimOption = line.CourtOrder != 0 &&
                                 find<QCheckBox>("CorrectCourtOptionFor500")->isEnabled() &&
                                 find<QCheckBox>("CorrectCourtOptionFor500")->isChecked();
        for (qsizetype i = 0; i < input.size(); ++i) {
            tariff::TDutyParams p = line;
            // Each line is priced under the shown options. A line above kCourtOrderClaimLimit
            // drops the court order for itself alone when the claim option is on, and a line
            // QReadMoney cannot read expects an empty result.
            const std::optional<tariff::Money> claim = QReadMoney(input[i]);
            p.Claim = claim.value_or(0);
            if (claimOption && p.Claim > tariff::kCourtOrderClaimLimit) p.CourtOrder = 0;
            // A line that holds no amount is no claim and gets no duty.
            const QString expected = claim ? MoneyToQStr(tariff::CalcStateDuty(p)) : QString();
            if (result[i] != expected) {
                problems_.push_back("result line " + std::to_string(i) + " for " + Shown(input[i]) +
                                    " shows " + Shown(result[i]) + ", not " + Shown(expected));
                // Only the first wrong line is reported, keeping the failure short.
                return;
            }
        }
    }

    void checkTabsMirrored() {
        // One source per page. nullptr marks a page with no claim or duty source, for which
        // nothing is checked.
        static const char* const kClaimSource[] = {"P1_Claim_Edit", nullptr, "P3_Claim1_Edit",
                                                   "P4_Claim_Edit", nullptr};
        static const char* const kDutySource[] = {"P1_StateDuty_Edit", "P2_StateDuty_i_Edit",
                                                  "P3_StateDuty1_Edit", "P4_StateDuty_Edit", nullptr};
        const int page = pages_->currentIndex();
        // currentIndex is -1 with no page, which would index outside the tables.
        if (page < 0 || page > 4) return;
        const auto expectMirrored = [this](const char* source, const auto& receivers) {
            if (source == nullptr) return;
            for (const char* receiver : receivers)
                if (text(receiver) != text(source))
                    problems_.push_back(std::string("after a chain ") + receiver + " shows " +
                                        Shown(text(receiver)) + " while " + source + " shows " +
                                        Shown(text(source)));
        };
        expectMirrored(kClaimSource[page], kClaimReceivers);
        expectMirrored(kDutySource[page], kDutyReceivers);
    }

    // Runs right after the Summary's own handler of a changed input has finished.
    void checkSummaryTotal(const char* changed) {
        // Six amounts can exceed tariff::Money, so they are summed in 128 bits. A sum outside
        // Money's range expects an empty total.
        __extension__ __int128 sum = 0;
        for (const char* name : kSummaryInputs) sum += QStrToMoney(text(name));
        const bool fits = sum >= std::numeric_limits<tariff::Money>::min() &&
                          sum <= std::numeric_limits<tariff::Money>::max();
        const QString expected = fits ? MoneyToQStr(static_cast<tariff::Money>(sum)) : QString();
        if (text("P2_Total_Edit") != expected)
            problems_.push_back(std::string("after ") + changed + " changed the total shows " +
                                Shown(text("P2_Total_Edit")) + ", not " + Shown(expected));
    }

    std::uint64_t actions_ = 0;
    std::uint64_t seed_ = 0;
    std::uint64_t index_ = 0;
    std::mt19937_64 rng_;
    QTabWidget* pages_ = nullptr;
    QTimer guard_;
    std::deque<std::string> log_;
    std::vector<std::string> problems_;
    bool chainRan_ = false;
    int chainPage_ = -1;
    int deepest_ = 0;
};

TEST_F(Stress, RandomUserActionsKeepTheWindowConsistent) {
    // The totals are printed even on failure, since run returns at the first problem.
    run();
    std::cout << "[ stress   ] " << index_ << " actions, seed " << seed_
              << ", change handlers nested at most " << deepest_ << " deep\n";
}

} // namespace
