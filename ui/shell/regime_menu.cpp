// The choice between the two tariff regimes.

#include "ui/shell/main_window.h"

#include <string_view>

#include "tariff/option_names.h"

namespace {

QString RegimeText(tariff::Regime regime) {
    const std::u16string_view name = tariff::RegimeName(regime);
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

const QString TForm1::CalcTypeNames[2] = {
    RegimeText(tariff::Regime::Current),
    RegimeText(tariff::Regime::Previous),
};

void TForm1::mnuCalcType0Click(QAction* Sender) {
    // The item to be checked goes first: the exclusive group would refuse to leave
    // both unchecked in between.
    if (Sender == mnuCalcType1) {
        mnuCalcType1->setChecked(true);
        mnuCalcType0->setChecked(false);
    } else {
        mnuCalcType0->setChecked(Sender == mnuCalcType0);
        mnuCalcType1->setChecked(false);
    }
    if (mnuCalcType0->isChecked()) CurParams.CalcType = tariff::Regime::Current;
    if (mnuCalcType1->isChecked()) CurParams.CalcType = tariff::Regime::Previous;
    spCalcTypePanel->setText(QStringLiteral("Алгоритм: ") +
                             CalcTypeNames[CurParams.CalcType == tariff::Regime::Previous ? 1 : 0]);
    // The previous regime has no complaint to the Supreme Court.
    P1_KN_Radio->setEnabled(CurParams.CalcType == tariff::Regime::Current);
    if (!P1_KN_Radio->isEnabled() && P1_KN_Radio->isChecked()) P1_NI_Radio->setChecked(true);
    Recalculation();
    Mass_Recalculation();
}
