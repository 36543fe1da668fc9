#pragma once

#include <QApplication>
#include <functional>

// The application object: a failure that escapes an event handler is shown in a
// standard error box and the program carries on.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The window font (Tahoma) from the system, or from Wine's metric-compatible copy
// when the system has none; the fixed layout was drawn for it.
void LoadWindowFonts();

// Reports a failure that no handler caught.
void ShowFailure(const QString& text);

// While set, ShowFailure hands the failure's text to this observer instead of
// showing the box: a test that drives the window must see every failure and
// must not sit waiting on a modal box. An empty function restores the box.
using FailureObserver = std::function<void(const QString& text)>;
void SetFailureObserver(FailureObserver observer);
