#pragma once
// Hands the window's own text controls to assistive technology through the text
// interface of ui/access/text_accessible.h instead of Qt's.

namespace a11y {

// Safe to call more than once; every control made after the first call is served.
void InstallTextAccessibility();

} // namespace a11y
