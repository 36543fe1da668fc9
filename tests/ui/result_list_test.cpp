// The result list as the user handles it: selecting with the mouse, its context
// menu, scrolling with the keys and the wheel. It takes no text of its own.

#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cctype>
#include <functional>
#include <string_view>

#include "control_keys.h"
#include "window_fixture.h"

namespace {

// The result list is filled only through the input memo: each input line is priced into the
// matching result line, for example 100000 gives 4000, 200000 gives 7000 and 300001 gives
// 10000,03.
class ResultList : public WindowTest {
protected:
    TLineView* results() const { return lineView("P1_MassResult_Memo"); }
    // Mouse events, wheel events and the context menu are sent to the viewport, where the list's
    // lines are drawn, not to the scroll area itself.
    QWidget* surface() const { return results()->viewport(); }

    // The input lines are joined with '\n' and set in one call; the result list follows from that
    // text.
    void fillList(const QStringList& lines) { memo("P1_MassCalc_Memo")->setPlainText(lines.join(u'\n')); }

    // A point on line `line` of those shown, at the left or right end of the list.
    QPoint onLine(int line, bool rightEnd) const {
        // The shown line is offset by the scroll bar's value, so `line` 0 is the first visible
        // line; this relies on the bar counting lines, as the scroll tests confirm.
        const QRectF drawn = results()->LineRect(results()->verticalScrollBar()->value() + line);
        // Staying 1 pixel in from the left and 2 from the right keeps the point inside the
        // viewport at either end of the line.
        const int x = rightEnd ? surface()->width() - 2 : 1;
        return {x, qRound(drawn.center().y())};
    }

    // A press, one move and a release make a single drag from `from` to `to`.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(surface(), Qt::LeftButton, {}, from);
        QTest::mouseMove(surface(), to);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, to);
    }

    // Opens the context menu where the user right-clicks and hands it, open, to `use`.
    void withContextMenu(QPoint at, const std::function<void(QMenu*)>& use) {
        // The zero-delay timer is started before the event is sent; its timeout is handled while
        // the menu is open. It finds the popup, hands it to `use` and closes it, so that sendEvent
        // can return.
        bool seen = false;
        QTimer opener;
        opener.setSingleShot(true);
        QObject::connect(&opener, &QTimer::timeout, [&seen, &use] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without an open popup the callback does nothing and `seen` stays false, so the
            // expectation after sendEvent reports the missing menu.
            if (menu == nullptr) return;
            seen = true;
            use(menu);
            menu->close();
        });
        opener.start(0);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface()->mapToGlobal(at));
        QApplication::sendEvent(surface(), &event);
        EXPECT_TRUE(seen) << "no context menu";
    }

    // What the menu offers, each entry marked as it can be chosen or not.
    static QStringList offered(const QMenu* menu) {
        // Separators are skipped and disabled entries get " (off)", so a single list comparison
        // checks both the names and whether each entry can be chosen.
        QStringList entries;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return entries;
    }

    // Triggers the first entry whose text matches exactly. A disabled entry fails the assertion,
    // which returns from this function only; a missing entry records a failure and lets the test
    // go on.
    static void choose(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled()) << text.toStdString();
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

    // Copies what is selected through the context menu and returns the clipboard.
    QString copyThroughMenu() {
        // The clipboard is seeded first: if the copy puts nothing on it, the old text comes back
        // and the comparison shows that.
        QApplication::clipboard()->setText(QStringLiteral("прежнее"));
        withContextMenu(onLine(0, false), [](QMenu* menu) { choose(menu, QStringLiteral("Копировать")); });
        return QApplication::clipboard()->text();
    }
};

// Copy stays disabled until a drag selects text. No paste entry appears at all, since the list
// takes no text.
TEST_F(ResultList, MenuOffersCopyOnlyWithASelectionAndNoPaste) {
    fillList({"100000", "200000"});
    withContextMenu(onLine(0, false), [](QMenu* menu) {
        EXPECT_EQ(offered(menu), QStringList({"Копировать (off)", "Выделить все"}));
    });
    drag(onLine(0, false), onLine(0, true));
    withContextMenu(onLine(0, false), [](QMenu* menu) {
        EXPECT_EQ(offered(menu), QStringList({"Копировать", "Выделить все"}));
    });
}

// With no lines, even "select all" is disabled.
TEST_F(ResultList, EmptyListHasNothingToSelect) {
    withContextMenu(onLine(0, false), [](QMenu* menu) {
        EXPECT_EQ(offered(menu), QStringList({"Копировать (off)", "Выделить все (off)"}));
    });
}

