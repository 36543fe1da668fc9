#pragma once
// F10 opens the window's menu, as it does in the desktops our users come from;
// Qt answers only to Alt of its own accord.

class QMainWindow;

// Safe to call more than once: a second F10 shortcut would make both ambiguous.
void EnableMenuKeyboardAccess(QMainWindow* window);
