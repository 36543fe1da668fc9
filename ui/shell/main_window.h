#pragma once
// The main window. Its controls come from the Designer form; its handlers are
// defined beside the subsystem they belong to (ui/tabs, ui/entry, ui/shell).

#include <QMainWindow>
#include <QString>
#include <array>
#include <cstddef>
#include <iterator>

#include "tariff/tariff.h"
#include "ui/tabs/mass_pricing.h"
#include "ui_main_window.h"

class QAction;
class QButtonGroup;
class QLabel;
class TClaimCalculationWindow;
class TEdit;
class TFilePricing;
class TMemo;
namespace a11y {
class ResultAnnouncer;
}

class TForm1 : public QMainWindow, private Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The options of every calculation: court, instance, payer, special cases and
    // regime. Each claim is priced on a copy (DutyText), so Claim stays as it starts.
    tariff::TDutyParams CurParams;

    // The status-bar names of the tariff regimes, indexed by CalcType; the engine's
    // table of option names holds them.
    static const std::array<QString, std::size(tariff::kAllRegimes)> CalcTypeNames;
    // What the distribution tab's claim says, beside its red, when more is granted than claimed.
    static const QString kOverClaimWords;

    // The duty of a claim text under the current options, as a duty field shows it.
    QString DutyText(const QString& claimText) const;
    // The duty of a zero claim under the current options: what a duty field shows for a
    // claim not yet given ("0" or empty where the rules say so), and before the first
    // calculation.
    QString ZeroClaimDutyText() const;

    // Calculation steps
    void Recalculation();
    void Mass_Recalculation();
    void Total_Recalculation();
    void Additional_Recalculation();
    void Distribution_Recalculation();
    void Sync_Tabs();

    // Simple tab. Each radio group feeds one handler with the checked button's id,
    // which is the option's value.
    void CourtChosen(tariff::Court court);
    void InstanceChosen(tariff::Instance instance);
    void PayerChosen(tariff::Payer payer);
    void P1_CourtOrder_CheckBoxClick();
    void P1_ConsumerProtection_CheckBoxClick();
    void P1_Claim_EditChange();
    void P1_Claim_EditClick();
    void P1_MassCalc_MemoChange();
    void P1_MassCalc_MemoExit();

    // Summary tab
    void P2_StateDuty_i_EditChange();
    void P2_Image1Click();

    // Additional payment and refund tab
    void P3_Claim1_EditChange();
    void P3_Claim2_EditChange();
    void P3_StateDuty1_EditChange();
    void P3_Claim1_EditExit();
    void P3_Image1Click();

    // Distribution tab
    void P4_Claim_EditChange();
    void P4_Satisfied_EditChange();
    void P4_StateDuty_EditChange();
    void P4_Image1Click();

    // Cross-tab copy
    void P1_StateDuty_EditChange();
    void P1_Claim_EditExit(TEdit* Sender);
    void PageControl1Change();

    // Amount fields: the key filter and clipboard keys of all twenty fields, the
    // click that empties a bare "0" (every field but the Simple tab's two), and the
    // exit that puts back a default in the Summary tab's fields.
    void FilterAmountKey(TEdit* Sender, char16_t& Key);
    void P1_MassCalc_MemoKeyPress(char16_t& Key);
    void P1_MassResult_MemoKeyPress(char16_t& Key);
    void EmptyZeroOnClick(TEdit* Sender);
    void P2_StateDuty_i_EditExit(TEdit* Sender);
    void RestoreZeroOnExit(TEdit* Sender);

    // Menu
    void mnuCalcType0Click(QAction* Sender);
    void Main_Menu_File_ExitClick();
    // Prices a table of cases chosen by the user, off the window's thread.
    void Main_Menu_File_BatchClick();
    void Main_Menu_Calculation_InforClick();
    void Main_Menu_Calculation_ClearClick();
    void Main_Menu_Calculation_CopyClick();
    void N7Click();
    void N8Click();
    void N9Click();
    // Opens the calculation for a statement of claim, or brings it forward when open.
    void Main_Menu_Calculation_ClaimClick();
    // Shows the calculation of the claim and options the window holds right now, while
    // the calculation is open.
    void RefreshClaimCalculation();
    void Main_Menu_Help_AboutClick();
    // Link1 to Link7, by their index from 0.
    void OpenLink(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void SetUpWindow();
    void SetUpScreenReader();
    void ShowOptionNames();
    void ConnectHandlers();
    void ConnectAmountFields();
    void ConnectMenus();
    void ConnectClaimCalculation();
    void ConnectFilePricing();
    static void ReadDecimalSeparator();
    TEdit* ActiveDutyField() const;
    // The Simple tab's duty field marked where its court order cannot be issued.
    void ShowCourtOrderLimit();
    // The mass list's word on the lines it priced as court orders above the limit.
    void SetUpOrdersAboveLimitNote();
    void ShowOrdersAboveLimit(std::size_t lines);

    QLabel* spCalcTypePanel = nullptr;
    QLabel* P1_OrdersAboveLimit_Label = nullptr;
    QButtonGroup* courtButtons_ = nullptr;
    QButtonGroup* instanceButtons_ = nullptr;
    QButtonGroup* payerButtons_ = nullptr;
    MassPricing massPricing_;
    TClaimCalculationWindow* claimCalculation_ = nullptr;
    TFilePricing* filePricing_ = nullptr;
    a11y::ResultAnnouncer* announcer_ = nullptr;
};
