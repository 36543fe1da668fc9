// The Summary tab: the duty and further amounts added into one payment.

#include <array>
#include <limits>

#include "ui/entry/money_text.h"
#include "ui/shell/main_window.h"
#include "ui/tabs/exact_difference.h"

void TForm1::Total_Recalculation() {
    const std::array<TEdit*, 6> inputs = {P2_StateDuty_i_Edit, P2_StateDuty_n_Edit, P2_Add1_Edit,
                                          P2_Add2_Edit,        P2_Add3_Edit,        P2_Add4_Edit};
    // Summed exactly in 128 bits: no partial sum can lose a count, whatever the order.
    WideMoney sum = 0;
    for (TEdit* input : inputs) sum += QStrToMoney(input->text());
    const bool fits =
        sum >= std::numeric_limits<tariff::Money>::min() && sum <= std::numeric_limits<tariff::Money>::max();
    // A total beyond what an amount can hold is shown as nothing rather than a wrong number.
    P2_Total_Edit->setText(fits ? MoneyToQStr(static_cast<tariff::Money>(sum)) : QString());
}

void TForm1::P2_StateDuty_i_EditChange() {
    Total_Recalculation();
    Sync_Tabs();
}

void TForm1::P2_Image1Click() {
    P2_StateDuty_i_Edit->setText(P1_StateDuty_Edit->text());
}
