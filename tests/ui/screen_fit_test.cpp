// The window on a screen smaller than it (200 % on a laptop): its content scrolls inside it, the
// menu and the status bar stay in view, and every control can be reached; where it fits, nothing
// changes.

#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <map>
#include <string>

#include "ui/shell/screen_fit.h"
#include "window_fixture.h"

namespace {

// The designed client area: the pages, 476 by 487, above a status bar of 20.
constexpr int kWidth = 476;
constexpr int kPagesAndStatus = 507;

struct FitCase {
    const char* name;
    QRect available;
    QMargins frame;
    QSize expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

std::string FitCaseName(const ::testing::TestParamInfo<FitCase>& param) {
    return param.param.name;
}

class FittedSize : public ::testing::TestWithParam<FitCase> {};

// A window of 476 x 528 with scroll bars 16 wide.
TEST_P(FittedSize, TakesWhatTheScreenHasAndRoomForTheBar) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FittedClientSize(QSize(476, 528), c.available, c.frame, 16), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FittedSize,
    ::testing::Values(
        FitCase{"Fits", QRect(0, 0, 1280, 1024), QMargins(), QSize(476, 528)},
        FitCase{"FitsExactly", QRect(0, 0, 476, 528), QMargins(), QSize(476, 528)},
        FitCase{"FitsWithItsFrame", QRect(0, 0, 492, 566), QMargins(8, 30, 8, 8), QSize(476, 528)},
        // 1280 x 900 at 200 %: the content scrolls down, and the window widens by the bar.
        FitCase{"TooLow", QRect(0, 0, 640, 450), QMargins(), QSize(492, 450)},
        FitCase{"TooLowWithAFrame", QRect(0, 0, 640, 450), QMargins(8, 30, 8, 8), QSize(492, 412)},
        FitCase{"TooNarrow", QRect(0, 0, 400, 1000), QMargins(), QSize(400, 544)},
        // No room for the bar beside the content: it scrolls both ways.
        FitCase{"TooLowAndNoRoomForTheBar", QRect(0, 0, 480, 450), QMargins(), QSize(480, 450)},
        FitCase{"TooSmallBothWays", QRect(0, 0, 300, 300), QMargins(), QSize(300, 300)},
        FitCase{"NoScreenToSpeakOf", QRect(0, 0, 50, 40), QMargins(), QSize(120, 120)}),
    FitCaseName);

class ScreenFit : public WindowTest {
protected:
    QScrollArea* scrollArea() const {
        return window->findChild<QScrollArea*>(QStringLiteral("WindowScrollArea"));
    }
    bool scrolls() const { return scrollArea() != nullptr; }
    QSize designed() const { return {kWidth, window->menuBar()->height() + kPagesAndStatus}; }
    // Where each control stands within the pages.
    std::map<QString, QRect> places() const {
        auto* pages = find<QWidget>("PageControl1");
        std::map<QString, QRect> at;
        for (QWidget* w : pages->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
                at[w->objectName()] = QRect(w->mapTo(pages, QPoint(0, 0)), w->size());
        return at;
    }
    // The part of `w` the user can see, in window coordinates.
    QRect seen(QWidget* w) const {
        QRect shown(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        if (scrollArea() != nullptr && scrollArea()->isAncestorOf(w)) {
            QWidget* viewport = scrollArea()->viewport();
            shown &= QRect(viewport->mapTo(window.get(), QPoint(0, 0)), viewport->size());
        }
        return shown & window->rect();
    }
    // Each list and the status bar whole in view, once the content is scrolled to it, as a user
    // would with the scroll bar, or by moving the focus there.
    void expectEverythingReachable() {
        for (const char* name : {"P1_MassCalc_Memo", "P1_MassResult_Memo", "GroupBox1", "P1_Claim_Edit"}) {
            SCOPED_TRACE(name);
            QWidget* w = find(name);
            if (QScrollArea* area = scrollArea()) {
                area->verticalScrollBar()->setValue(0);
                area->horizontalScrollBar()->setValue(0);
                const QRect whole(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
                area->ensureVisible(whole.center().x(), whole.center().y(), whole.width() / 2 + 1,
                                    whole.height() / 2 + 1);
            }
            EXPECT_EQ(seen(w).size(), w->size());
        }
        QStatusBar* status = window->statusBar();
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(seen(status).size(), status->size());
        EXPECT_EQ(seen(find("spCalcTypePanel")).size(), find("spCalcTypePanel")->size());
        EXPECT_EQ(seen(window->menuBar()).size(), window->menuBar()->size());
    }
};

// On an area smaller than the window the content scrolls; on one large enough again the window is
// as designed, with no scroll area; the controls never move within the pages, nor change their font.
TEST_F(ScreenFit, ContentScrollsWhereTheAreaIsSmallerAndComesBackWhereItFits) {
    const std::map<QString, QRect> before = places();
    const QFont font = find("P1_Claim_Edit")->font();
    ASSERT_EQ(window->size(), designed());
    ASSERT_FALSE(scrolls());
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window.get());

    FitWindowToArea(window.get(), QRect(0, 0, 640, 450), QMargins());
    ASSERT_TRUE(scrolls());
    EXPECT_EQ(window->centralWidget(), scrollArea());
    EXPECT_EQ(find("P1_Claim_Edit")->font(), font);
    // The scroll range follows the window's new size once the platform has applied it.
    QScrollBar* down = scrollArea()->verticalScrollBar();
    QTRY_VERIFY(down->maximum() > 0);
    EXPECT_EQ(scrollArea()->viewport()->height() + down->maximum(), scrollArea()->widget()->height());
    EXPECT_EQ(window->size(), QSize(kWidth + bar, 450));
    QTRY_VERIFY(down->isVisible());
    QTRY_VERIFY(!scrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(places(), before);
    expectEverythingReachable();

    // The keyboard takes the view with it: the focus moved to the list scrolls it into view.
    scrollArea()->verticalScrollBar()->setValue(0);
    QWidget* list = find("P1_MassCalc_Memo");
    ASSERT_LT(seen(list).height(), list->height());
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(seen(list).size(), list->size());
    // And it still takes what is typed.
    QTest::keyClicks(list, QStringLiteral("100000"));
    EXPECT_EQ(lineView("P1_MassResult_Memo")->Lines(), QStringList({QStringLiteral("4000")}));

    FitWindowToArea(window.get(), QRect(0, 0, 1280, 1024), QMargins());
    QTRY_VERIFY(!scrolls());
    EXPECT_EQ(window->centralWidget()->objectName(), QStringLiteral("centralwidget"));
    EXPECT_EQ(window->size(), designed());
    EXPECT_EQ(places(), before);
    EXPECT_EQ(find("P1_Claim_Edit")->font(), font);
    EXPECT_TRUE(list->hasFocus());
}

// On the screen it opens on (the suites run it on a screen it fits and, at 200 %, on one of
// 1280 x 900 it does not): the whole frame on the free area, and every part in reach.
TEST_F(ScreenFit, EveryPartCanBeReachedOnItsScreen) {
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.width() << "x" << frame.height() << " on " << available.width() << "x" << available.height();
    const QMargins margins = window->windowHandle()->frameMargins();
    const bool fits = designed().width() + margins.left() + margins.right() <= available.width() &&
                      designed().height() + margins.top() + margins.bottom() <= available.height();
    EXPECT_EQ(scrolls(), !fits);
    if (fits) {
        EXPECT_EQ(window->size(), designed());
    }
    expectEverythingReachable();
}

} // namespace
