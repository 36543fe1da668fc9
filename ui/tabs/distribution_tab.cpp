// The distribution tab: the duty divided between plaintiff and defendant in
// proportion to what the court granted and refused.

#include <optional>

#include "tariff/tariff.h"
#include "ui/entry/money_text.h"
#include "ui/shell/main_window.h"
#include "ui/shell/text_colour.h"
#include "ui/tabs/exact_difference.h"

namespace {

// The share of the duty that belongs to `part` of `claim`. The percentage is
// rounded to four places before it is applied, as court practice quotes it, so the
// two shares need not add up to the duty. Nothing when it cannot be computed (a
// zero claim, or pasted extremes beyond the range of an amount).
std::optional<tariff::Money> Share(tariff::Money duty, tariff::Money part, tariff::Money claim) {
    try {
        long double percent = tariff::Divide(part, claim);
        percent = percent * 100;
        percent = percent * 10000;
        const tariff::Money p = tariff::StoreMoney(percent); // ten-thousandths of a percent
        long double share = tariff::Divide(duty, 100);
        share = share * p;
        share = tariff::Divide(share, 10000);
        return tariff::StoreMoney(share);
    } catch (const tariff::ArithError&) {
        return std::nullopt;
    }
}

} // namespace

void TForm1::P4_Claim_EditChange() {
    P4_StateDuty_Edit->setText(DutyText(P4_Claim_Edit->text()));
    if (IsEmptyOrZeroText(P4_Claim_Edit->text())) P4_StateDuty_Edit->setText(ZeroClaimDutyText());
    Distribution_Recalculation();
    Sync_Tabs();
}

void TForm1::P4_Satisfied_EditChange() {
    if (!P4_Satisfied_Edit->text().isEmpty()) {
        // Granting more than was claimed is flagged on the claim itself.
        const tariff::Money c = QStrToMoney(P4_Claim_Edit->text());
        const tariff::Money s = QStrToMoney(P4_Satisfied_Edit->text());
        const bool over = c < s;
        SetBaseColour(P4_Claim_Edit, over ? QColor(255, 0, 0) : QColor(255, 255, 255));
        // The red says nothing to a user who does not see it; the words say it to all.
        P4_Claim_Edit->setToolTip(over ? kOverClaimWords : QString());
        P4_Claim_Edit->setAccessibleDescription(over ? kOverClaimWords : QString());
    }
    Distribution_Recalculation();
}

void TForm1::P4_StateDuty_EditChange() {
    Distribution_Recalculation();
    Sync_Tabs();
}

void TForm1::Distribution_Recalculation() {
    const QString zero = QStringLiteral("0");
    const tariff::Money c = QStrToMoney(P4_Claim_Edit->text());
    const tariff::Money s = QStrToMoney(P4_Satisfied_Edit->text());
    if (P4_Claim_Edit->text() != P4_Satisfied_Edit->text() && c > s) {
        const std::optional<tariff::Money> denied = ExactDifference(c, s);
        // Writing the denied amount recomputes this tab once more, nested.
        P4_Denied_Edit->setText(denied ? MoneyToQStr(*denied) : zero);
        const tariff::Money duty = QStrToMoney(P4_StateDuty_Edit->text());
        const std::optional<tariff::Money> plaintiff = Share(duty, s, c);
        const std::optional<tariff::Money> defendant =
            Share(QStrToMoney(P4_StateDuty_Edit->text()), QStrToMoney(P4_Denied_Edit->text()), c);
        if (plaintiff && defendant) {
            P4_ToPlaintiff_Edit->setText(MoneyToQStr(*plaintiff));
            P4_ToDefendant_Edit->setText(MoneyToQStr(*defendant));
        } else {
            P4_ToPlaintiff_Edit->setText(zero);
            P4_ToDefendant_Edit->setText(zero);
        }
        return;
    }
    // The same text, the same amount written differently, or more granted than
    // claimed: nothing is refused and nothing is divided.
    P4_Denied_Edit->setText(zero);
    P4_ToPlaintiff_Edit->setText(zero);
    P4_ToDefendant_Edit->setText(zero);
}

void TForm1::P4_Image1Click() {
    if (!IsEmptyOrZeroText(P1_Claim_Edit->text())) P4_Claim_Edit->setText(P1_Claim_Edit->text());
}
