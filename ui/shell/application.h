#pragma once

#include <QApplication>
#include <functional>

// The application object, set up as the window expects it: the Fusion style, the
// window's font, Qt's own texts in Russian. The program, the tests, the benchmark
// and the page renderer all start from it, so they all see the same window. A
// failure that escapes an event handler is shown in a standard error box and the
// program carries on.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The faces that stand in for the window's font, Tahoma, where the system has none:
// the sans-serif faces among `available`, the closest to Tahoma's widths first, then
// the system's own sans-serif face. Never a serif face, which would cut the captions.
QStringList WindowFontSubstitutes(const QStringList& available);

// How far a stand-in face is narrowed (QFont::setStretch) to take Tahoma's widths: 100 for one
// no wider.
int StandInStretch(const QString& family);

// Reports a failure that no handler caught.
void ShowFailure(const QString& text);

// While set, ShowFailure hands the failure's text to this observer instead of
// showing the box: a test that drives the window must see every failure and
// must not sit waiting on a modal box. An empty function restores the box.
using FailureObserver = std::function<void(const QString& text)>;
void SetFailureObserver(FailureObserver observer);