TEST_F(ResultList, DragSelectsFromLineToLine) {
    fillList({"100000", "200000", "300001"});
    drag(onLine(0, false), onLine(1, true));
    EXPECT_EQ(copyThroughMenu(), QStringLiteral("4000\n7000"));
    // Dragging upwards selects the same way; a click alone selects nothing.
    drag(onLine(2, true), onLine(1, false));
    EXPECT_EQ(copyThroughMenu(), QStringLiteral("7000\n10000,03"));
    // A single click drops the earlier selection, so the first menu entry, Copy, is disabled
    // again.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, onLine(1, false));
    withContextMenu(onLine(0, false), [](QMenu* menu) { EXPECT_FALSE(menu->actions().at(0)->isEnabled()); });
}

TEST_F(ResultList, ShiftClickExtendsTheSelection) {
    fillList({"100000", "200000", "300001"});
    QTest::mouseClick(surface(), Qt::LeftButton, {}, onLine(0, false));
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::ShiftModifier, onLine(2, true));
    EXPECT_EQ(copyThroughMenu(), QStringLiteral("4000\n7000\n10000,03"));
}

// A double click selects the whole 10000,03 of its line, comma included.
TEST_F(ResultList, DoubleClickTakesTheWholeAmountOfItsLine) {
    fillList({"100000", "300001"});
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, onLine(1, false));
    EXPECT_EQ(copyThroughMenu(), QStringLiteral("10000,03"));
}

TEST_F(ResultList, SelectAllThenCopyTakesEveryLine) {
    fillList({"100000", "", "300001"});
    // "Select all" is chosen through the menu, and the copy that follows is made through the same
    // menu.
    withContextMenu(onLine(0, false), [](QMenu* menu) { choose(menu, QStringLiteral("Выделить все")); });
    // The empty line is no claim, and its result line is empty too.
    EXPECT_EQ(copyThroughMenu(), QStringLiteral("4000\n\n10000,03"));
}

// Ctrl+A selects every line, from the Latin layout and from the Russian one (Ctrl+Ф).
TEST_F(ResultList, CtrlASelectsEveryLine) {
    fillList({"100000", "", "300001"});
    // In each layout, a double click first narrows the selection to one amount (asserted), so
    // Ctrl+A must widen it to every line; the lines themselves stay unchanged.
    for (const Layout layout : {Layout::Latin, Layout::ControlChar, Layout::Cyrillic}) {
        QTest::mouseDClick(surface(), Qt::LeftButton, {}, onLine(2, false));
        ASSERT_EQ(copyThroughMenu(), QStringLiteral("10000,03"));
        results()->setFocus(Qt::MouseFocusReason);
        pressCtrl(results(), 'A', layout);
        EXPECT_EQ(copyThroughMenu(), QStringLiteral("4000\n\n10000,03")) << LayoutName(layout);
        EXPECT_EQ(results()->Lines(), QStringList({"4000", "", "10000,03"}));
    }
}

TEST_F(ResultList, SelectionShrinksWithTheList) {
    fillList({"100000", "200000", "300001"});
    drag(onLine(0, false), onLine(2, true));
    // Refilling the input with one claim reprices the list down to a single line while the
    // selection still covers what were three lines.
    fillList({"100000"});
    ASSERT_EQ(results()->Lines(), QStringList({"4000"}));
    // What stays selected is the first amount and the line break after it.
    EXPECT_EQ(copyThroughMenu(), QStringLiteral("4000\n"));
}

// Keys and the wheel scroll the list by its lines.
struct ScrollCase {
    // Names the case in the test output and in the generated test name.
    const char* what;
    // Performs the gesture on the result list, starting at scroll position 100.
    std::function<void(QWidget* list)> act;
    // The scroll position expected from a start at line 100, given the bar.
    std::function<int(const QScrollBar& bar)> expected;
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.what;
}

// Sends one vertical wheel step to the viewport's centre, with no pixel delta; a negative delta
// turns the wheel toward the user, a positive one away from the user.
void Wheel(QWidget* list, int delta, Qt::KeyboardModifiers modifiers) {
    QWidget* surface = static_cast<QAbstractScrollArea*>(list)->viewport();
    const QPointF at(surface->rect().center());
    QWheelEvent event(at, surface->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &event);
}

// Runs the scroll test once for each ScrollCase in the instantiation below.
class ResultListScroll : public ResultList, public ::testing::WithParamInterface<ScrollCase> {};

// 400 claims make 400 result lines. The bar's maximum of 400 minus pageStep shows that it counts
// lines, so each expected value below is in lines.
TEST_P(ResultListScroll, MovesByLinesAndPages) {
    QStringList lines;
    for (int i = 0; i < 400; ++i) lines.append(QString::number(100000 + i));
    fillList(lines);
    QScrollBar* bar = results()->verticalScrollBar();
    ASSERT_EQ(bar->maximum(), 400 - bar->pageStep());
    // A page step above 1 keeps PageDown and PageUp distinct from Down and Up.
    ASSERT_GT(bar->pageStep(), 1);
    results()->setFocus(Qt::MouseFocusReason);
    bar->setValue(100);
    // Scrolling must not change the content, so the lines are captured before the gesture and
    // compared after it.
    const QStringList shown = results()->Lines();
    GetParam().act(results());
    EXPECT_EQ(bar->value(), GetParam().expected(*bar));
    EXPECT_EQ(results()->Lines(), shown);
}

