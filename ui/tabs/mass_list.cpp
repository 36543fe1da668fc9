// The mass list: a column of claim prices priced line by line with the Simple tab's options.

#include "ui/shell/main_window.h"

void TForm1::Mass_Recalculation() {
    const bool courtOrder = P1_CourtOrder_CheckBox->isChecked();
    const bool claimOption =
        courtOrder && CorrectCourtOptionFor500->isEnabled() && CorrectCourtOptionFor500->isChecked();
    massPricing_.Run(*P1_MassCalc_Memo, *P1_MassResult_Memo, CurParams, courtOrder, claimOption);
}

void TForm1::P1_MassCalc_MemoChange() {
    Recalculation();
    Mass_Recalculation();
}

void TForm1::P1_MassCalc_MemoExit() {
    Recalculation();
    Mass_Recalculation();
}
