// The two mass lists as the eye sees them, at the scale the suite runs under (ctest runs
// these suites at QT_SCALE_FACTOR 1, 1.25 and 1.5): each duty is drawn beside its claim,
// the two lists scroll as one, and their frames are drawn whole.
//
// What is drawn is read from a grab of the whole window in device pixels, where the
// lists stand at their real (fractional) places.

#include <QAbstractScrollArea>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "control_keys.h"
#include "window_fixture.h"

namespace {

constexpr int kClaims = 40;

// Lines that hold no claim, and so get no duty. They stand irregularly, so a result list
// a line or more off its claims shows ink where the input shows none.
bool HoldsNoClaim(int line) {
    static const std::set<int> empty = {2, 3, 7, 12, 13, 19, 26, 27, 31, 38};
    return empty.contains(line);
}

// Whole hundreds of thousands: every duty is whole rubles, so claims and duties are
// digits alone, which reach one height and stand on the baseline.
QString ClaimOn(int line) {
    return HoldsNoClaim(line) ? QString() : QString::number(100000 * (line + 1));
}

// A pixel of text: the lists draw black on white or grey.
constexpr int kInk = 110;

// The first and last device row with ink, if any.
struct InkRows {
    std::optional<int> first;
    std::optional<int> last;
};

void Wheel(QAbstractScrollArea* list, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* surface = list->viewport();
    const QPointF at(surface->rect().center());
    QWheelEvent event(at, surface->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &event);
}

class ListsAtScale : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The focus stays off the input, whose caret would be ink of its own.
        edit("P1_Claim_Edit")->setFocus();
        QStringList claims;
        for (int line = 0; line < kClaims; ++line) claims << ClaimOn(line);
        input()->setPlainText(claims.join(u'\n'));
        ASSERT_EQ(results()->LineCount(), kClaims);
        ASSERT_GT(input()->verticalScrollBar()->maximum(), 20) << "the lists show too many lines";
    }

    TMemo* input() const { return memo("P1_MassCalc_Memo"); }
    TLineView* results() const { return lineView("P1_MassResult_Memo"); }
    qreal scale() const { return window->devicePixelRatioF(); }

    // The window's pixels of a widget, those wholly inside it.
    QRect devicePixels(const QWidget* widget, int inset = 0) const {
        const QRectF logical(QRectF(widget->mapTo(window.get(), QPoint()), widget->size()));
        const qreal s = scale();
        const int left = static_cast<int>(std::ceil(logical.left() * s)) + inset;
        const int top = static_cast<int>(std::ceil(logical.top() * s)) + inset;
        const int right = static_cast<int>(std::floor(logical.right() * s)) - inset;
        const int bottom = static_cast<int>(std::floor(logical.bottom() * s)) - inset;
        return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
    }

    // The rows [from, to) of the shot where the list's text area has ink.
    InkRows inkIn(const QImage& shot, const QAbstractScrollArea* list, int from, int to) const {
        const QRect area = devicePixels(list->viewport(), 1);
        InkRows rows;
        for (int y = std::max(from, area.top()); y < std::min(to, area.bottom() + 1); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(shot.pixel(x, y)) < kInk) {
                    if (!rows.first) rows.first = y;
                    rows.last = y;
                    break;
                }
        return rows;
    }

    bool holdsClaim(qsizetype line) const { return !input()->TextLines(line, 1).value(0).isEmpty(); }

    // Every line shown whole in both lists: drawn at one height by both (by the lists' own
    // line geometry and by the ink on the screen), text beside text and nothing beside
    // nothing. Returns how many lines were compared.
    int expectRowForRow(const std::string& when) {
        const QImage shot = window->grab().toImage();
        const qreal s = scale();
        const int inputTop = input()->viewport()->mapTo(window.get(), QPoint()).y();
        const int resultsTop = results()->viewport()->mapTo(window.get(), QPoint()).y();
        const int inputBottom = inputTop + input()->viewport()->height();
        const int resultsBottom = resultsTop + results()->viewport()->height();
        int compared = 0;
        for (qsizetype line = input()->FirstVisibleLine(); line < input()->LineCount(); ++line) {
            const std::optional<TMemo::LinePlace> place = input()->PlaceOfLine(line);
            if (!place) {
                ADD_FAILURE() << when << ": line " << line << " has no place";
                break;
            }
            const qreal top = inputTop + place->top;
            const qreal bottom = top + place->height;
            if (top < inputTop || top < resultsTop) continue;
            if (bottom > inputBottom || bottom > resultsBottom) break;
            const std::string what = when + ", line " + std::to_string(line);

            // The geometry each list lays its line out by.
            const QRectF duty = results()->LineRect(line).translated(0, resultsTop);
            EXPECT_LE(std::abs(duty.top() - top) * s, 1.0) << what;
            EXPECT_LE(std::abs(duty.height() - place->height) * s, 1.0) << what;

            // The ink drawn there.
            const int from = static_cast<int>(std::ceil(top * s));
            const int to = static_cast<int>(std::floor(bottom * s));
            const InkRows claimInk = inkIn(shot, input(), from, to);
            const InkRows dutyInk = inkIn(shot, results(), from, to);
            if (!holdsClaim(line)) {
                EXPECT_FALSE(claimInk.first) << what << ": ink where no claim is written";
                EXPECT_FALSE(dutyInk.first) << what << ": a duty beside no claim";
            } else if (!claimInk.first || !dutyInk.first) {
                ADD_FAILURE() << what << ": claim drawn " << claimInk.first.has_value() << ", duty drawn "
                              << dutyInk.first.has_value();
            } else {
                EXPECT_LE(std::abs(*claimInk.first - *dutyInk.first), 1) << what << ": tops of the text";
                EXPECT_LE(std::abs(*claimInk.last - *dutyInk.last), 1) << what << ": baselines";
            }
            ++compared;
        }
        EXPECT_GE(compared, 5) << when << ": too few lines shown whole";
        return compared;
    }

    // Both scroll bars stand at one place, and the input shows that line first.
    void expectOneScroll(const std::string& when) {
        const QScrollBar* theirs = input()->verticalScrollBar();
        const QScrollBar* ours = results()->verticalScrollBar();
        EXPECT_EQ(ours->value(), theirs->value()) << when;
        EXPECT_EQ(ours->maximum(), theirs->maximum()) << when;
        EXPECT_EQ(ours->pageStep(), theirs->pageStep()) << when;
        EXPECT_EQ(input()->FirstVisibleLine(), theirs->value()) << when;
    }
};

