// The additional payment and refund tab: what changes when the claim price changes.

#include <exception>

#include "ui/entry/money_text.h"
#include "ui/shell/main_window.h"
#include "ui/tabs/exact_difference.h"

namespace {

QString DifferenceText(tariff::Money a, tariff::Money b) {
    const std::optional<tariff::Money> d = ExactDifference(a, b);
    return d ? MoneyToQStr(*d) : QString();
}

} // namespace

void TForm1::P3_Claim1_EditChange() {
    try {
        CurParams.Claim = QStrToMoney(P3_Claim1_Edit->text());
        P3_StateDuty1_Edit->setText(MoneyToQStr(tariff::CalcStateDuty(CurParams)));
    } catch (const std::exception&) {
    }
    Additional_Recalculation();
    Sync_Tabs();
}

void TForm1::P3_Claim2_EditChange() {
    try {
        CurParams.Claim = QStrToMoney(P3_Claim2_Edit->text());
        P3_StateDuty2_Edit->setText(MoneyToQStr(tariff::CalcStateDuty(CurParams)));
    } catch (const std::exception&) {
    }
    Additional_Recalculation();
}

void TForm1::P3_StateDuty1_EditChange() {
    Additional_Recalculation();
    Sync_Tabs();
}

void TForm1::Additional_Recalculation() {
    if (P3_Claim1_Edit->text().isEmpty() || P3_Claim2_Edit->text().isEmpty() ||
        P3_StateDuty1_Edit->text().isEmpty() || P3_StateDuty2_Edit->text().isEmpty())
        return;
    const tariff::Money d1 = QStrToMoney(P3_StateDuty1_Edit->text());
    const tariff::Money d2 = QStrToMoney(P3_StateDuty2_Edit->text());
    if (d2 < d1) {
        P3_Additional_Label->setText(QStringLiteral("К возврату"));
        P3_Additional_Edit->setText(DifferenceText(d1, d2));
    } else if (d2 > d1) {
        P3_Additional_Label->setText(QStringLiteral("К доплате"));
        P3_Additional_Edit->setText(DifferenceText(d2, d1));
    } else {
        P3_Additional_Label->setText(QStringLiteral("К доплате / возврату"));
        P3_Additional_Edit->setText(MoneyToQStr(0));
    }
}

void TForm1::P3_Claim1_EditExit() {
    if (!P3_Claim1_Edit->text().isEmpty() && !P3_StateDuty1_Edit->text().isEmpty() &&
        !P3_Claim2_Edit->text().isEmpty() && !P3_StateDuty2_Edit->text().isEmpty()) {
        const tariff::Money d1 = QStrToMoney(P3_StateDuty1_Edit->text());
        const tariff::Money d2 = QStrToMoney(P3_StateDuty2_Edit->text());
        if (d1 < d2) {
            P3_Additional_Label->setText(QStringLiteral("К доплате"));
            P3_Additional_Edit->setText(DifferenceText(d2, d1));
        } else if (d1 > d2) {
            P3_Additional_Label->setText(QStringLiteral("К возврату"));
            P3_Additional_Edit->setText(DifferenceText(d1, d2));
        }
    }
    if (P3_Claim1_Edit->text().isEmpty()) P3_Claim1_Edit->setText(QStringLiteral("0"));
}

void TForm1::P3_Image1Click() {
    if (!IsEmptyOrZeroText(P1_Claim_Edit->text())) P3_Claim1_Edit->setText(P1_Claim_Edit->text());
    if (!IsEmptyOrZeroText(P1_StateDuty_Edit->text())) P3_StateDuty1_Edit->setText(P1_StateDuty_Edit->text());
}
