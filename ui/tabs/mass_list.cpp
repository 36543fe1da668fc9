// The mass list: a column of claim prices priced line by line with the Simple tab's options.

#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

#include "ui/shell/main_window.h"

namespace {

const QString kOrdersAboveLimit = QStringLiteral("Как приказ свыше 500 т.р.: %1 стр. — см. флажок");
const QString kOrdersAboveLimitWhy =
    QStringLiteral("Строк с ценой иска свыше 500 000 руб., рассчитанных как судебный приказ: %1. "
                   "Судебный приказ на такую сумму невозможен; чтобы считать их как иск, отметьте "
                   "«Если цена иска более 500 т.р., то всегда считать как иск».");

} // namespace

void TForm1::SetUpOrdersAboveLimitNote() {
    // On the group's title line, right of its caption, where it moves nothing of the list below.
    P1_OrdersAboveLimit_Label = new QLabel(GroupBox1);
    P1_OrdersAboveLimit_Label->setObjectName(QStringLiteral("P1_OrdersAboveLimit_Label"));
    P1_OrdersAboveLimit_Label->setAlignment(Qt::AlignCenter);
    // A tag over the frame's line, in the colours of a field, so that the line does not run
    // through its words whatever the page's background.
    P1_OrdersAboveLimit_Label->setStyleSheet(QStringLiteral(
        "QLabel { background: palette(base); color: palette(text); border: 1px solid palette(mid); "
        "border-radius: 2px; padding: 0px 3px; }"));
    P1_OrdersAboveLimit_Label->setFont(GroupBox1->font());
    P1_OrdersAboveLimit_Label->hide();
}

void TForm1::ShowOrdersAboveLimit(std::size_t lines) {
    QLabel* note = P1_OrdersAboveLimit_Label;
    if (lines == 0) {
        note->hide();
        return;
    }
    note->setText(kOrdersAboveLimit.arg(lines));
    const QString why = kOrdersAboveLimitWhy.arg(lines);
    note->setToolTip(why);
    note->setAccessibleDescription(why);
    QStyleOptionGroupBox box;
    box.initFrom(GroupBox1);
    box.text = GroupBox1->title();
    box.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title =
        GroupBox1->style()->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, GroupBox1);
    const int height = std::max(title.height(), note->sizeHint().height());
    const int width = note->sizeHint().width();
    note->setGeometry(GroupBox1->width() - 8 - width, std::max(0, title.center().y() - height / 2), width,
                      height);
    note->show();
}

void TForm1::Mass_Recalculation() {
    // The option's limit is the engine's kCourtOrderClaimLimit, the 500 000 rubles its caption
    // names: no court issues an order above it, so such a line costs what a claim does.
    const bool claimAboveLimitAsClaim = P1_CourtOrder_CheckBox->isChecked() &&
                                        CorrectCourtOptionFor500->isEnabled() &&
                                        CorrectCourtOptionFor500->isChecked();
    massPricing_.Run(*P1_MassCalc_Memo, *P1_MassResult_Memo, CurParams, claimAboveLimitAsClaim);
    ShowOrdersAboveLimit(massPricing_.OrdersAboveLimit());
}

void TForm1::P1_MassCalc_MemoChange() {
    Recalculation();
    Mass_Recalculation();
}

void TForm1::P1_MassCalc_MemoExit() {
    Recalculation();
    Mass_Recalculation();
}
