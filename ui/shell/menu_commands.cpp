// The commands of the "Файл" and "Расчет" menus.

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

#include "ui/entry/money_text.h"
#include "ui/shell/main_window.h"

void TForm1::Main_Menu_File_ExitClick() {
    QApplication::quit();
}

TEdit* TForm1::ActiveDutyField() const {
    switch (PageControl1->currentIndex()) {
    case 1:
        return P2_StateDuty_i_Edit;
    case 2:
        return P3_StateDuty1_Edit;
    case 3:
        return P4_StateDuty_Edit;
    default:
        return P1_StateDuty_Edit;
    }
}

void TForm1::Main_Menu_Calculation_InforClick() {
    Recalculation();
    Mass_Recalculation();
    Sync_Tabs();
    // The amount shown is the Simple tab's claim, the one the duty belongs to, not
    // whatever line of the mass list was priced last.
    tariff::TDutyParams shown = CurParams;
    shown.Claim = QStrToMoney(P1_Claim_Edit->text());
    const QString duty = ActiveDutyField()->text();
    const std::u16string text = tariff::CalcInfoText(shown, U16View(duty));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Расчет госпошлины"), QString::fromStdU16String(text),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("CalcInfoBox"));
    // The duty line quotes a field that Ctrl+V can fill with anything; it is shown
    // as written, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TForm1::Main_Menu_Calculation_ClearClick() {
    P1_MassCalc_Memo->ClearSilently();
    P1_MassResult_Memo->ClearSilently();
    P1_Claim_Edit->setText(QString());
    P1_StateDuty_Edit->setText(QString());
    for (TEdit* field : {P2_StateDuty_i_Edit, P2_StateDuty_n_Edit, P2_Add1_Edit, P2_Add2_Edit, P2_Add3_Edit,
                         P2_Add4_Edit, P2_Total_Edit})
        field->setText(QStringLiteral("0"));
    for (TEdit* field : {P3_Claim1_Edit, P3_Claim2_Edit, P3_StateDuty1_Edit, P3_StateDuty2_Edit,
                         P3_Additional_Edit, P4_Claim_Edit, P4_StateDuty_Edit, P4_Satisfied_Edit,
                         P4_Denied_Edit, P4_ToPlaintiff_Edit, P4_ToDefendant_Edit})
        field->ClearRaisingChange();
}

void TForm1::Main_Menu_Calculation_CopyClick() {
    // The item promises the duty, so the duty is what goes on the clipboard.
    P1_StateDuty_Edit->SelectAllKept();
    const QString selection = P1_StateDuty_Edit->keptSelectedText();
    if (!selection.isEmpty()) QApplication::clipboard()->setText(selection);
}

// The items name the claim and the duty, so they copy them whole, as Ctrl+C in the
// field does: a part that happened to be selected is no claim and no duty, and an
// empty field gives an empty text rather than leave an older amount to be pasted.
void TForm1::N7Click() {
    QApplication::clipboard()->setText(P1_Claim_Edit->text());
}

void TForm1::N8Click() {
    QApplication::clipboard()->setText(P1_StateDuty_Edit->text());
}

void TForm1::N9Click() {
    QApplication::clipboard()->setText(QStringLiteral("Цена иска: ") + P1_Claim_Edit->text() +
                                       QStringLiteral("\r\nРазмер госпошлины: ") + P1_StateDuty_Edit->text());
}
