#pragma once
// The book's table of shared strings, read through the XML scan: the one part held whole in memory,
// so it is bounded in bytes and in items.

#include <QString>

#include <vector>

#include "book/xlsx_limits.h"

namespace formats {
class BoundedPart;
} // namespace formats

namespace book {

// Appends every item's text to `strings` and its end there to `ends`. Throws formats::FileError.
void ReadSharedStrings(formats::BoundedPart& part, const QString& name, const XlsxLimits& limits,
                       qint64 fileSize, QString& strings, std::vector<quint32>& ends);

} // namespace book
