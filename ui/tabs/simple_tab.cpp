// The Simple tab: one claim price, its duty, and the options that govern every tab.

#include "ui/entry/money_text.h"
#include "ui/shell/main_window.h"
#include "ui/shell/text_colour.h"

QString TForm1::DutyText(const QString& claimText) const {
    tariff::TDutyParams params = CurParams;
    params.Claim = QStrToMoney(claimText);
    return MoneyToQStr(tariff::CalcStateDuty(params));
}

QString TForm1::ZeroClaimDutyText() const {
    tariff::TDutyParams params = CurParams;
    params.Claim = 0;
    return MoneyToQStr(tariff::CalcStateDuty(params));
}

void TForm1::Recalculation() {
    // The payer radios start checked without a click, and keep their state while
    // disabled: the option follows the radio on every recalculation.
    CurParams.Payer = P1_UL_Radio->isChecked() ? tariff::Payer::LegalEntity : tariff::Payer::Individual;
    P1_StateDuty_Edit->setText(DutyText(P1_Claim_Edit->text()));
    // The refund tab's first duty follows the same options.
    P3_StateDuty1_Edit->setText(DutyText(P3_Claim1_Edit->text()));
    // A claim typed as the bare "0" shows the duty of a zero claim under the options in force.
    if (IsZeroText(P1_Claim_Edit->text())) P1_StateDuty_Edit->setText(ZeroClaimDutyText());
    // An option can take the order out of reach without changing the figure.
    ShowCourtOrderLimit();
    // Every option handler and the regime menu end up here.
    RefreshClaimCalculation();
}

void TForm1::ShowCourtOrderLimit() {
    // The field keeps the order's figure, which is what the user asked for; the mark says that no
    // court issues the order for this sum and what the claim costs instead. It belongs to the
    // figure of this claim only: a duty cleared or copied in from elsewhere has none.
    QString note;
    if (CurParams.CourtOrder != 0 && !P1_StateDuty_Edit->text().isEmpty()) {
        tariff::TDutyParams params = CurParams;
        params.Claim = QStrToMoney(P1_Claim_Edit->text());
        if (P1_StateDuty_Edit->text() == MoneyToQStr(tariff::CalcStateDuty(params)))
            note = QString::fromStdU16String(tariff::CourtOrderLimitNote(params));
    }
    P1_StateDuty_Edit->SetNotice(note);
}

void TForm1::CourtChosen(tariff::Court court) {
    CurParams.Court = court;
    if (court == tariff::Court::General) {
        P1_ConsumerProtection_CheckBox->setEnabled(true);
    } else {
        // Consumer protection does not exist before an arbitration court. Unticking
        // the box runs its own handler first, nested, with the court already set.
        P1_ConsumerProtection_CheckBox->setChecked(false);
        P1_ConsumerProtection_CheckBox->setEnabled(false);
    }
    Recalculation();
    Mass_Recalculation();
}

void TForm1::InstanceChosen(tariff::Instance instance) {
    CurParams.Instance = instance;
    // The payer matters only for the fixed fees of the higher instances.
    const bool payerMatters = instance != tariff::Instance::First;
    P1_FL_Radio->setEnabled(payerMatters);
    P1_UL_Radio->setEnabled(payerMatters);
    Recalculation();
    Mass_Recalculation();
}

void TForm1::PayerChosen(tariff::Payer payer) {
    CurParams.Payer = payer;
    Recalculation();
    Mass_Recalculation();
}

void TForm1::P1_CourtOrder_CheckBoxClick() {
    const bool courtOrder = P1_CourtOrder_CheckBox->isChecked();
    CurParams.CourtOrder = courtOrder ? 1 : 0;
    if (courtOrder) {
        CorrectCourtOptionFor500->setEnabled(true);
        SetTextColour(CorrectCourtOptionFor500, QColor(0, 0, 0));
    } else {
        CorrectCourtOptionFor500->setEnabled(false);
        // Unticking the option runs this handler once more, nested.
        CorrectCourtOptionFor500->setChecked(false);
        SetTextColour(CorrectCourtOptionFor500, QColor(128, 128, 128));
    }
    Recalculation();
    Mass_Recalculation();
}

void TForm1::P1_ConsumerProtection_CheckBoxClick() {
    CurParams.ConsumerProtection = P1_ConsumerProtection_CheckBox->isChecked() ? 1 : 0;
    Recalculation();
    Mass_Recalculation();
}

void TForm1::P1_Claim_EditChange() {
    // While the user is still starting a number ("" or "0") the last duty stays.
    if (!IsEmptyOrZeroText(P1_Claim_Edit->text())) {
        Recalculation();
        Mass_Recalculation();
    }
    Sync_Tabs();
}

void TForm1::P1_Claim_EditClick() {
    if (IsEmptyOrZeroText(P1_Claim_Edit->text())) {
        P1_Claim_Edit->setText(QString());
        P1_StateDuty_Edit->setText(QString());
    }
    Recalculation();
    Mass_Recalculation();
}
