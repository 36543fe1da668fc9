#pragma once
// The window's page tabs as assistive technology sees them: a list of page tabs,
// each named by its caption, the shown one selected, a press showing its page.

namespace a11y {

// Safe to call more than once; every tab bar made after the first call is served.
void InstallPageTabsAccessibility();

} // namespace a11y
