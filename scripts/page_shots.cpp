// Development tool: renders every page of the main window to a PNG, so a layout
// change can be looked at without a screen.

#include <QAction>
#include <QDir>
#include <QScrollBar>
#include <QTabWidget>

#include "ui/entry/t_edit.h"
#include "ui/entry/t_memo.h"
#include "ui/shell/application.h"
#include "ui/shell/main_window.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    TForm1 window;
    window.show();
    // A claim and a short column in the mass list, so the pages show results, not blanks.
    tariff::SetDecimalSeparator(u',');
    window.findChild<TEdit*>(QStringLiteral("P1_Claim_Edit"))->setText(QStringLiteral("150000"));
    window.findChild<TMemo*>(QStringLiteral("P1_MassCalc_Memo"))
        ->setPlainText(QStringLiteral("50000\n150000\n750000,5\n1000000\n2500000\n12000000\n90000000"));
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    const auto shoot = [&](const QString& name) {
        TApplication::processEvents();
        const QString path = QDir(dir).filePath(name);
        window.grab().save(path);
        qInfo("%s", qPrintable(path));
    };
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        shoot(QStringLiteral("page%1.png").arg(i + 1));
    }
    // A long column scrolled halfway, with some lines that hold no claim: each duty must
    // stand beside its own claim.
    pages->setCurrentIndex(0);
    QStringList claims;
    for (int i = 0; i < 40; ++i) claims << (i % 7 == 3 ? QString() : QString::number(37500 * (i + 1)));
    auto* input = window.findChild<TMemo*>(QStringLiteral("P1_MassCalc_Memo"));
    input->setPlainText(claims.join(u'\n'));
    input->verticalScrollBar()->setValue(input->verticalScrollBar()->maximum() / 2);
    shoot(QStringLiteral("page1-long-list.png"));
    // The calculation for a statement of claim, with its row of buttons.
    window.findChild<QAction*>(QStringLiteral("Main_Menu_Calculation_Claim"))->trigger();
    TApplication::processEvents();
    if (auto* filing = window.findChild<QWidget*>(QStringLiteral("ClaimCalculationWindow"))) {
        const QString path = QDir(dir).filePath(QStringLiteral("filing.png"));
        filing->grab().save(path);
        qInfo("%s", qPrintable(path));
    }
    return 0;
}
