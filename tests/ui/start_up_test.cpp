// What the window shows when it opens.

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QStatusBar>

#include "cases/start_options.h"
#include "ui/shell/application.h"
#include "window_fixture.h"

using StartUp = WindowTest;

// The fields expected empty are exactly the claim and duty receivers named in the stress test.
// Every other field opens with its own default text.
TEST_F(StartUp, FieldsHoldTheOpeningTexts) {
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"P1_Claim_Edit", ""},          {"P1_StateDuty_Edit", ""},    {"P2_StateDuty_i_Edit", ""},
        {"P2_StateDuty_n_Edit", "0"},   {"P2_Add1_Edit", "0"},        {"P2_Add2_Edit", "0"},
        {"P2_Add3_Edit", "0"},          {"P2_Add4_Edit", "0"},        {"P2_Total_Edit", "0"},
        {"P3_Claim1_Edit", ""},         {"P3_StateDuty1_Edit", ""},   {"P3_Claim2_Edit", "0"},
        {"P3_StateDuty2_Edit", "4000"}, {"P3_Additional_Edit", "0"},  {"P4_Claim_Edit", ""},
        {"P4_StateDuty_Edit", ""},      {"P4_Satisfied_Edit", "0"},   {"P4_Denied_Edit", "0"},
        {"P4_ToPlaintiff_Edit", "0"},   {"P4_ToDefendant_Edit", "0"},
    };
    // Each pair is unpacked by a structured binding, and the name is streamed into any failure so
    // that a mismatch names its field.
    for (const auto& [name, value] : expected) EXPECT_EQ(text(name), QString::fromUtf8(value)) << name;
    EXPECT_TRUE(memo("P1_MassCalc_Memo")->toPlainText().isEmpty());
    EXPECT_TRUE(lineView("P1_MassResult_Memo")->toPlainText().isEmpty());
    EXPECT_EQ(find<QLabel>("P3_Additional_Label")->text(), QStringLiteral("К доплате / к возврату"));
}

// The opening state: first page, current regime ticked in the menu, and the individual payer
// checked but disabled along with the legal-entity one, since the payer counts only above the
// first instance.
TEST_F(StartUp, OptionsRegimeAndParameters) {
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_TRUE(action("mnuCalcType0")->isChecked());
    EXPECT_FALSE(action("mnuCalcType1")->isChecked());
    EXPECT_EQ(statusText(), QStringLiteral("Алгоритм: период действия: с 09.09.2024"));
    EXPECT_TRUE(find<QRadioButton>("P1_SOU_Radio")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("P1_FI_Radio")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("P1_FL_Radio")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("P1_FL_Radio")->isEnabled());
    EXPECT_FALSE(find<QRadioButton>("P1_UL_Radio")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>("P1_KN_Radio")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("CorrectCourtOptionFor500")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>("P1_ConsumerProtection_CheckBox")->isEnabled());

    // The parameters the window calculates with must agree with those controls, with a zero claim.
    const tariff::TDutyParams& p = window->CurParams;
    EXPECT_EQ(p.Court, tariff::Court::General);
    EXPECT_EQ(p.Instance, tariff::Instance::First);
    EXPECT_EQ(p.Payer, tariff::Payer::Individual);
    EXPECT_EQ(p.CourtOrder, 0);
    EXPECT_EQ(p.ConsumerProtection, 0);
    EXPECT_EQ(p.Claim, 0);
    EXPECT_EQ(p.CalcType, tariff::Regime::Current);
}

// A table priced on the console without options comes out as in the window just opened: the
// console's defaults are the window's start-up options, field by field.
TEST_F(StartUp, TheConsolesDefaultsAreTheWindowsOpeningOptions) {
    const tariff::TDutyParams& p = window->CurParams;
    // Only the options are compared; Claim is left out, since cases::StartOptions is matched
    // against the window's defaults field by field.
    const tariff::TDutyParams console = cases::StartOptions();
    EXPECT_EQ(console.Court, p.Court);
    EXPECT_EQ(console.Instance, p.Instance);
    EXPECT_EQ(console.Payer, p.Payer);
    EXPECT_EQ(console.CourtOrder, p.CourtOrder);
    EXPECT_EQ(console.ConsumerProtection, p.ConsumerProtection);
    EXPECT_EQ(console.CalcType, p.CalcType);
}

// A minimum size equal to the maximum size keeps the window from being resized. Its height is
// measured without the menu bar, whose height depends on the platform.
TEST_F(StartUp, WindowIsFixedWithoutMaximise) {
    const int menuHeight = window->menuBar()->height();
    EXPECT_EQ(window->width(), 476);
    EXPECT_EQ(window->height() - menuHeight, 507);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(window->statusBar()->height(), 20);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ставрон"));
}