// The suite sees the scale it was started for: a scale that did not reach the window
// would leave the fractional cases untried.
TEST_F(ListsAtScale, WindowIsDrawnAtTheScaleAsked) {
    const QByteArray asked = qgetenv("STAVRON_TEST_SCALE");
    EXPECT_DOUBLE_EQ(scale(), asked.isEmpty() ? 1.0 : asked.toDouble());
}

// Scrolled line by line through the whole list, by either list's scroll bar in turn.
TEST_F(ListsAtScale, EveryDutyIsDrawnBesideItsClaim) {
    const int last = input()->verticalScrollBar()->maximum();
    int lines = 0;
    for (int first = 0; first <= last; ++first) {
        QScrollBar* bar = first % 2 == 0 ? input()->verticalScrollBar() : results()->verticalScrollBar();
        bar->setValue(first);
        const std::string when = "scrolled to " + std::to_string(first);
        expectOneScroll(when);
        EXPECT_EQ(input()->FirstVisibleLine(), first) << when;
        lines += expectRowForRow(when);
        if (HasFailure()) return;
    }
    EXPECT_GE(lines, kClaims);
}

// The lines follow the font the window gets and the zoom of the result list alike.
TEST_F(ListsAtScale, RowsStayTogetherUnderAnotherFont) {
    const std::pair<const char*, std::function<void(QWidget * window, TLineView * results)>> changes[] = {
        {"a larger window font",
         [](QWidget* form, TLineView*) {
             QFont font = form->font();
             font.setPointSizeF(font.pointSizeF() * 1.4);
             form->setFont(font);
         }},
        {"another face",
         [](QWidget* form, TLineView*) { form->setFont(QFont(QStringLiteral("DejaVu Sans"), 7)); }},
        {"the result list zoomed",
         [](QWidget*, TLineView* list) {
             Wheel(list, 120, Qt::ControlModifier);
             Wheel(list, 120, Qt::ControlModifier);
         }},
    };
    for (const auto& [what, change] : changes) {
        change(window.get(), results());
        input()->verticalScrollBar()->setValue(9);
        expectOneScroll(what);
        expectRowForRow(what);
        if (HasFailure()) return;
    }
}

