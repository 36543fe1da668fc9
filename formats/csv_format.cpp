/*
 * Checks a first character against the formula starters, the Unicode minus, tab, CR and LF among
 * them.
 */
#include "formats/csv_format.h"

namespace formats {

bool IsFormulaStart(QChar c) {
    const char16_t u = c.unicode();
    return u == u'=' || u == u'+' || u == u'-' || u == u'\u2212' || u == u'@' || u == u'\t' || u == u'\r' ||
           u == u'\n';
}

} // namespace formats
