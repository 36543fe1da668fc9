#pragma once

#include <Qt>

namespace entry {

// An exit is a focus move to another control of the same window; switching to
// another application or opening a menu is not.
inline bool IsExitWithinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

} // namespace entry
