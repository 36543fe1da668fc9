// Keeps the claim and the duty of the active tab mirrored on the other tabs.

#include <array>

#include "ui/entry/money_text.h"
#include "ui/shell/main_window.h"

void TForm1::Sync_Tabs() {
    TEdit* claimSource = nullptr;
    TEdit* dutySource = nullptr;
    switch (PageControl1->currentIndex()) {
    case 0:
        claimSource = P1_Claim_Edit;
        dutySource = P1_StateDuty_Edit;
        break;
    case 1:
        dutySource = P2_StateDuty_i_Edit;
        break;
    case 2:
        claimSource = P3_Claim1_Edit;
        dutySource = P3_StateDuty1_Edit;
        break;
    case 3:
        claimSource = P4_Claim_Edit;
        dutySource = P4_StateDuty_Edit;
        break;
    default:
        break;
    }
    // Each write may set off handlers that change the source, so it is read again
    // before every write. Equal texts raise nothing, which is what ends the chain.
    if (claimSource != nullptr)
        for (TEdit* receiver : std::array{P1_Claim_Edit, P3_Claim1_Edit, P4_Claim_Edit})
            if (receiver != claimSource) receiver->setText(claimSource->text());
    if (dutySource != nullptr)
        for (TEdit* receiver :
             std::array{P1_StateDuty_Edit, P2_StateDuty_i_Edit, P3_StateDuty1_Edit, P4_StateDuty_Edit})
            if (receiver != dutySource) receiver->setText(dutySource->text());
}

void TForm1::P1_StateDuty_EditChange() {
    Sync_Tabs();
}

void TForm1::P1_Claim_EditExit(TEdit* Sender) {
    if (!IsEmptyOrZeroText(P1_StateDuty_Edit->text()))
        for (TEdit* receiver :
             std::array{P2_StateDuty_i_Edit, P3_StateDuty1_Edit, P3_StateDuty2_Edit, P4_StateDuty_Edit})
            receiver->setText(P1_StateDuty_Edit->text());
    if (!IsEmptyOrZeroText(P1_Claim_Edit->text()))
        for (TEdit* receiver : std::array{P3_Claim1_Edit, P3_Claim2_Edit, P4_Claim_Edit})
            receiver->setText(Sender->text());
}

void TForm1::PageControl1Change() {
    switch (PageControl1->currentIndex()) {
    case 0:
        Recalculation();
        Mass_Recalculation();
        break;
    case 1:
        Total_Recalculation();
        break;
    case 2:
        Additional_Recalculation();
        break;
    case 3:
        Distribution_Recalculation();
        break;
    default:
        break;
    }
}
