#pragma once
// Texts in a failed expectation of the .xlsx tests as texts, not as UTF-16 units.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