// Scrolling either list, in every way a user does, brings the other to the same first line.
struct ScrollGesture {
    const char* what;
    bool onResults; // the gesture is made on the result list
    std::function<void(QAbstractScrollArea* list)> act;
};

void PrintTo(const ScrollGesture& g, std::ostream* os) {
    *os << g.what;
}

class ListsScrollAtScale : public ListsAtScale, public ::testing::WithParamInterface<ScrollGesture> {};

TEST_P(ListsScrollAtScale, TheOtherListFollows) {
    const ScrollGesture& gesture = GetParam();
    QAbstractScrollArea* list = gesture.onResults ? static_cast<QAbstractScrollArea*>(results()) : input();
    // From the middle, so that a move either way shows.
    input()->verticalScrollBar()->setValue(10);
    ASSERT_EQ(results()->verticalScrollBar()->value(), 10);
    // The caret stands in view, where the scroll does not move it.
    QTextCursor caret(input()->document()->findBlockByNumber(11));
    input()->setTextCursor(caret);
    ASSERT_EQ(input()->verticalScrollBar()->value(), 10);
    list->setFocus(Qt::OtherFocusReason);

    gesture.act(list);

    const int now = input()->verticalScrollBar()->value();
    EXPECT_NE(now, 10) << "the gesture scrolled nothing";
    expectOneScroll(gesture.what);
    // Each list keeps its own caret: scrolling the results leaves the input's where it was.
    if (gesture.onResults) {
        EXPECT_EQ(input()->textCursor().blockNumber(), 11);
    }
    // Row for row with the focus off the input again, whose caret would be ink.
    edit("P1_Claim_Edit")->setFocus();
    expectRowForRow(gesture.what);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ListsScrollAtScale,
    ::testing::Values(
        ScrollGesture{"wheel over the results", true, [](QAbstractScrollArea* l) { Wheel(l, -120); }},
        ScrollGesture{"wheel over the input", false, [](QAbstractScrollArea* l) { Wheel(l, 120); }},
        ScrollGesture{"results scroll bar paged", true,
                      [](QAbstractScrollArea* l) {
                          l->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                      }},
        ScrollGesture{"results scroll bar dragged", true,
                      [](QAbstractScrollArea* l) {
                          QScrollBar* bar = l->verticalScrollBar();
                          bar->setSliderDown(true);
                          bar->setSliderPosition(25);
                          bar->setSliderDown(false);
                      }},
        ScrollGesture{"input scroll bar stepped", false,
                      [](QAbstractScrollArea* l) {
                          l->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
                      }},
        ScrollGesture{"Down in the results", true,
                      [](QAbstractScrollArea* l) { QTest::keyClick(l, Qt::Key_Down); }},
        ScrollGesture{"PageUp in the results", true,
                      [](QAbstractScrollArea* l) { QTest::keyClick(l, Qt::Key_PageUp); }},
        ScrollGesture{"Ctrl+End in the results", true,
                      [](QAbstractScrollArea* l) { QTest::keyClick(l, Qt::Key_End, Qt::ControlModifier); }},
        ScrollGesture{"caret moved below the input's view", false,
                      [](QAbstractScrollArea* l) {
                          for (int i = 0; i < 12; ++i) QTest::keyClick(l, Qt::Key_Down);
                      }},
        ScrollGesture{"Ctrl+Home in the input", false,
                      [](QAbstractScrollArea* l) { QTest::keyClick(l, Qt::Key_Home, Qt::ControlModifier); }}),
    [](const ::testing::TestParamInfo<ScrollGesture>& p) {
        std::string name;
        for (const char ch : std::string_view(p.param.what))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

// A long paste leaves the input at its end, and the results there with it.
TEST_F(ListsAtScale, APasteScrollsBothListsToItsEnd) {
    QStringList pasted;
    for (int i = 0; i < 10000; ++i) pasted << QString::number(100000 * (i % 90 + 1));
    QApplication::clipboard()->setText(pasted.join(u'\n'));
    input()->setFocus(Qt::MouseFocusReason);
    input()->moveCursor(QTextCursor::End);
    QTest::keyClick(input(), Qt::Key_Return);
    pressCtrl(input(), 'V', Layout::Latin);
    ASSERT_EQ(results()->LineCount(), kClaims + 10000);
    expectOneScroll("after the paste");
    // The input shows its last claim, and the results its last duty beside it.
    const qsizetype last = results()->LineCount() - 1;
    const std::optional<TMemo::LinePlace> claim = input()->PlaceOfLine(last);
    ASSERT_TRUE(claim);
    EXPECT_LE(claim->top + claim->height, input()->viewport()->height());
    EXPECT_GT(input()->verticalScrollBar()->value(), last - 20);
    EXPECT_LE(results()->LineRect(last).bottom(), results()->viewport()->height());
    edit("P1_Claim_Edit")->setFocus();
    expectRowForRow("after the paste");
}

// A pixel of a frame line: darker than the grounds around it, lighter than text.
bool IsFrameLine(QRgb pixel) {
    const int gray = qGray(pixel);
    return gray > 100 && gray < 215;
}

// Each list's frame has its line on every side, along the whole side, at its outermost
// logical pixel: parts lost at a fractional scale show as gaps.
TEST_F(ListsAtScale, FramesAreDrawnWhole) {
    input()->verticalScrollBar()->setValue(12);
    const QImage shot = window->grab().toImage();
    const qreal s = scale();
    for (const QAbstractScrollArea* list : {static_cast<const QAbstractScrollArea*>(input()),
                                            static_cast<const QAbstractScrollArea*>(results())}) {
        const QRectF logical(QRectF(list->mapTo(window.get(), QPoint()), list->size()));
        const auto band = [s](qreal from, qreal to) {
            return std::pair{static_cast<int>(std::floor(from * s)), static_cast<int>(std::ceil(to * s))};
        };
        // Along the sides, leaving out the corners.
        const auto [alongX0, alongX1] = band(logical.left() + 2, logical.right() - 2);
        const auto [alongY0, alongY1] = band(logical.top() + 2, logical.bottom() - 2);
        struct Side {
            const char* name;
            std::pair<int, int> across;
            bool horizontal;
        };
        const Side sides[] = {
            {"top", band(logical.top(), logical.top() + 1), true},
            {"bottom", band(logical.bottom() - 1, logical.bottom()), true},
            {"left", band(logical.left(), logical.left() + 1), false},
            {"right", band(logical.right() - 1, logical.right()), false},
        };
        for (const Side& side : sides) {
            int gaps = 0;
            const int along0 = side.horizontal ? alongX0 : alongY0;
            const int along1 = side.horizontal ? alongX1 : alongY1;
            for (int a = along0; a < along1; ++a) {
                bool line = false;
                for (int c = side.across.first; c < side.across.second && !line; ++c)
                    line = IsFrameLine(side.horizontal ? shot.pixel(a, c) : shot.pixel(c, a));
                if (!line) ++gaps;
            }
            EXPECT_EQ(gaps, 0) << list->objectName().toStdString() << ", " << side.name << " side: " << gaps
                               << " of " << along1 - along0 << " pixels without the line";
        }
    }
}

} // namespace
