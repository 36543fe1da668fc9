// Runs the window tests on a real QApplication; without a screen they use the
// offscreen platform.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QtGlobal>

#include "ui/shell/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The scale a suite runs at comes under a name of ours: Wine does not hand variables
    // named QT_* to a Windows program.
    if (!qEnvironmentVariableIsEmpty("STAVRON_TEST_SCALE"))
        qputenv("QT_SCALE_FACTOR", qgetenv("STAVRON_TEST_SCALE"));
#ifdef Q_OS_WIN
    // The offscreen platform reads its fonts from one folder, Qt's own unless told; the
    // system's, so that the window is drawn in the faces Windows gives it on screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR",
                QDir(qEnvironmentVariable("WINDIR")).filePath(QStringLiteral("Fonts")).toUtf8());
#endif
    ::testing::InitGoogleTest(&argc, argv);
    // A fractional scale (QT_SCALE_FACTOR 1.25, 1.5) stays fractional, as on a user's
    // screen, instead of being rounded to a whole one.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
