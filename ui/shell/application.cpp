#include "ui/shell/application.h"

#include "ui/shell/artwork.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QMessageBox>
#include <QTranslator>
#include <algorithm>
#include <cmath>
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
    const QStringList standIns = WindowFontSubstitutes(QFontDatabase::families());
    QFont::insertSubstitutions(tahoma, standIns);
    if (standIns.isEmpty()) return;
    // A stand-in is wider than Tahoma and would cut the captions of the fixed layout:
    // it is narrowed to Tahoma's widths.
    QFont font = QApplication::font();
    font.setStretch(StandInStretch(standIns.first()));
    QApplication::setFont(font);
}

} // namespace

int StandInStretch(const QString& family) {
    // The width of this text in Tahoma (and in Wine's copy, which has its metrics), per pixel of
    // the font's size.
    constexpr qreal kTahomaWidth = 29.73;
    static const QString kText = QStringLiteral("Защита прав потребителей Суд общей юрисдикции Госпошлина");
    QFont font(family);
    font.setPixelSize(100);
    const qreal width = QFontMetricsF(font).horizontalAdvance(kText) / 100;
    if (width <= kTahomaWidth * 1.01) return 100;
    // Two points more, as the small sizes of a window round each glyph's width up.
    return std::max(50, static_cast<int>(std::floor(100 * kTahomaWidth / width)) - 2);
}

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
