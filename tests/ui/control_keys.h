#pragma once
// Ctrl+V and Ctrl+C the way different keyboards deliver them, and a character
// that QTest::keyClicks cannot type (it knows only Latin-1).

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

enum class Layout {
    Latin,       // Qt's own key click: Key_V with Ctrl
    ControlChar, // Key_V with Ctrl carrying the control character, as Windows sends it
    Cyrillic,    // the Russian layout's М / С with Ctrl, as some platforms report it
};

inline const char* LayoutName(Layout layout) {
    switch (layout) {
    case Layout::Latin:
        return "Latin";
    case Layout::ControlChar:
        return "ControlChar";
    case Layout::Cyrillic:
        return "Cyrillic";
    }
    return "";
}

// Presses and releases Ctrl with the key that carries `letter` ('V' or 'C').
inline void pressCtrl(QWidget* widget, char letter, Layout layout) {
    const bool v = letter == 'V';
    switch (layout) {
    case Layout::Latin:
        QTest::keyClick(widget, v ? Qt::Key_V : Qt::Key_C, Qt::ControlModifier);
        break;
    case Layout::ControlChar: {
        const Qt::Key key = v ? Qt::Key_V : Qt::Key_C;
        const QString text(QChar(v ? 22 : 3));
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, text);
        QApplication::sendEvent(widget, &release);
        break;
    }
    case Layout::Cyrillic: {
        const auto key = static_cast<Qt::Key>(v ? 0x041C : 0x0421);
        const QString text = v ? QStringLiteral("м") : QStringLiteral("с");
        QTest::sendKeyEvent(QTest::Press, widget, key, text, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, text, Qt::ControlModifier);
        break;
    }
    }
}

// Types one character of any script, as its keyboard layout would.
inline void typeChar(QWidget* widget, QChar ch, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), modifiers);
}
