// The links of "Ссылки": the form's blue on a light palette, the palette's own link colour on a
// dark one, where that blue on dark grey could hardly be read.

#include <QImage>
#include <QPalette>

#include "ui/shell/click_label.h"
#include "window_fixture.h"

namespace {

const char* const kLinks[] = {"Link1", "Link2", "Link3", "Link4", "Link5", "Link6", "Link7"};
const QColor kFormBlue(0, 0, 255);

// A dark palette such as desktops give: light text on dark grey, a light blue for links.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor text(230, 230, 230);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(35, 35, 35));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Link, QColor(120, 180, 255));
    }
    return dark;
}

// The application's palette for as long as it lives, the one before it back afterwards.
class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette& palette) : before_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(before_); }
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette before_;
};

// How many pixels of the drawn link are near the colour: its caption's ink.
int PixelsNear(QWidget* link, const QColor& colour) {
    const QImage image = link->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                24)
                ++count;
        }
    return count;
}

class LinkColour : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        showPage(4);
    }
    QColor caption(const char* link) const {
        return find<TClickLabel>(link)->palette().color(QPalette::WindowText);
    }
};

TEST_F(LinkColour, FormBlueOnALightPalette) {
    ASSERT_LT(window->palette().color(QPalette::WindowText).lightness(),
              window->palette().color(QPalette::Window).lightness());
    for (const char* link : kLinks) {
        SCOPED_TRACE(link);
        EXPECT_EQ(caption(link), kFormBlue);
    }
    EXPECT_GT(PixelsNear(find("Link1"), kFormBlue), 0);
}

// A desktop in a dark theme hands the program its palette as it starts.
TEST(LinkColourOnADarkPalette, IsThePalettesLinkColour) {
    const QPalette dark = DarkPalette();
    const ApplicationPalette applied(dark);
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(4);
    for (const char* link : kLinks) {
        SCOPED_TRACE(link);
        auto* label = form.findChild<TClickLabel*>(QString::fromLatin1(link));
        ASSERT_NE(label, nullptr);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_EQ(label->palette().color(group, QPalette::WindowText), dark.color(QPalette::Link));
    }
    // Drawn so, on the dark page, with no blue of the form left.
    auto* first = form.findChild<TClickLabel*>(QStringLiteral("Link1"));
    EXPECT_EQ(first->palette().color(QPalette::Window), dark.color(QPalette::Window));
    EXPECT_GT(PixelsNear(first, dark.color(QPalette::Link)), 0);
    EXPECT_EQ(PixelsNear(first, kFormBlue), 0);
}

} // namespace
