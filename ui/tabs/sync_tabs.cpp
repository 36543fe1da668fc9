// Keeps the claim and the duty of the active tab mirrored on the other tabs.
//
// The cascade, in one place. Every write of a field's text from code raises that
// field's change handler at once, before the write returns (equal texts raise
// nothing), so handlers run inside one another:
//
//   field changed            its handler writes                        then
//   P1_Claim_Edit            P1_StateDuty_Edit, P3_StateDuty1_Edit       the mass list, Sync_Tabs
//                            (Recalculation)
//   P1_StateDuty_Edit        -                                          Sync_Tabs
//   P2_StateDuty_i/n, Add1-4 P2_Total_Edit (Total_Recalculation)        Sync_Tabs
//   P3_Claim1_Edit           P3_StateDuty1_Edit, P3_Additional_Edit     Sync_Tabs
//   P3_Claim2_Edit           P3_StateDuty2_Edit, P3_Additional_Edit     -
//   P3_StateDuty1/2_Edit     P3_Additional_Edit                         Sync_Tabs
//   P4_Claim_Edit            P4_StateDuty_Edit, the distribution        Sync_Tabs
//   P4_StateDuty/Denied_Edit the distribution (Distribution_Recalc.)    Sync_Tabs
//   P4_Satisfied_Edit        the claim's colour, the distribution       -
//
// Sync_Tabs copies the active page's claim into the other pages' claim fields and
// its duty into their duty fields; each of those writes runs that field's handler,
// which recomputes its own page and calls Sync_Tabs again. So one keystroke in the
// Simple tab's claim goes: claim handler -> Recalculation -> duty handler ->
// Sync_Tabs -> P3_Claim1_Edit's handler -> P3_StateDuty1_Edit's handler ->
// Sync_Tabs -> ... several levels deep. Every level ends when the texts it would
// write are already there. Besides the change handlers, the claim field's exit
// (P1_Claim_EditExit), the pictures' clicks and a page change (PageControl1Change)
// start such chains too.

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
    ShowCourtOrderLimit();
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
