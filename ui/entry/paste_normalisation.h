#pragma once

#include <QString>

namespace entry {

// Keeps only the numbers of a pasted text, one a line (CR LF between them, none
// after the last), each decimal point or comma written as `separator`. A text
// without a single digit comes back unchanged.
QString NormalisePastedText(const QString& text, QChar separator);

} // namespace entry
