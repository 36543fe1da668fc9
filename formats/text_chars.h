#pragma once
// Characters as a table's texts hold them.

#include <QChar>

namespace formats {

// ASCII and the Russian alphabet, of which nearly every cell is made, are told at once; any other
// character as Qt knows it.
inline bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u == u' ' || (u >= u'\t' && u <= u'\r');
    if (u >= u'А' && u <= u'я') return false;
    return c.isSpace();
}

} // namespace formats
