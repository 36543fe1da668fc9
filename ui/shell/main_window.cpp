// Building the window, wiring its events to the handlers, and the creation handler.

#include "ui/shell/main_window.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTabBar>
#include <string_view>
#include <utility>

#include "tariff/option_names.h"

#include "ui/shell/artwork.h"
#include "ui/shell/keyboard_access.h"
#include "ui/shell/screen_fit.h"
#include "ui/shell/text_colour.h"
#include "ui/shell/window_placement.h"

namespace {

// The client area of the window: the pages above a 20-pixel status bar.
constexpr int kClientWidth = 476;
constexpr int kPagesHeight = 487;
constexpr int kStatusHeight = 20;
constexpr int kStatusPanelWidth = 200;

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    Q_INIT_RESOURCE(resources);
    ReadDecimalSeparator();
    setupUi(this);
    SetUpWindow();
    ConnectHandlers();
    FormCreate();
    SetUpScreenReader();
}

TForm1::~TForm1() = default;

void TForm1::ReadDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    tariff::SetDecimalSeparator(point.size() == 1 ? point.at(0).unicode() : u'.');
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadDecimalSeparator();
    QMainWindow::changeEvent(event);
}

void TForm1::SetUpWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ArtworkIcon(QStringLiteral("app_icon")));
    // The form names the SVG artwork; the pictures are set again from what this
    // build draws them with.
    for (TClickLabel* picture : {P2_Image1, P3_Image1, P4_Image1})
        picture->setIcon(ArtworkIcon(QStringLiteral("paste")));
    Main_Menu_Calculation_Infor->setIcon(ArtworkIcon(QStringLiteral("info")));
    Main_Menu_Calculation_Clear->setIcon(ArtworkIcon(QStringLiteral("clear")));
    Main_Menu_Calculation_Copy->setIcon(ArtworkIcon(QStringLiteral("copy")));

    centralWidget()->setFixedSize(kClientWidth, kPagesHeight);
    PageControl1->setGeometry(0, 0, kClientWidth, kPagesHeight);
    // A click on a tab takes the focus, as the field being left must see its exit
    // before the new page is shown.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);

    spCalcType->setSizeGripEnabled(false);
    spCalcType->setFixedHeight(kStatusHeight);
    spCalcTypePanel = new QLabel(spCalcType);
    spCalcTypePanel->setObjectName(QStringLiteral("spCalcTypePanel"));
    // The panel is 200 pixels wide, and wider when the regime's name needs it: a
    // name cut short would leave the user guessing which scales are in force.
    spCalcTypePanel->setMinimumWidth(kStatusPanelWidth);
    spCalcType->addWidget(spCalcTypePanel);

    auto* regimes = findChild<QActionGroup*>();
    if (regimes == nullptr) regimes = new QActionGroup(this);
    regimes->setExclusive(true);
    regimes->addAction(mnuCalcType0);
    regimes->addAction(mnuCalcType1);
    mnuCalcType0->setCheckable(true);
    mnuCalcType1->setCheckable(true);

    QPalette resultPalette = P1_MassResult_Memo->palette();
    resultPalette.setColor(QPalette::Base, palette().color(QPalette::Window));
    P1_MassResult_Memo->setPalette(resultPalette);
    // A duty beside the wrong claim would pass for a right one: the results stand line
    // for line beside the claims and scroll with them.
    P1_MassResult_Memo->FollowLines(P1_MassCalc_Memo);
    SetTextColour(CorrectCourtOptionFor500, QColor(128, 128, 128));
    SetUpOrdersAboveLimitNote();

    // The fixed size of the pages with the menu above and the status bar below, unless the
    // screen is smaller than that.
    KeepWindowFittingItsScreen(this);
    EnableMenuKeyboardAccess(this);
    EnablePageSwitchKeys(PageControl1);
}

namespace {

// The radios of one option, each with the option's value as its id. The handler
// runs when a button becomes the checked one, by the user or from code; the
// button that lost the check has already said so.
template <typename Option>
QButtonGroup* OptionButtons(TForm1* window,
                            std::initializer_list<std::pair<QAbstractButton*, Option>> buttons,
                            void (TForm1::*chosen)(Option)) {
    auto* group = new QButtonGroup(window);
    for (const auto& [button, value] : buttons) group->addButton(button, static_cast<int>(value));
    QObject::connect(group, &QButtonGroup::idToggled, window, [window, chosen](int id, bool checked) {
        if (checked) (window->*chosen)(static_cast<Option>(id));
    });
    KeepTabStopOnCheckedButton(group);
    return group;
}

} // namespace

