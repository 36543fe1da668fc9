#pragma once
// The window on a screen smaller than it: at 200 % on a laptop the fixed window is taller than the
// screen, and its lower part (the mass lists, the status bar) would be out of reach. There the
// window takes the room the screen has and its content scrolls inside it, the menu above and the
// status bar below staying in view; every control keeps its place within the content. Where the
// window fits, nothing changes: the fixed size as designed, and no scroll area.

#include <QMargins>
#include <QRect>
#include <QSize>

class QMainWindow;

// The client size of a window whose natural client size is `natural`, on a screen whose free area
// is `available`, with the window manager's `frame` round it: `natural` where the frame fits,
// else as much as fits, widened (or heightened) by a scroll bar's `scrollBarExtent` where the
// content scrolls the other way and there is room for its bar.
QSize FittedClientSize(const QSize& natural, const QRect& available, const QMargins& frame,
                       int scrollBarExtent);

// Sizes `window` for `available` with `frame` round it: its natural size (the content's fixed size
// with the menu bar above and the status bar below) where that fits, else smaller, the content
// (the central widget) then in a scroll area, out of which it comes again once the window fits.
void FitWindowToArea(QMainWindow* window, const QRect& available, const QMargins& frame);

// Fits `window` to its screen's free area now, and again whenever it is shown, moves to another
// screen, the screen's free area changes, or the window manager's frame round it becomes known.
void KeepWindowFittingItsScreen(QMainWindow* window);
