#pragma once
// The book's table of shared strings, read through expat: the one part held whole in memory,
// so it is bounded in bytes and in items.

#include <QString>

#include <vector>

#include "cases/xlsx_reader.h"

namespace cases {

class BoundedPart;

// Appends every item's text to `strings` and its end there to `ends`. Throws CaseFileError.
void ReadSharedStrings(BoundedPart& part, const QString& name, const XlsxLimits& limits, qint64 fileSize,
                       QString& strings, std::vector<quint32>& ends);

} // namespace cases
