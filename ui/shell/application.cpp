#include "ui/shell/application.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <exception>
#include <utility>

namespace {

FailureObserver g_failureObserver;

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Stavron"));
    setApplicationDisplayName(QStringLiteral("Ставрон"));
    setOrganizationName(QStringLiteral("Veltrana"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app_icon.svg")));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        ShowFailure(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        ShowFailure(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

void ShowFailure(const QString& text) {
    if (g_failureObserver) {
        g_failureObserver(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("FailureBox"));
    box.exec();
}

void SetFailureObserver(FailureObserver observer) {
    g_failureObserver = std::move(observer);
}

void LoadWindowFonts() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return;
    for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"})
        if (QFile::exists(QString::fromLatin1(path))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
            break;
        }
}
