// What a screen reader hears and what a user without a mouse can reach: the
// names of the fields, the pictures and links, and the menus by keyboard.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDesktopServices>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QUrl>
#include <cstdlib>

#include "ui/shell/artwork.h"
#include "ui/shell/click_label.h"
#include "ui/shell/keyboard_access.h"
#include "url_catcher.h"
#include "window_fixture.h"

namespace {

QAccessibleInterface* accessible(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(face, nullptr) << widget->objectName().toStdString();
    return face;
}

QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    return accessible(widget)->text(kind);
}

struct FieldCase {
    const char* field;
    const char* label; // nullptr: the list has no caption beside it
    const char* name;
    // The caption beside the field, where the name says more than it (the group, a number).
    const char* caption = nullptr;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.field;
}

class FieldNames : public WindowTest, public ::testing::WithParamInterface<FieldCase> {};

// The name a screen reader announces is the caption the sighted user reads beside
// the field, told apart by its group or number where captions repeat, and the
// caption points at its field.
TEST_P(FieldNames, AreTheirCaptions) {
    const FieldCase& c = GetParam();
    QWidget* field = find(c.field);
    EXPECT_EQ(accessibleText(field, QAccessible::Name), QString::fromUtf8(c.name));
    if (c.label != nullptr) {
        auto* label = find<QLabel>(c.label);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.caption != nullptr ? c.caption : c.name));
        EXPECT_EQ(label->buddy(), field);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, FieldNames,
    ::testing::Values(
        FieldCase{"P1_Claim_Edit", "P1_Claim_Label", "Цена иска"},
        FieldCase{"P1_StateDuty_Edit", "P1_StateDuty_Label", "Госпошлина"},
        FieldCase{"P1_MassCalc_Memo", nullptr, "Цены иска (массовый расчет)"},
        FieldCase{"P1_MassResult_Memo", nullptr, "Госпошлины (массовый расчет)"},
        FieldCase{"P2_StateDuty_i_Edit", "P2_StateDuty_i_Label", "Госпошлина (имущественный характер)"},
        FieldCase{"P2_StateDuty_n_Edit", "P2_StateDuty_n_Label", "Госпошлина (неимущественный характер)"},
        FieldCase{"P2_Add1_Edit", "P2_Add1_Label", "Дополнительно прибавить 1", "Дополнительно прибавить"},
        FieldCase{"P2_Add2_Edit", "P2_Add2_Label", "Дополнительно прибавить 2", "Дополнительно прибавить"},
        FieldCase{"P2_Add3_Edit", "P2_Add3_Label", "Дополнительно прибавить 3", "Дополнительно прибавить"},
        FieldCase{"P2_Add4_Edit", "P2_Add4_Label", "Дополнительно прибавить 4", "Дополнительно прибавить"},
        FieldCase{"P2_Total_Edit", "P2_Total_Label", "Всего"},
        FieldCase{"P3_Claim1_Edit", "P3_Claim1_Label", "Цена иска (первоначально)", "Цена иска"},
        FieldCase{"P3_StateDuty1_Edit", "P3_StateDuty1_Label", "Госпошлина (первоначально)", "Госпошлина"},
        FieldCase{"P3_Claim2_Edit", "P3_Claim2_Label", "Цена иска (измененная)", "Цена иска"},
        FieldCase{"P3_StateDuty2_Edit", "P3_StateDuty2_Label", "Госпошлина (измененная)", "Госпошлина"},
        FieldCase{"P3_Additional_Edit", "P3_Additional_Label", "К доплате / к возврату"},
        FieldCase{"P4_Claim_Edit", "P4_Claim_Label", "Цена иска"},
        FieldCase{"P4_StateDuty_Edit", "P4_StateDuty_Label", "Госпошлина"},
        FieldCase{"P4_Satisfied_Edit", "P4_Satisfied_Label", "Удовлетворено"},
        FieldCase{"P4_Denied_Edit", "P4_Denied_Label", "Отказано"},
        FieldCase{"P4_ToPlaintiff_Edit", "P4_ToPlaintiff_Label", "Истцу"},
        FieldCase{"P4_ToDefendant_Edit", "P4_ToDefendant_Label", "Ответчику"}));

// Every field of the window is in the table above: a field added later without a
// name would otherwise go unnoticed.
TEST_F(WindowTest, EveryFieldHasAName) {
    QStringList unnamed;
    for (QWidget* field : window->findChildren<QWidget*>())
        if ((qobject_cast<TEdit*>(field) != nullptr || qobject_cast<TMemo*>(field) != nullptr ||
             qobject_cast<TLineView*>(field) != nullptr) &&
            field->accessibleName().isEmpty())
            unnamed << field->objectName();
    EXPECT_EQ(unnamed, QStringList());
}