void TForm1::ConnectHandlers() {
    using tariff::Court;
    using tariff::Instance;
    using tariff::Payer;
    courtButtons_ = OptionButtons<Court>(
        this, {{P1_SOU_Radio, Court::General}, {P1_AS_Radio, Court::Arbitration}}, &TForm1::CourtChosen);
    instanceButtons_ = OptionButtons<Instance>(this,
                                               {{P1_FI_Radio, Instance::First},
                                                {P1_AK_Radio, Instance::Appeal},
                                                {P1_NI_Radio, Instance::Cassation},
                                                {P1_KN_Radio, Instance::SupremeCourt}},
                                               &TForm1::InstanceChosen);
    payerButtons_ = OptionButtons<Payer>(
        this, {{P1_UL_Radio, Payer::LegalEntity}, {P1_FL_Radio, Payer::Individual}}, &TForm1::PayerChosen);
    connect(P1_CourtOrder_CheckBox, &QCheckBox::toggled, this, &TForm1::P1_CourtOrder_CheckBoxClick);
    connect(CorrectCourtOptionFor500, &QCheckBox::toggled, this, &TForm1::P1_CourtOrder_CheckBoxClick);
    connect(P1_ConsumerProtection_CheckBox, &QCheckBox::toggled, this,
            &TForm1::P1_ConsumerProtection_CheckBoxClick);

    connect(P1_Claim_Edit, &TEdit::Change, this, &TForm1::P1_Claim_EditChange);
    connect(P1_Claim_Edit, &TEdit::Click, this, &TForm1::P1_Claim_EditClick);
    connect(P1_Claim_Edit, &TEdit::Exit, this, [this] { P1_Claim_EditExit(P1_Claim_Edit); });
    connect(P1_StateDuty_Edit, &TEdit::Change, this, &TForm1::P1_StateDuty_EditChange);

    connect(P1_MassCalc_Memo, &TMemo::Change, this, &TForm1::P1_MassCalc_MemoChange);
    connect(P1_MassCalc_Memo, &TMemo::Exit, this, &TForm1::P1_MassCalc_MemoExit);
    connect(P1_MassCalc_Memo, &TMemo::KeyPress, this, &TForm1::P1_MassCalc_MemoKeyPress);
    connect(P1_MassResult_Memo, &TLineView::KeyPress, this, &TForm1::P1_MassResult_MemoKeyPress);

    for (TEdit* input :
         {P2_StateDuty_i_Edit, P2_StateDuty_n_Edit, P2_Add1_Edit, P2_Add2_Edit, P2_Add3_Edit, P2_Add4_Edit})
        connect(input, &TEdit::Change, this, &TForm1::P2_StateDuty_i_EditChange);
    connect(P2_Image1, &TClickLabel::Click, this, &TForm1::P2_Image1Click);

    connect(P3_Claim1_Edit, &TEdit::Change, this, &TForm1::P3_Claim1_EditChange);
    connect(P3_Claim1_Edit, &TEdit::Exit, this, &TForm1::P3_Claim1_EditExit);
    connect(P3_Claim2_Edit, &TEdit::Change, this, &TForm1::P3_Claim2_EditChange);
    connect(P3_StateDuty1_Edit, &TEdit::Change, this, &TForm1::P3_StateDuty1_EditChange);
    connect(P3_StateDuty2_Edit, &TEdit::Change, this, &TForm1::P3_StateDuty1_EditChange);
    connect(P3_Image1, &TClickLabel::Click, this, &TForm1::P3_Image1Click);

    connect(P4_Claim_Edit, &TEdit::Change, this, &TForm1::P4_Claim_EditChange);
    connect(P4_StateDuty_Edit, &TEdit::Change, this, &TForm1::P4_StateDuty_EditChange);
    connect(P4_Satisfied_Edit, &TEdit::Change, this, &TForm1::P4_Satisfied_EditChange);
    connect(P4_Denied_Edit, &TEdit::Change, this, &TForm1::P4_StateDuty_EditChange);
    connect(P4_Image1, &TClickLabel::Click, this, &TForm1::P4_Image1Click);

    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

    ConnectAmountFields();
    ConnectMenus();
}

