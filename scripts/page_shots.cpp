// Development tool: renders every page of the main window to a PNG, so a layout
// change can be looked at without a screen.

#include <QDir>
#include <QTabWidget>

#include "ui/shell/application.h"
#include "ui/shell/main_window.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TApplication::setStyle(QStringLiteral("Fusion"));
    LoadWindowFonts();
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    TForm1 window;
    window.show();
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        TApplication::processEvents();
        const QString path = QDir(dir).filePath(QStringLiteral("page%1.png").arg(i + 1));
        window.grab().save(path);
        qInfo("%s", qPrintable(path));
    }
    return 0;
}