struct PictureCase {
    const char* picture;
    const char* name;
    const char* field; // the field the picture fills, which Tab leaves for it
    int page;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.picture;
}

class Pictures : public WindowTest, public ::testing::WithParamInterface<PictureCase> {};

// A paste picture is a button to assistive technology and to the keyboard: it says
// what it pastes and where, Tab reaches it right after the field it fills, and
// Space, Enter or a reader's press does what a click does. A mouse click still
// leaves the focus where the user was typing.
TEST_P(Pictures, AreButtonsThatPaste) {
    const PictureCase& c = GetParam();
    showPage(c.page);
    auto* picture = find<TClickLabel>(c.picture);
    QAccessibleInterface* face = accessible(picture);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.name));
    EXPECT_EQ(picture->toolTip(), QString::fromUtf8(c.name));
    EXPECT_FALSE(face->text(QAccessible::Description).isEmpty());

    QSignalSpy clicks(picture, &TClickLabel::Click);
    find(c.field)->setFocus(Qt::TabFocusReason);
    tabOut();
    ASSERT_EQ(QApplication::focusWidget(), picture);
    QTest::keyClick(picture, Qt::Key_Space);
    QTest::keyClick(picture, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 3);

    find(c.field)->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(QApplication::focusWidget(), find(c.field));
}

INSTANTIATE_TEST_SUITE_P(
    Window, Pictures,
    ::testing::Values(PictureCase{"P2_Image1", "Вставить сумму госпошлины из первой вкладки", "P2_StateDuty_i_Edit", 1},
                      PictureCase{"P3_Image1", "Вставить цену иска с первой вкладки", "P3_Claim1_Edit", 2},
                      PictureCase{"P4_Image1", "Вставить цену иска с первой вкладки", "P4_Claim_Edit", 3}));

// On a screen scaled twice the picture is drawn from its vector artwork at twice
// the pixels, not as the small picture stretched.
TEST_F(WindowTest, PictureIsSharpAtDoubleScale) {
    auto* picture = find<TClickLabel>("P2_Image1");
    QImage drawn(picture->size() * 2, QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(2);
    drawn.fill(Qt::transparent);
    picture->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    drawn = drawn.copy(0, 0, 32, 32);

    const QIcon artwork = ArtworkIcon(QStringLiteral("paste"));
    const QImage sharp = artwork.pixmap(QSize(16, 16), 2).toImage();
    const QImage stretched = artwork.pixmap(QSize(16, 16), 1)
                                 .toImage()
                                 .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ASSERT_EQ(sharp.size(), QSize(32, 32));
    const auto distance = [&drawn](const QImage& other) {
        const QImage b = other.convertToFormat(QImage::Format_ARGB32);
        long sum = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = drawn.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            }
        return sum;
    };
    EXPECT_LT(distance(sharp), distance(stretched) / 4);
}

class KeyboardLinks : public WindowTest {
protected:
    UrlCatcher catcher;
};

// From the tab of the links page, Tab walks the links top to bottom; each one is
// a link by name, says where it leads, and Space or Enter opens exactly that.
TEST_F(KeyboardLinks, TabReachesEachLinkAndTheKeyboardOpensIt) {
    showPage(4);
    const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
    for (int i = 1; i <= 7; ++i) {
        const QString name = QStringLiteral("Link%1").arg(i);
        SCOPED_TRACE(name.toStdString());
        tabOut();
        QWidget* link = QApplication::focusWidget();
        ASSERT_NE(link, nullptr);
        ASSERT_EQ(link->objectName(), name);
        QAccessibleInterface* face = accessible(link);
        EXPECT_EQ(face->role(), QAccessible::Link);
        EXPECT_EQ(face->text(QAccessible::Name), static_cast<QLabel*>(link)->text());

        catcher.opened.clear();
        QTest::keyClick(link, keys[i % 3]);
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(catcher.opened.front(), QUrl(face->text(QAccessible::Description)));
    }
}

