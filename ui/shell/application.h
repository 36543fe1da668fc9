#pragma once

#include <QApplication>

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
