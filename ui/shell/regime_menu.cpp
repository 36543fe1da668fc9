// The choice between the two tariff regimes.

#include "ui/shell/main_window.h"

#include <cstddef>
#include <string_view>

#include "tariff/option_names.h"

namespace {

QString RegimeText(tariff::Regime regime) {
    const std::u16string_view name = tariff::RegimeName(regime);
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

const std::array<QString, std::size(tariff::kAllRegimes)> TForm1::CalcTypeNames = [] {
    std::array<QString, std::size(tariff::kAllRegimes)> names;
    for (const tariff::Regime regime : tariff::kAllRegimes)
        names[static_cast<std::size_t>(regime)] = RegimeText(regime);
    return names;
}();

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
                             CalcTypeNames[static_cast<std::size_t>(CurParams.CalcType)]);
    // The previous regime has no complaint to the Supreme Court.
    P1_KN_Radio->setEnabled(CurParams.CalcType == tariff::Regime::Current);
    if (!P1_KN_Radio->isEnabled() && P1_KN_Radio->isChecked()) P1_NI_Radio->setChecked(true);
    Recalculation();
    Mass_Recalculation();
}