// Alt alone, as Qt does on its own, and F10 bring the keyboard to the menus;
// Escape brings it back to the field the user was in.
TEST_F(WindowTest, AltAndF10ReachTheMenus) {
    EnableMenuKeyboardAccess(window.get());
    EnableMenuKeyboardAccess(window.get()); // a second call must not make F10 ambiguous
    QMenuBar* bar = window->menuBar();
    QAction* fileMenu = find<QMenu>("Main_Menu_File")->menuAction();
    type("P1_Claim_Edit", "1");

    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
    EXPECT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(bar->activeAction(), fileMenu);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), find("P1_Claim_Edit"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), fileMenu);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "Main_Menu_File");
    // Escape closes the menu and brings the keyboard back to the field at once: no
    // focus left unseen on the bar, and the next digit typed lands in the field.
    // (The off-screen platform may hand the activation to the closed menu meanwhile, so
    // the window's own focus is what is asked; the real X session test types the key.)
    // Nothing waits for a later turn of the event loop: keys queued behind the Escape
    // are delivered before it comes.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(window->focusWidget(), find("P1_Claim_Edit"));
    EXPECT_FALSE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), find("P1_Claim_Edit"));
    EXPECT_FALSE(bar->hasFocus());
}

// A submenu's Escape goes back to its menu only, as everywhere.
TEST_F(WindowTest, EscapeInASubmenuKeepsItsMenuOpen) {
    EnableMenuKeyboardAccess(window.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QMenu* settings = find<QMenu>("N6");
    window->menuBar()->setActiveAction(settings->menuAction());
    ASSERT_EQ(QApplication::activePopupWidget(), settings);
    QMenu* regimes = find<QMenu>("N10");
    settings->setActiveAction(regimes->menuAction());
    QTest::keyClick(settings, Qt::Key_Right);
    ASSERT_EQ(QApplication::activePopupWidget(), regimes);
    QTest::keyClick(regimes, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), settings);
    QTest::keyClick(settings, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), find("P1_Claim_Edit"));
}

// Every menu and item has a keyboard letter of its own within its menu, and its
// caption reads as before.
TEST_F(WindowTest, MenusHaveKeyboardLetters) {
    const auto letters = [](const QList<QAction*>& items) {
        QStringList found;
        for (const QAction* item : items) {
            if (item->isSeparator()) continue;
            const QString text = item->text();
            const qsizetype mark = text.indexOf(u'&');
            EXPECT_TRUE(mark >= 0 && mark + 1 < text.size()) << text.toStdString();
            if (mark < 0 || mark + 1 >= text.size()) continue;
            const QString letter = text.at(mark + 1).toLower();
            EXPECT_FALSE(found.contains(letter)) << text.toStdString();
            found << letter;
        }
    };
    const QList<QAction*> titles = window->menuBar()->actions();
    letters(titles);
    for (const QAction* title : titles) letters(title->menu()->actions());
    letters(find<QMenu>("N10")->actions());
    EXPECT_EQ(action("Main_Menu_File_Batch")->text().remove(u'&'), QStringLiteral("Рассчитать файл…"));
    EXPECT_EQ(find<QMenu>("Main_Menu_Calculation")->title().remove(u'&'), QStringLiteral("Расчет"));
}

// The window opens with the caret in the claim, where the work starts.
TEST_F(WindowTest, FocusStartsInTheClaim) {
    EXPECT_EQ(QApplication::focusWidget(), find("P1_Claim_Edit"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150000"));
    EXPECT_EQ(text("P1_Claim_Edit"), "150000");
}

// On every page each control the keyboard reaches has a name of its own that a
// reader can say, and the page tab shown reports itself as the selected one.
TEST_F(WindowTest, EveryPageNamesItsControlsApart) {
    auto* pages = find<QTabWidget>("PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
        SCOPED_TRACE(page);
        pages->setCurrentIndex(page);
        QStringList names;
        for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
            if ((control->focusPolicy() & Qt::TabFocus) == 0 || !control->isVisibleTo(pages->widget(page))) continue;
            const QString name = accessibleText(control, QAccessible::Name);
            EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names << name;
        }
        QAccessibleInterface* tabs = accessible(pages->tabBar());
        ASSERT_EQ(tabs->childCount(), pages->count());
        for (int tab = 0; tab < pages->count(); ++tab) {
            QAccessibleInterface* item = tabs->child(tab);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::PageTab);
            EXPECT_EQ(item->text(QAccessible::Name), pages->tabText(tab));
            EXPECT_EQ(item->state().selected, tab == page);
        }
    }
}

// The refund page's fields sit in the groups they are drawn in, where a reader
// walking the window finds them.
TEST_F(WindowTest, RefundFieldsSitInTheirGroups) {
    for (const char* field : {"P3_Claim1_Edit", "P3_StateDuty1_Edit"})
        EXPECT_EQ(find(field)->parentWidget(), find("P3_Claim1_Group")) << field;
    for (const char* field : {"P3_Claim2_Edit", "P3_StateDuty2_Edit"})
        EXPECT_EQ(find(field)->parentWidget(), find("P3_Claim2_Group")) << field;
}

} // namespace
