#include "ui/shell/application.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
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
    setDesktopFileName(QStringLiteral("ru.veltrana.Stavron"));
    // Everything the program says is Russian, so are the texts Qt supplies itself
    // (the fields' context menus, the buttons of message boxes), whatever the locale.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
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
