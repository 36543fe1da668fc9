#include "ui/shell/application.h"

#include "ui/shell/artwork.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QTranslator>
#include <exception>
#include <utility>

namespace {

FailureObserver g_failureObserver;

// The window font (Tahoma) from the system; on Linux from Wine's metric-compatible
// copy when the system has none. The fixed layout was drawn for it. Where neither has
// it, a sans-serif face of the system stands in, never the serif face that Qt's
// matching could pick for an unknown name.
void LoadWindowFonts() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::hasFamily(tahoma)) return;
#ifndef Q_OS_WIN
    // A Linux path means nothing on Windows, and under Wine it names a file on
    // whichever drive the program was started from.
    for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"})
        if (QFile::exists(QString::fromLatin1(path)) &&
            QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0)
            return;
#endif
    QFont::insertSubstitutions(tahoma, WindowFontSubstitutes(QFontDatabase::families()));
}

} // namespace

QStringList WindowFontSubstitutes(const QStringList& available) {
    // Tahoma is narrow: the faces nearest its widths come first, the wide ones last.
    static const char* const kSansFaces[] = {"Microsoft Sans Serif", "Segoe UI", "Arial",
                                             "Liberation Sans",      "Arimo",    "Noto Sans",
                                             "DejaVu Sans",          "Verdana"};
    QStringList substitutes;
    for (const char* face : kSansFaces) {
        const QString name = QString::fromLatin1(face);
        if (available.contains(name, Qt::CaseInsensitive)) substitutes.append(name);
    }
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    const QString system = sans.defaultFamily();
    if (!system.isEmpty() && !substitutes.contains(system, Qt::CaseInsensitive)) substitutes.append(system);
    return substitutes;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Resources of a static library are registered only when asked for.
    Q_INIT_RESOURCE(translations);
#ifdef STAVRON_PNG_ARTWORK
    Q_INIT_RESOURCE(artwork_png);
#endif
    setApplicationName(QStringLiteral("Stavron"));
    setApplicationDisplayName(QStringLiteral("Ставрон"));
    setOrganizationName(QStringLiteral("Veltrana"));
    setWindowIcon(ArtworkIcon(QStringLiteral("app_icon")));
    setDesktopFileName(QStringLiteral("ru.veltrana.Stavron"));
    // The fixed layout was drawn for this style and font; the same on every system.
    setStyle(QStringLiteral("Fusion"));
    LoadWindowFonts();
#ifdef Q_OS_WIN
    // Windows' own text engine hints every glyph to whole pixels, which makes Tahoma
    // wider than its design: the court and payer captions then no longer fit their
    // boxes. Laid out with vertical hinting only (DirectWrite), the text takes its
    // design widths, as on Linux, and the fixed layout fits.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
#endif
    // Everything the program says is Russian, so are the texts Qt supplies itself
    // (the fields' context menus, the buttons of message boxes), whatever the locale.
    // They travel inside the program, so a copy without Qt's own files has them too.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral(":/i18n/qtbase_ru.qm")))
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