// findChild searches the whole object tree under the window, so each name must resolve anywhere in
// it. Menu entries are looked up as QAction in the second loop because they are actions, not
// widgets.
TEST_F(StartUp, EveryNamedControlExists) {
    for (const char* name : {"PageControl1",
                             "TabSheet1",
                             "TabSheet2",
                             "TabSheet3",
                             "TabSheet4",
                             "TabSheet5",
                             "P1_Court_Group",
                             "P1_Instance_Group",
                             "P1_Payer_Group",
                             "GroupBox1",
                             "P3_Claim1_Group",
                             "P3_Claim2_Group",
                             "P4_Claim_Group",
                             "P4_Satisfied_Group",
                             "P4_Distribution_Group",
                             "P2_Image1",
                             "P3_Image1",
                             "P4_Image1",
                             "Link1",
                             "Link7",
                             "spCalcType",
                             "MainMenu1"})
        EXPECT_NE(window->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    // N7, N8 and N9 are checked by name only, as they stand.
    for (const char* name : {"Main_Menu_File_Exit", "Main_Menu_Calculation_Infor",
                             "Main_Menu_Calculation_Clear", "Main_Menu_Calculation_Copy", "N7", "N8", "N9",
                             "mnuCalcType0", "mnuCalcType1", "Main_Menu_Help_About"})
        EXPECT_NE(window->findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
}

// Qt's own texts (a field's context menu, a message box's buttons) are Russian,
// from the translation the program carries inside it, on any system and locale.
TEST_F(StartUp, QtsOwnTextsAreRussian) {
    // QCoreApplication::translate returns the source text unchanged when no translator covers the
    // context. Getting Russian back therefore shows that the translation carried by the program is
    // installed.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

// A stand-in wider than Tahoma is narrowed to Tahoma's widths, so the captions of the fixed
// layout keep their lines; Tahoma itself is left as it is.
TEST(WindowFont, AStandInIsNarrowedToTahomasWidths) {
    // The reference face itself gets a stretch of 100, meaning no narrowing.
    EXPECT_EQ(StandInStretch(QStringLiteral("Tahoma")), 100);
    const QString wide = QStringLiteral("DejaVu Sans");
    // Width comparisons depend on the real font files, so the test skips where the wider face is
    // not installed rather than measuring a substitute.
    if (!QFontDatabase::hasFamily(wide)) GTEST_SKIP() << "DejaVu Sans is not installed here";
    const QString caption = QStringLiteral("Защита прав потребителей");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    QFont standIn(wide);
    standIn.setPointSize(8);
    // The width is measured before setStretch, to show how much narrowing was needed.
    const qreal unnarrowed = QFontMetricsF(standIn).horizontalAdvance(caption);
    const int stretch = StandInStretch(wide);
    EXPECT_LT(stretch, 100);
    standIn.setStretch(stretch);
    const qreal tahomaWidth = QFontMetricsF(tahoma).horizontalAdvance(caption);
    // The wide face must start more than 5 % wider than the reference, or narrowing would prove
    // nothing. After the stretch it must come within 3 %: for a reference width of 200 px, that
    // means over 210 px before and at most 206 px after.
    EXPECT_GT(unnarrowed, tahomaWidth * 1.05);
    EXPECT_LE(QFontMetricsF(standIn).horizontalAdvance(caption), tahomaWidth * 1.03);
}

// Where the system has no Tahoma, the window's font is a sans-serif face of those the
// system has, the nearest to Tahoma's widths first; never a serif face.
TEST(WindowFont, StandInsAreTheSystemsSansSerifFaces) {
    struct Case {
        QStringList available;
        QStringList first; // the stand-ins expected first, in order
    };
    // The third case has only faces that are expected never to be chosen, so no known face is
    // expected first. The fourth passes a lower-case name and expects the properly capitalised
    // family back.
    const Case cases[] = {
        {{"DejaVu Serif", "Liberation Serif", "DejaVu Sans", "Liberation Sans"},
         {"Liberation Sans", "DejaVu Sans"}},
        {{"Times New Roman", "Verdana", "Segoe UI", "Arial", "Courier New"},
         {"Segoe UI", "Arial", "Verdana"}},
        {{"Times New Roman", "Courier New"}, {}},
        {{"dejavu sans", "Noto Serif"}, {"DejaVu Sans"}},
    };
    // With none of the known faces, the system's own sans-serif face still stands in, where
    // the platform names one (the off-screen platform on Windows names none).
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    // fromTheSystem is 1 only where the platform's default sans-serif family is non-empty. The
    // result must then hold at least one face, even when no known face matched.
    const qsizetype fromTheSystem = sans.defaultFamily().isEmpty() ? 0 : 1;
    for (const Case& c : cases) {
        const QStringList standIns = WindowFontSubstitutes(c.available);
        const std::string given = c.available.join(u", ").toStdString();
        // The list must hold at least the expected leading faces and the system's own face,
        // whichever count is larger.
        ASSERT_GE(standIns.size(), std::max<qsizetype>(fromTheSystem, c.first.size())) << given;
        EXPECT_EQ(standIns.mid(0, c.first.size()), c.first) << given;
        // Every face returned, the system's own included, is rejected if it names Serif without
        // Sans, or is either of the two faces ruled out by name.
        for (const QString& face : standIns) {
            EXPECT_FALSE(face.contains(QStringLiteral("Serif")) && !face.contains(QStringLiteral("Sans")))
                << given << ": " << face.toStdString();
            EXPECT_FALSE(face == QStringLiteral("Times New Roman") || face == QStringLiteral("Courier New"))
                << given << ": " << face.toStdString();
        }
    }
}
