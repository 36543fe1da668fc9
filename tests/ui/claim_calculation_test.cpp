// The calculation for a statement of claim: what it shows for every kind of case, how it
// follows the window while open, and how it leaves the program (clipboard, PDF, printer).

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "../tariff/rubles.h"
#include "ui/shell/claim_calculation_window.h"
#include "window_fixture.h"

namespace {

using tariff::Court;
using tariff::Instance;
using tariff::Payer;
using tariff::Regime;

// A key line is compared the way a reader sees it: a no-break space is a blank.
QString Blanks(QString text) {
    text.replace(QChar(0x00A0), u' ');
    return text;
}

// Text read back from a PDF breaks long lines and may turn no-break spaces into blanks, so
// lines are compared with every run of white space as one blank.
// pdftotext also joins a word the layout broke at its hyphen ("259-" / "ФЗ" reads
// "259ФЗ"), so hyphens are left out of the comparison.
QString Simplified(const QString& text) {
    return Blanks(text).remove(u'-').simplified();
}

// One case as a user sets it up in the window, and the lines its calculation must hold.
struct FilingCase {
    const char* name;
    Regime regime;
    Court court;
    Instance instance;
    Payer payer;
    bool courtOrder;
    bool consumer;
    const char* typed;  // the claim as typed, with the decimal comma
    const char* rubles; // the same claim for the independent reader of the tests
    std::initializer_list<const char*> lines;
};

void PrintTo(const FilingCase& c, std::ostream* os) {
    *os << c.name;
}

tariff::TDutyParams Params(const FilingCase& c) {
    tariff::TDutyParams p;
    p.CalcType = c.regime;
    p.Court = c.court;
    p.Instance = c.instance;
    p.Payer = c.payer;
    p.CourtOrder = c.courtOrder ? 1 : 0;
    p.ConsumerProtection = c.consumer ? 1 : 0;
    p.Claim = tariff_test::Rub(c.rubles);
    return p;
}

QString Filing(const tariff::TDutyParams& params) {
    return QString::fromStdU16String(tariff::CalcFilingText(params));
}

const FilingCase kCases[] = {
    {"CurrentGeneralBracket",
     Regime::Current,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     false,
     "150000",
     "150000",
     {"Цена иска: 150 000,00 руб.", "Суд общей юрисдикции, первая инстанция, исковое заявление",
      "4 000 руб. + 3 % × (150 000,00 руб. − 100 000 руб.) = 5 500,00 руб.",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 5 500 руб."}},
    {"FractionsOfAKopeckStraightToTheWholeRubles",
     Regime::Current,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     false,
     "123456,78",
     "123456.78",
     {"4 000 руб. + 3 % × (123 456,78 руб. − 100 000 руб.) = 4 703,7034 руб.\n"
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 4 704 руб."}},
    {"CurrentCap",
     Regime::Current,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     false,
     "500000000",
     "500000000",
     {"С учетом предельного размера 900 000 руб.: 900 000,00 руб.",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 900 000 руб."}},
    {"ConsumerExemption",
     Regime::Current,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     true,
     "500000",
     "500000",
     {"Иск о защите прав потребителей: освобождение от уплаты по подп. 4 п. 2 и п. 3 ст. 333.36 НК РФ",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 0 руб."}},
    {"ConsumerDeduction",
     Regime::Current,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     true,
     "2000000",
     "2000000",
     {"на госпошлину при цене иска 1 000 000 руб.: 35 000,00 руб. − 25 000 руб. = 10 000,00 руб.",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 10 000 руб."}},
    {"CourtOrderHalf",
     Regime::Current,
     Court::General,
     Instance::First,
     Payer::Individual,
     true,
     false,
     "150000",
     "150000",
     {"Суд общей юрисдикции, первая инстанция, заявление о вынесении судебного приказа.",
      "Заявление о вынесении судебного приказа — 50 %", "5 500,00 руб. × 50 % = 2 750,00 руб.",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 2 750 руб."}},
    {"CourtOrderHalfRoundedOnceToWholeRubles",
     Regime::Current,
     Court::General,
     Instance::First,
     Payer::Individual,
     true,
     false,
     "100033",
     "100033",
     {"4 000,99 руб. × 50 % = 2 000,495 руб.\nК уплате в полных рублях (п. 6 ст. 52 НК РФ): 2 000 руб."}},
    {"ArbitrationCourtOrderFloor",
     Regime::Current,
     Court::Arbitration,
     Instance::First,
     Payer::Individual,
     true,
     false,
     "50000",
     "50000",
     {"Арбитражный суд, первая инстанция, заявление о выдаче судебного приказа.",
      "Заявление о выдаче судебного приказа — 50 %, но не менее 8 000 руб.,",
      "С учетом минимального размера 8 000 руб.: 8 000,00 руб.",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 8 000 руб."}},
    {"ArbitrationBracket",
     Regime::Current,
     Court::Arbitration,
     Instance::First,
     Payer::Individual,
     false,
     false,
     "500000",
     "500000",
     {"Арбитражный суд, первая инстанция, исковое заявление",
      "Госпошлина по ст. 333.21 НК РФ (в ред. Федерального закона от 08.08.2024 № 259-ФЗ):",
      "10 000 руб. + 5 % × (500 000,00 руб. − 100 000 руб.) = 30 000,00 руб."}},
    {"PreviousGeneralBracket",
     Regime::Previous,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     false,
     "150000",
     "150000",
     {"Госпошлина по подп. 1 п. 1 ст. 333.19 НК РФ (в ред., действовавшей до 09.09.2024):",
      "3 200 руб. + 2 % × (150 000,00 руб. − 100 000 руб.) = 4 200,00 руб."}},
    {"PreviousMinimum",
     Regime::Previous,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     false,
     "5000",
     "5000",
     {"4 % × 5 000,00 руб. = 200,00 руб.", "С учетом минимального размера 400 руб.: 400,00 руб.",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 400 руб."}},
    {"PreviousCap",
     Regime::Previous,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     false,
     "20000000",
     "20000000",
     {"С учетом предельного размера 60 000 руб.: 60 000,00 руб."}},
    {"PreviousConsumerDeduction",
     Regime::Previous,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     true,
     "2000000",
     "2000000",
     {"18 200,00 руб. − 13 200 руб. = 5 000,00 руб."}},
    {"PreviousConsumerJustAboveAMillion",
     Regime::Previous,
     Court::General,
     Instance::First,
     Payer::Individual,
     false,
     true,
     "1000000,5",
     "1000000.5",
     {"на госпошлину при цене иска 1 000 000 руб.: 13 200,005 руб. − 13 200 руб. = 0,005 руб.; по прежним "
      "размерам при цене иска до 1 000 001 руб. включительно: 0,00 руб.",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 0 руб."}},
    {"PreviousCourtOrder",
     Regime::Previous,
     Court::General,
     Instance::First,
     Payer::Individual,
     true,
     false,
     "150000",
     "150000",
     {"по подп. 2 п. 1 ст. 333.19 НК РФ (в ред., действовавшей до 09.09.2024): 4 200,00 руб. × 50 % = 2 "
      "100,00 "
      "руб."}},
    {"PreviousArbitration",
     Regime::Previous,
     Court::Arbitration,
     Instance::First,
     Payer::Individual,
     false,
     false,
     "1500000",
     "1500000",
     {"23 000 руб. + 1 % × (1 500 000,00 руб. − 1 000 000 руб.) = 28 000,00 руб."}},
    {"CurrentAppealOfAnIndividual",
     Regime::Current,
     Court::General,
     Instance::Appeal,
     Payer::Individual,
     false,
     false,
     "150000",
     "150000",
     {"Суд общей юрисдикции, апелляционная жалоба, плательщик — физическое лицо.",
      "Госпошлина по подп. 19 п. 1 ст. 333.19 НК РФ (в ред. Федерального закона от 08.08.2024 № 259-ФЗ): 3 "
      "000 "
      "руб."}},
    {"CurrentArbitrationCassationOfACompany",
     Regime::Current,
     Court::Arbitration,
     Instance::Cassation,
     Payer::LegalEntity,
     false,
     false,
     "150000",
     "150000",
     {"Арбитражный суд, кассационная жалоба, плательщик — юридическое лицо.",
      "Госпошлина по ст. 333.21 НК РФ (в ред. Федерального закона от 08.08.2024 № 259-ФЗ): 50 "
      "000 "
      "руб."}},
    {"CurrentSupremeCourtOfACompany",
     Regime::Current,
     Court::General,
     Instance::SupremeCourt,
     Payer::LegalEntity,
     false,
     false,
     "150000",
     "150000",
     {"кассационная или надзорная жалоба в Верховный Суд Российской Федерации, плательщик — юридическое "
      "лицо.",
      "К уплате в полных рублях (п. 6 ст. 52 НК РФ): 25 000 руб."}},
    {"PreviousCassationAtTheSupervisoryFee",
     Regime::Previous,
     Court::General,
     Instance::Cassation,
     Payer::Individual,
     false,
     false,
     "150000",
     "150000",
     {"Госпошлина в размере, установленном для надзорной жалобы, по ст. 333.19 НК РФ (в ред., действовавшей "
      "до "
      "09.09.2024): 300 руб."}},
    {"PreviousArbitrationAppealOfACompany",
     Regime::Previous,
     Court::Arbitration,
     Instance::Appeal,
     Payer::LegalEntity,
     false,
     false,
     "150000",
     "150000",
     {"Госпошлина по подп. 12 п. 1 ст. 333.21 НК РФ (в ред., действовавшей до 09.09.2024): 3 000 руб."}},
};

class ClaimCalculation : public WindowTest {
protected:
    TClaimCalculationWindow* calculation() const {
        return window->findChild<TClaimCalculationWindow*>(QStringLiteral("ClaimCalculationWindow"));
    }
    QPlainTextEdit* calculationText() const {
        TClaimCalculationWindow* w = calculation();
        return w == nullptr ? nullptr : w->findChild<QPlainTextEdit*>(QStringLiteral("CalculationText"));
    }
    // What the user reads in the window, no-break spaces included (toPlainText would turn
    // them into blanks).
    QString shown() const {
        const QPlainTextEdit* text = calculationText();
        if (text == nullptr) return QStringLiteral("<no window>");
        QString raw = text->document()->toRawText();
        raw.replace(QChar::ParagraphSeparator, u'\n');
        return raw;
    }
    QPushButton* button(const char* name) const {
        TClaimCalculationWindow* w = calculation();
        return w == nullptr ? nullptr : w->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    void open() {
        trigger("Main_Menu_Calculation_Claim");
        ASSERT_NE(calculation(), nullptr);
        ASSERT_TRUE(calculation()->isVisible());
    }
    // Gives the main window back the keyboard, as a click on it would.
    void activateMainWindow() {
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Sets the case up with the keyboard, the menu, the radios and the check boxes; the
    // claim goes first, so every option after it must reach an open calculation.
    void setUp(const FilingCase& c) {
        type("P1_Claim_Edit", QString::fromUtf8(c.typed));
        if (c.regime == Regime::Previous) trigger("mnuCalcType1");
        if (c.court == Court::Arbitration) click("P1_AS_Radio");
        switch (c.instance) {
        case Instance::Appeal:
            click("P1_AK_Radio");
            break;
        case Instance::Cassation:
            click("P1_NI_Radio");
            break;
        case Instance::SupremeCourt:
            click("P1_KN_Radio");
            break;
        case Instance::First:
            break;
        }
        if (c.payer == Payer::LegalEntity) click("P1_UL_Radio");
        if (c.courtOrder) click("P1_CourtOrder_CheckBox");
        if (c.consumer) click("P1_ConsumerProtection_CheckBox");
    }

    // Answers the next modal window of type T the program opens, once it is up.
    template <typename T> void whenModal(std::function<void(T*)> answer) {
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
            if (modal == nullptr) return;
            poll->stop();
            poll->deleteLater();
            answer(modal);
        });
        poll->start();
    }

    // The name field of the save dialog.
    static QLineEdit* nameField(QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr) << "the save dialog has no name field";
        return name;
    }
    // Types a path over the name the save dialog offers, as a user would, and confirms it.
    // Returns the name that was offered.
    static QString typeFileName(QFileDialog* dialog, const QString& path) {
        QLineEdit* name = nameField(dialog);
        if (name == nullptr) {
            dialog->reject();
            return {};
        }
        const QString offered = name->text();
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own is protected
        return offered;
    }

    QTemporaryDir temp;
};

// The text of a PDF as pdftotext reads it.
QString PdfText(const QString& path) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing (Debian package poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!process.waitForFinished() || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every line of the calculation appears in the PDF as text.
void ExpectLinesInPdf(const QString& calculation, const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_TRUE(file.read(5) == "%PDF-");
#ifdef Q_OS_WIN
    // The text is read back with poppler's pdftotext, a Linux tool that a Windows
    // test run has no form of; the Linux run checks the same PDF code's text.
    GTEST_SKIP() << "reading the PDF's text back needs pdftotext, run on Linux";
#endif
    const QString read = Simplified(PdfText(path));
    for (const QString& line : calculation.split(u'\n'))
        EXPECT_TRUE(read.contains(Simplified(line)))
            << "missing: " << line.toStdString() << "\nin the PDF: " << read.toStdString();
}

class FilingCases : public ClaimCalculation, public ::testing::WithParamInterface<FilingCase> {};

TEST_P(FilingCases, ShowsTheEnginesCalculationWithItsKeyLines) {
    const FilingCase& c = GetParam();
    // Opened first, the window follows every step of the setting up.
    open();
    setUp(c);
    const QString expected = Filing(Params(c));
    EXPECT_EQ(shown(), expected);
    for (const char* line : c.lines)
        EXPECT_TRUE(Blanks(shown()).contains(QString::fromUtf8(line)))
            << "missing: " << line << "\nshown: " << shown().toStdString();

    // Closed and opened again from the keyboard, it shows the same.
    calculation()->close();
    ASSERT_FALSE(calculation()->isVisible());
    activateMainWindow();
    QTest::keyClick(edit("P1_Claim_Edit"), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(calculation()->isVisible());
    EXPECT_EQ(shown(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilingCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FilingCase>& param) { return param.param.name; });

TEST_F(ClaimCalculation, TheCommandStandsAfterTheCalculationInfoWithItsKey) {
    const QList<QAction*> items = find<QMenu>("Main_Menu_Calculation")->actions();
    const qsizetype info = items.indexOf(action("Main_Menu_Calculation_Infor"));
    ASSERT_GE(info, 0);
    ASSERT_LT(info + 1, items.size());
    QAction* command = items.at(info + 1);
    EXPECT_EQ(command->objectName(), QStringLiteral("Main_Menu_Calculation_Claim"));
    EXPECT_EQ(command->text().remove(u'&'), QStringLiteral("Расчет для искового заявления…"));
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
}

TEST_F(ClaimCalculation, WindowIsAReadOnlyPlainTextBesideTheMainWindow) {
    type("P1_Claim_Edit", "150000");
    open();
    TClaimCalculationWindow* w = calculation();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Расчет для искового заявления"));
    EXPECT_EQ(w->parentWidget(), window.get());
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(calculationText()->isReadOnly());
    const std::initializer_list<std::pair<const char*, const char*>> buttons = {
        {"CopyButton", "Копировать"},
        {"PrintButton", "Печать…"},
        {"SavePdfButton", "Сохранить PDF…"},
        {"CloseButton", "Закрыть"}};
    for (const auto& [name, caption] : buttons) {
        ASSERT_NE(button(name), nullptr) << name;
        EXPECT_EQ(button(name)->text(), QString::fromUtf8(caption)) << name;
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    }
    // The user can still type in the main window while the calculation is open.
    QTest::keyClicks(edit("P1_Claim_Edit"), "1");
    EXPECT_EQ(text("P1_Claim_Edit"), "1500001");

    QTest::mouseClick(button("CloseButton"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

// Every caption has room on both sides as the button is drawn at the scale the suite
// runs under: a caption drawn wider than measured (Windows' hinting, a stand-in font)
// must still fit.
class FilingButtonsAtScale : public ClaimCalculation {};

TEST_F(FilingButtonsAtScale, EveryCaptionHasRoomOnBothSides) {
    type("P1_Claim_Edit", "150000");
    open();
    const qreal scale = calculation()->devicePixelRatioF();
    for (const char* name : {"CopyButton", "PrintButton", "SavePdfButton", "CloseButton"}) {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        const QFontMetricsF metrics(b->font());
        const qreal room = metrics.averageCharWidth();
        // As laid out: the style's room for the caption holds it and an average character
        // on each side.
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        EXPECT_GE(contents.width(), metrics.horizontalAdvance(b->text()) + 2 * room) << name;
        EXPECT_GE(contents.height(), metrics.height()) << name;
        // As drawn: the caption's ink keeps that room from the button's edges.
        const QImage shot = b->grab().toImage();
        int left = shot.width();
        int right = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << name << ": no caption drawn";
        EXPECT_GE(left, room * scale) << name;
        EXPECT_GE(shot.width() - 1 - right, room * scale) << name;
    }
}

TEST_F(ClaimCalculation, MarkupInTheClaimFieldIsShownAsWritten) {
    // Ctrl+V puts whatever the clipboard holds into the field.
    edit("P1_Claim_Edit")->setText(QStringLiteral("<b>1</b>"));
    open();
    EXPECT_TRUE(shown().contains(QStringLiteral("Цену иска «<b>1</b>» не удалось"))) << shown().toStdString();
}

TEST_F(ClaimCalculation, FollowsTheClaimAndTheOptionsWhileOpen) {
    FilingCase c = kCases[0];
    type("P1_Claim_Edit", "150000");
    open();
    EXPECT_EQ(shown(), Filing(Params(c)));

    QTest::keyClicks(edit("P1_Claim_Edit"), "0");
    c.rubles = "1500000";
    EXPECT_EQ(shown(), Filing(Params(c)));

    click("P1_AS_Radio");
    c.court = Court::Arbitration;
    EXPECT_EQ(shown(), Filing(Params(c)));

    trigger("mnuCalcType1");
    c.regime = Regime::Previous;
    EXPECT_EQ(shown(), Filing(Params(c)));

    click("P1_CourtOrder_CheckBox");
    c.courtOrder = true;
    EXPECT_EQ(shown(), Filing(Params(c)));

    click("P1_NI_Radio");
    click("P1_UL_Radio");
    c.instance = Instance::Cassation;
    c.payer = Payer::LegalEntity;
    EXPECT_EQ(shown(), Filing(Params(c)));
    click("P1_FI_Radio");
    c.instance = Instance::First;

    // An emptied claim runs no recalculation: the duty field keeps the last duty, the
    // calculation shows the claim as it now stands.
    const QString dutyBefore = text("P1_StateDuty_Edit");
    retype("P1_Claim_Edit", "");
    ASSERT_EQ(text("P1_Claim_Edit"), "");
    ASSERT_EQ(text("P1_StateDuty_Edit"), dutyBefore);
    c.rubles = "0";
    EXPECT_EQ(shown(), Filing(Params(c)));
    EXPECT_TRUE(Blanks(shown()).contains(QStringLiteral("Цена иска: 0,00 руб."))) << shown().toStdString();

    QTest::keyClicks(edit("P1_Claim_Edit"), "7");
    c.rubles = "7";
    EXPECT_EQ(shown(), Filing(Params(c)));

    // The bare "0" runs no recalculation either.
    retype("P1_Claim_Edit", "0");
    ASSERT_EQ(text("P1_Claim_Edit"), "0");
    c.rubles = "0";
    EXPECT_EQ(shown(), Filing(Params(c)));

    // An option changed with the claim at "0" shows in the calculation too.
    click("P1_SOU_Radio");
    c.court = Court::General;
    EXPECT_EQ(shown(), Filing(Params(c)));
}

TEST_F(ClaimCalculation, FollowsAClaimCopiedFromAnotherTab) {
    open();
    showPage(2);
    retype("P3_Claim1_Edit", "250000");
    // The refund tab's claim is mirrored into the Simple tab's, which the calculation shows.
    ASSERT_EQ(text("P1_Claim_Edit"), "250000");
    FilingCase c = kCases[0];
    c.rubles = "250000";
    EXPECT_EQ(shown(), Filing(Params(c)));
}

TEST_F(ClaimCalculation, AClaimThatIsNoAmountGetsNoCalculation) {
    type("P1_Claim_Edit", "150000");
    open();
    // Whatever put it there, a text that is no amount is never priced as a zero claim.
    edit("P1_Claim_Edit")->setText(QStringLiteral("сто рублей"));
    EXPECT_TRUE(shown().contains(QStringLiteral("«сто рублей» не удалось прочесть как сумму")))
        << shown().toStdString();
    EXPECT_FALSE(shown().contains(QStringLiteral("К уплате"))) << shown().toStdString();
    EXPECT_FALSE(calculation()->HasCalculation());
    for (const char* name : {"CopyButton", "PrintButton", "SavePdfButton"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(button("CloseButton")->isEnabled());

    // Digits beyond any amount are no amount either; the message quotes only their start.
    edit("P1_Claim_Edit")->setText(QString(5000, u'9'));
    EXPECT_TRUE(shown().contains(QStringLiteral("«") + QString(40, u'9') + QStringLiteral("…»")))
        << shown().toStdString();
    EXPECT_LT(shown().size(), 200);
    EXPECT_FALSE(calculation()->HasCalculation());

    retype("P1_Claim_Edit", "150000");
    EXPECT_EQ(shown(), Filing(Params(kCases[0])));
    EXPECT_TRUE(calculation()->HasCalculation());
    for (const char* name : {"CopyButton", "PrintButton", "SavePdfButton"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
}

TEST_F(ClaimCalculation, CopyPutsTheWholeTextWithWindowsLineEnds) {
    const FilingCase& c = kCases[4]; // consumer deduction: six lines
    setUp(c);
    open();
    QApplication::clipboard()->setText(QStringLiteral("прежнее"));
    QTest::mouseClick(button("CopyButton"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    const QString expected = Filing(Params(c));
    EXPECT_EQ(copied.split(QStringLiteral("\r\n")), expected.split(u'\n'));
    EXPECT_EQ(copied.count(u'\n'), expected.count(u'\n'));
    EXPECT_EQ(copied.count(u'\r'), expected.count(u'\n'));
    EXPECT_GE(expected.count(u'\n'), 4);
}

TEST_F(ClaimCalculation, PdfHoldsEveryLineAsText) {
    // A case with the minus, the times sign, the per cent and the dash of the text.
    FilingCase c = kCases[4];
    c.courtOrder = true;
    setUp(c);
    open();
    const QString path = temp.filePath(TClaimCalculationWindow::kDefaultPdfName);
    QString error;
    ASSERT_TRUE(calculation()->SavePdf(path, &error)) << error.toStdString();
    EXPECT_EQ(shown(), Filing(Params(c)));
    ExpectLinesInPdf(shown(), path);
}

TEST_F(ClaimCalculation, PdfThatCannotBeWrittenIsAFailure) {
    type("P1_Claim_Edit", "150000");
    open();
    const QString path = temp.filePath(QStringLiteral("нет такой папки/расчет.pdf"));
    QString error;
    EXPECT_FALSE(calculation()->SavePdf(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ClaimCalculation, SaveButtonOffersTheDefaultNameAndWritesThePdf) {
    type("P1_Claim_Edit", "150000");
    open();
    const QString path = temp.filePath(QStringLiteral("иск"));
    QString offered;
    QString reported;
    whenModal<QFileDialog>([this, &offered, &reported, &path](QFileDialog* dialog) {
        // Should the save fail, its box is read and closed rather than left waiting.
        whenModal<QMessageBox>([&reported](QMessageBox* box) {
            reported = box->text();
            box->accept();
        });
        offered = typeFileName(dialog, path);
    });
    QTest::mouseClick(button("SavePdfButton"), Qt::LeftButton);
    EXPECT_EQ(offered, QStringLiteral("Расчет госпошлины.pdf"));
    EXPECT_EQ(reported, QString());
    // A name typed without its extension gets it.
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".pdf")));
    ExpectLinesInPdf(shown(), path + QStringLiteral(".pdf"));

    // The next save offers the last file, in its folder.
    QString folder;
    whenModal<QFileDialog>([&offered, &folder](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        const QLineEdit* name = nameField(dialog);
        offered = name != nullptr ? name->text() : QString();
        dialog->reject();
    });
    QTest::mouseClick(button("SavePdfButton"), Qt::LeftButton);
    EXPECT_EQ(offered, QStringLiteral("иск.pdf"));
    EXPECT_EQ(folder, QDir(temp.path()).absolutePath());
}

TEST_F(ClaimCalculation, SaveButtonReportsAFailedWrite) {
    type("P1_Claim_Edit", "150000");
    open();
    const QString path = temp.filePath(QStringLiteral("нет такой папки/иск.pdf"));
    QString reported;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal<QFileDialog>([this, &path, &reported, &icon](QFileDialog* dialog) {
        whenModal<QMessageBox>([&reported, &icon](QMessageBox* box) {
            reported = box->text();
            icon = box->icon();
            box->accept();
        });
        typeFileName(dialog, path);
    });
    QTest::mouseClick(button("SavePdfButton"), Qt::LeftButton);
    EXPECT_TRUE(reported.contains(QStringLiteral("Не удалось сохранить"))) << reported.toStdString();
    EXPECT_TRUE(reported.contains(QDir::toNativeSeparators(path))) << reported.toStdString();
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ClaimCalculation, PrintedPagesHoldEveryLine) {
    FilingCase c = kCases[6]; // the arbitration floor
    setUp(c);
    open();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = temp.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(path);
    EXPECT_TRUE(calculation()->Print(printer));
    ExpectLinesInPdf(shown(), path);
}

TEST_F(ClaimCalculation, PrintingThatCannotStartIsAFailure) {
    type("P1_Claim_Edit", "150000");
    open();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = temp.filePath(QStringLiteral("нет такой папки/printed.pdf"));
    printer.setOutputFileName(path);
    EXPECT_FALSE(calculation()->Print(printer));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ClaimCalculation, PrintButtonAsksThePrintDialogFirst) {
#ifdef Q_OS_WIN
    // Windows shows its own print dialog, a window of the system's that no Qt test
    // can see or answer; the Linux run checks that the button asks first.
    GTEST_SKIP() << "the print dialog is Windows' own window";
#endif
    type("P1_Claim_Edit", "150000");
    open();
    bool asked = false;
    whenModal<QPrintDialog>([&asked](QPrintDialog* dialog) {
        asked = true;
        dialog->reject();
    });
    QTest::mouseClick(button("PrintButton"), Qt::LeftButton);
    EXPECT_TRUE(asked);
    // Cancelled, nothing was printed and nothing is reported.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Ctrl with the key that carries R, as a Latin and as a Russian layout report it.
struct KeyCase {
    const char* name;
    int key;
    const char* text;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ClaimCalculationKeys : public ClaimCalculation, public ::testing::WithParamInterface<KeyCase> {
protected:
    void press(QWidget* widget) {
        const KeyCase& k = GetParam();
        QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(k.key), QString::fromUtf8(k.text),
                            Qt::ControlModifier);
    }
};

TEST_P(ClaimCalculationKeys, OpenTheWindowAndBringItBack) {
    type("P1_Claim_Edit", "150000");
    press(edit("P1_Claim_Edit"));
    ASSERT_NE(calculation(), nullptr);
    ASSERT_TRUE(calculation()->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(calculation()));
    EXPECT_EQ(shown(), Filing(Params(kCases[0])));
    // The key typed nothing into the field.
    EXPECT_EQ(text("P1_Claim_Edit"), "150000");

    // With the main window in front again the same key brings back the one window.
    TClaimCalculationWindow* first = calculation();
    activateMainWindow();
    click("P1_AS_Radio");
    press(edit("P1_Claim_Edit"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_EQ(window->findChildren<TClaimCalculationWindow*>().size(), 1);
    FilingCase c = kCases[0];
    c.court = Court::Arbitration;
    EXPECT_EQ(shown(), Filing(Params(c)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ClaimCalculationKeys,
                         ::testing::Values(KeyCase{"Latin", Qt::Key_R, "\x12"},
                                           KeyCase{"Cyrillic", 0x041A, "к"}),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

// Under a Russian layout X11 offers one press as both Ctrl+К and Ctrl+R, which are both
// keys of the command: Qt marks the press ambiguous and sends it to one of them.
TEST_F(ClaimCalculation, APressMatchingBothKeysOpensTheWindowOnce) {
    QAction* command = action("Main_Menu_Calculation_Claim");
    ASSERT_EQ(command->shortcuts().size(), 2);
    QSignalSpy triggered(command, &QAction::triggered);
    for (const QKeySequence& key : command->shortcuts()) {
        QShortcutEvent press(key, 0, true);
        QApplication::sendEvent(command, &press);
    }
    EXPECT_EQ(triggered.count(), 2);
    ASSERT_NE(calculation(), nullptr);
    EXPECT_TRUE(calculation()->isVisible());
}

} // namespace
