// The mass list: a column of claim prices priced line by line with the Simple tab's options.

#include <exception>

#include "ui/entry/money_text.h"
#include "ui/shell/main_window.h"

namespace {

// Above this claim (750000 rubles) the option prices a court-order line as an ordinary claim.
constexpr tariff::Money kCourtOrderLimit = 7500000000;

} // namespace

void TForm1::Mass_Recalculation() {
    const QStringList input = P1_MassCalc_Memo->Lines();
    QStringList results = P1_MassResult_Memo->Lines();
    const auto count = input.size();
    while (results.size() < count) results.append(QString());
    while (results.size() > count) results.removeLast();

    for (qsizetype i = 0; i < count; ++i) {
        try {
            CurParams.Claim = QStrToMoney(input[i]);
            if (P1_CourtOrder_CheckBox->isChecked() && CorrectCourtOptionFor500->isEnabled() &&
                CorrectCourtOptionFor500->isChecked() && CurParams.Claim > kCourtOrderLimit)
                CurParams.CourtOrder = 0;
            results[i] = MoneyToQStr(tariff::CalcStateDuty(CurParams));
            CurParams.CourtOrder = P1_CourtOrder_CheckBox->isChecked() ? 1 : 0;
        } catch (const std::exception&) {
            // This line keeps its old result; the others are still priced.
        }
    }
    P1_MassResult_Memo->SetLines(results);
}

void TForm1::P1_MassCalc_MemoChange() {
    Recalculation();
    Mass_Recalculation();
}

void TForm1::P1_MassCalc_MemoExit() {
    Recalculation();
    Mass_Recalculation();
}
