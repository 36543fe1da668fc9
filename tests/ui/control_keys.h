#pragma once
// Ctrl+V, Ctrl+C and Ctrl+A the way different keyboards deliver them, and a character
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

// Presses and releases Ctrl with the key that carries `letter` ('V', 'C' or 'A').
inline void pressCtrl(QWidget* widget, char letter, Layout layout) {
    Qt::Key latin = Qt::Key_A;
    char16_t cyrillic = u'ф';
    if (letter == 'V') {
        latin = Qt::Key_V;
        cyrillic = u'м';
    } else if (letter == 'C') {
        latin = Qt::Key_C;
        cyrillic = u'с';
    }
    switch (layout) {
    case Layout::Latin:
        QTest::keyClick(widget, latin, Qt::ControlModifier);
        break;
    case Layout::ControlChar: {
        const QString text(QChar(static_cast<char16_t>(latin - Qt::Key_A + 1)));
        QKeyEvent press(QEvent::KeyPress, latin, Qt::ControlModifier, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, latin, Qt::ControlModifier, text);
        QApplication::sendEvent(widget, &release);
        break;
    }
    case Layout::Cyrillic: {
        const auto key = static_cast<Qt::Key>(QChar(cyrillic).toUpper().unicode());
        const QString text(QChar{cyrillic});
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