void TForm1::ConnectAmountFields() {
    const auto all = {P1_Claim_Edit,      P1_StateDuty_Edit,  P2_StateDuty_i_Edit, P2_StateDuty_n_Edit,
                      P2_Add1_Edit,       P2_Add2_Edit,       P2_Add3_Edit,        P2_Add4_Edit,
                      P2_Total_Edit,      P3_Claim1_Edit,     P3_StateDuty1_Edit,  P3_Claim2_Edit,
                      P3_StateDuty2_Edit, P3_Additional_Edit, P4_Claim_Edit,       P4_StateDuty_Edit,
                      P4_Satisfied_Edit,  P4_Denied_Edit,     P4_ToPlaintiff_Edit, P4_ToDefendant_Edit};
    for (TEdit* field : all) {
        connect(field, &TEdit::KeyPress, this, [this, field](char16_t& key) { FilterAmountKey(field, key); });
        // The Simple tab's own fields have their click handling of their own.
        if (field != P1_Claim_Edit && field != P1_StateDuty_Edit)
            connect(field, &TEdit::Click, this, [this, field] { EmptyZeroOnClick(field); });
    }
    connect(P2_StateDuty_i_Edit, &TEdit::Exit, this,
            [this] { P2_StateDuty_i_EditExit(P2_StateDuty_i_Edit); });
    for (TEdit* field :
         {P2_StateDuty_n_Edit, P2_Add1_Edit, P2_Add2_Edit, P2_Add3_Edit, P2_Add4_Edit, P2_Total_Edit})
        connect(field, &TEdit::Exit, this, [this, field] { RestoreZeroOnExit(field); });
}

void TForm1::ConnectMenus() {
    connect(Main_Menu_File_Exit, &QAction::triggered, this, &TForm1::Main_Menu_File_ExitClick);
    connect(Main_Menu_Calculation_Infor, &QAction::triggered, this,
            &TForm1::Main_Menu_Calculation_InforClick);
    connect(Main_Menu_Calculation_Clear, &QAction::triggered, this,
            &TForm1::Main_Menu_Calculation_ClearClick);
    connect(Main_Menu_Calculation_Copy, &QAction::triggered, this, &TForm1::Main_Menu_Calculation_CopyClick);
    connect(N7, &QAction::triggered, this, &TForm1::N7Click);
    connect(N8, &QAction::triggered, this, &TForm1::N8Click);
    connect(N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(mnuCalcType0, &QAction::triggered, this, [this] { mnuCalcType0Click(mnuCalcType0); });
    connect(mnuCalcType1, &QAction::triggered, this, [this] { mnuCalcType0Click(mnuCalcType1); });
    connect(Main_Menu_Help_About, &QAction::triggered, this, &TForm1::Main_Menu_Help_AboutClick);
    ShowOptionNames();
    // The form's duty texts stand for the duty of a zero claim; they are written here,
    // before any handler is connected, as the engine prices one under the options at start.
    for (TEdit* duty : {P2_StateDuty_i_Edit, P3_StateDuty1_Edit, P3_StateDuty2_Edit, P4_StateDuty_Edit})
        duty->setText(ZeroClaimDutyText());
    ConnectClaimCalculation();
    ConnectFilePricing();
    int index = 0;
    for (TClickLabel* link : {Link1, Link2, Link3, Link4, Link5, Link6, Link7})
        connect(link, &TClickLabel::Click, this, [this, i = index++] { OpenLink(i); });
}

void TForm1::ShowOptionNames() {
    const auto text = [](std::u16string_view name) {
        return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
    };
    P1_SOU_Radio->setText(text(tariff::NamesOf(tariff::Court::General).caption));
    P1_AS_Radio->setText(text(tariff::NamesOf(tariff::Court::Arbitration).caption));
    P1_FI_Radio->setText(text(tariff::NamesOf(tariff::Instance::First).caption));
    P1_AK_Radio->setText(text(tariff::NamesOf(tariff::Instance::Appeal).caption));
    P1_NI_Radio->setText(text(tariff::NamesOf(tariff::Instance::Cassation).caption));
    P1_KN_Radio->setText(text(tariff::NamesOf(tariff::Instance::SupremeCourt).caption));
    P1_UL_Radio->setText(text(tariff::NamesOf(tariff::Payer::LegalEntity).caption));
    P1_FL_Radio->setText(text(tariff::NamesOf(tariff::Payer::Individual).caption));
    P1_CourtOrder_CheckBox->setText(text(tariff::kCourtOrderCaption));
    P1_ConsumerProtection_CheckBox->setText(text(tariff::kConsumerProtectionCaption));
    // The form places each menu item's accelerator; the words are the table's.
    for (auto [item, regime] : {std::pair{mnuCalcType0, tariff::Regime::Current},
                                std::pair{mnuCalcType1, tariff::Regime::Previous}}) {
        const QString name = text(tariff::RegimeName(regime));
        const qsizetype mark = item->text().indexOf(u'&');
        item->setText(mark >= 0 && mark <= name.size() ? name.left(mark) + u'&' + name.mid(mark) : name);
    }
}

void TForm1::FormCreate() {
    CentreOnScreen(this);
    P1_MassCalc_Memo->ClearSilently();
    P1_MassResult_Memo->ClearSilently();
    mnuCalcType0Click(mnuCalcType0);
    P1_StateDuty_Edit->ClearRaisingChange();
    // The user starts where the work starts, with the caret in the claim.
    P1_Claim_Edit->setFocus(Qt::OtherFocusReason);
}
