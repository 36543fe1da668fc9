#include "ui/shell/keyboard_access.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

void EnableMenuKeyboardAccess(QMainWindow* window) {
    const QString name = QStringLiteral("MenuKeyboardAccess");
    if (window->findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F10), window);
    shortcut->setObjectName(name);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        QMenuBar* bar = window->menuBar();
        // Opening the first menu leaves the user in the menus: the arrows walk
        // along the bar and Escape goes back to the field.
        for (QAction* menu : bar->actions())
            if (menu->isVisible() && menu->isEnabled() && menu->menu() != nullptr) {
                bar->setActiveAction(menu);
                return;
            }
    });
}
