// The window for a user who works by keyboard or listens to a screen reader: names
// that tell the controls apart, the tree grouped as the screen is, every control that
// acts reachable by Tab, and the results announced as they change.

#include <QApplication>
#include <QStackedWidget>

#include "ui/access/event_gate.h"
#include "ui/access/page_tabs_accessible.h"
#include "ui/access/result_announcer.h"
#include "ui/shell/main_window.h"

namespace {

// Moves a control into the group it stands in on the screen, where the form has it
// on the page: a reader walking the tree then finds it with its group's title.
void PutInGroup(QWidget* control, QWidget* group) {
    const QPoint at = group->mapFrom(control->parentWidget(), control->pos());
    const bool shown = !control->isHidden();
    control->setParent(group);
    control->move(at);
    control->setVisible(shown);
}

} // namespace

const QString TForm1::kOverClaimWords = QStringLiteral("Удовлетворено больше, чем заявлено");

void TForm1::SetUpScreenReader() {
    a11y::InstallEventGate();
    a11y::InstallPageTabsAccessibility();

    // The pages' frame takes the focus for its tabs; a reader still names it. The
    // pane the pages lie in is named by the page shown, which a reader says on the way
    // into a field.
    PageControl1->setAccessibleName(QStringLiteral("Вкладки расчета"));
    if (auto* pane = PageControl1->findChild<QStackedWidget*>()) {
        const auto namePane = [this, pane] {
            pane->setAccessibleName(PageControl1->tabText(PageControl1->currentIndex()).remove(u'&'));
        };
        namePane();
        connect(PageControl1, &QTabWidget::currentChanged, this, namePane);
    }

    // The screen tells the four additions apart by their places; a listener needs numbers.
    int number = 1;
    for (QWidget* add : {P2_Add1_Edit, P2_Add2_Edit, P2_Add3_Edit, P2_Add4_Edit})
        add->setAccessibleName(QStringLiteral("Дополнительно прибавить %1").arg(number++));

    // The refund page's two claims and two duties by the group each stands in.
    PutInGroup(P3_StateDuty1_Edit, P3_Claim1_Group);
    PutInGroup(P3_Claim2_Edit, P3_Claim2_Group);
    PutInGroup(P3_StateDuty2_Edit, P3_Claim2_Group);
    P3_Claim1_Edit->setAccessibleName(QStringLiteral("Цена иска (первоначально)"));
    P3_StateDuty1_Edit->setAccessibleName(QStringLiteral("Госпошлина (первоначально)"));
    P3_Claim2_Edit->setAccessibleName(QStringLiteral("Цена иска (измененная)"));
    P3_StateDuty2_Edit->setAccessibleName(QStringLiteral("Госпошлина (измененная)"));
    for (QWidget* field : {P3_Claim1_Edit, P3_StateDuty1_Edit, P3_Claim2_Edit, P3_StateDuty2_Edit})
        field->setAccessibleDescription(QString());

    // The paste pictures are buttons a keyboard reaches too, each right after the
    // field it fills.
    for (auto [picture, field] : {std::pair{P2_Image1, static_cast<QWidget*>(P2_StateDuty_i_Edit)},
                                  std::pair{P3_Image1, static_cast<QWidget*>(P3_Claim1_Edit)},
                                  std::pair{P4_Image1, static_cast<QWidget*>(P4_Claim_Edit)}}) {
        picture->setKeyboardActivatable(true);
        QWidget::setTabOrder(field, picture);
    }

    announcer_ = new a11y::ResultAnnouncer(this);
    announcer_->WatchFigure(P1_StateDuty_Edit, P1_StateDuty_Label);
    announcer_->WatchFigure(P2_Total_Edit, P2_Total_Label);
    announcer_->WatchFigure(P3_Additional_Edit, P3_Additional_Label);
    announcer_->WatchFigure(P4_ToPlaintiff_Edit, P4_ToPlaintiff_Label);
    announcer_->WatchFigure(P4_ToDefendant_Edit, P4_ToDefendant_Label);
    // Why the duty shown is no court order's (a claim above the order's limit) is said
    // after the duty.
    announcer_->WatchWords([this] { return P1_StateDuty_Edit->Notice(); }, P1_StateDuty_Edit);
    announcer_->WatchWords([this] { return P4_Claim_Edit->toolTip() == kOverClaimWords ? kOverClaimWords : QString(); },
                           P4_Claim_Edit);
    for (QLineEdit* typed : {P1_Claim_Edit, P2_StateDuty_i_Edit, P2_StateDuty_n_Edit, P2_Add1_Edit,
                             P2_Add2_Edit, P2_Add3_Edit, P2_Add4_Edit, P3_Claim1_Edit, P3_Claim2_Edit,
                             P4_Claim_Edit, P4_Satisfied_Edit})
        announcer_->WatchTyping(typed);
}
