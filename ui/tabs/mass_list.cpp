// The mass list: a column of claim prices priced line by line with the Simple tab's options.

#include "ui/shell/main_window.h"

void TForm1::Mass_Recalculation() {
    // The option's limit is the engine's kCourtOrderClaimLimit, the 500 000 rubles its caption
    // names: no court issues an order above it, so such a line costs what a claim does.
    const bool claimAboveLimitAsClaim = P1_CourtOrder_CheckBox->isChecked() &&
                                        CorrectCourtOptionFor500->isEnabled() &&
                                        CorrectCourtOptionFor500->isChecked();
    massPricing_.Run(*P1_MassCalc_Memo, *P1_MassResult_Memo, CurParams, claimAboveLimitAsClaim);
}

void TForm1::P1_MassCalc_MemoChange() {
    Recalculation();
    Mass_Recalculation();
}

void TForm1::P1_MassCalc_MemoExit() {
    Recalculation();
    Mass_Recalculation();
}