// Down and Up move one line and PageDown and PageUp one page; Ctrl+End and Ctrl+Home go to the
// ends, while plain End and Home leave the list at 100; a wheel notch toward the user moves
// wheelScrollLines steps, and Ctrl+wheel does not scroll.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ResultListScroll,
    ::testing::Values(ScrollCase{"Down", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Down); },
                                 [](const QScrollBar&) { return 101; }},
                      ScrollCase{"Up", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); },
                                 [](const QScrollBar&) { return 99; }},
                      ScrollCase{"PageDown", [](QWidget* w) { QTest::keyClick(w, Qt::Key_PageDown); },
                                 [](const QScrollBar& bar) { return 100 + bar.pageStep(); }},
                      ScrollCase{"PageUp", [](QWidget* w) { QTest::keyClick(w, Qt::Key_PageUp); },
                                 [](const QScrollBar& bar) { return 100 - bar.pageStep(); }},
                      ScrollCase{"Ctrl+End",
                                 [](QWidget* w) { QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier); },
                                 [](const QScrollBar& bar) { return bar.maximum(); }},
                      ScrollCase{"Ctrl+Home",
                                 [](QWidget* w) { QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier); },
                                 [](const QScrollBar&) { return 0; }},
                      ScrollCase{"End", [](QWidget* w) { QTest::keyClick(w, Qt::Key_End); },
                                 [](const QScrollBar&) { return 100; }},
                      ScrollCase{"Home", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Home); },
                                 [](const QScrollBar&) { return 100; }},
                      ScrollCase{"wheel", [](QWidget* w) { Wheel(w, -120, Qt::NoModifier); },
                                 [](const QScrollBar& bar) {
                                     // With three lines per notch and a single step of 1, this
                                     // gives 103.
                                     return 100 + QApplication::wheelScrollLines() * bar.singleStep();
                                 }},
                      ScrollCase{"Ctrl+wheel", [](QWidget* w) { Wheel(w, 120, Qt::ControlModifier); },
                                 [](const QScrollBar&) { return 100; }}),
    [](const ::testing::TestParamInfo<ScrollCase>& p) {
        // Keeps only letters and digits, so "Ctrl+End" becomes "CtrlEnd", a name the test
        // framework accepts.
        std::string name;
        for (const char ch : std::string_view(p.param.what))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

// Ctrl+wheel zooms the list as any read-only text of the toolkit zooms, and its
// lines follow the new size: the scroll range is counted in lines of that size.
TEST_F(ResultList, CtrlWheelZoomsAndTheScrollRangeFollows) {
    // Four notches away from the user enlarge the font by 4 points and one notch back removes 1,
    // so each notch is one point. The larger lines fit fewer per page, while the maximum stays 50
    // minus the smaller pageStep.
    QStringList lines;
    for (int i = 0; i < 50; ++i) lines.append(QString::number(1000 * (i + 1)));
    fillList(lines);
    QScrollBar* bar = results()->verticalScrollBar();
    const qreal size = results()->font().pointSizeF();
    const int page = bar->pageStep();
    for (int i = 0; i < 4; ++i) Wheel(results(), 120, Qt::ControlModifier);
    EXPECT_EQ(results()->font().pointSizeF(), size + 4);
    EXPECT_LT(bar->pageStep(), page);
    EXPECT_EQ(bar->maximum(), 50 - bar->pageStep());
    Wheel(results(), -120, Qt::ControlModifier);
    EXPECT_EQ(results()->font().pointSizeF(), size + 3);
}

// For both the result list and the input memo, the user property is plainText, and it reads back
// the lines joined with '\n'.
TEST_F(ResultList, ItsTextIsTheUserPropertyOfBothLists) {
    fillList({"100000", "300001"});
    const QMetaProperty text = results()->metaObject()->userProperty();
    EXPECT_STREQ(text.name(), "plainText");
    EXPECT_EQ(text.read(results()).toString(), QStringLiteral("4000\n10000,03"));
    const QMetaProperty input = memo("P1_MassCalc_Memo")->metaObject()->userProperty();
    EXPECT_STREQ(input.name(), "plainText");
    EXPECT_EQ(input.read(memo("P1_MassCalc_Memo")).toString(), QStringLiteral("100000\n300001"));
}

// Typed characters, Backspace and Delete leave the single result line as it was, and Tab moves the
// focus to another widget instead of being taken as text.
TEST_F(ResultList, TabMovesOnAndTypingChangesNothing) {
    fillList({"100000"});
    results()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(results(), "12,5");
    QTest::keyClick(results(), Qt::Key_Backspace);
    QTest::keyClick(results(), Qt::Key_Delete);
    EXPECT_EQ(results()->Lines(), QStringList({"4000"}));
    QTest::keyClick(results(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), results());
}

} // namespace
