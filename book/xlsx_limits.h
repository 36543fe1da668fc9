#pragma once
// How far a book, an outside file that may be hostile, may make the reader go.

#include <QtGlobal>

namespace book {

// Bounds on what a book may make us do.
struct XlsxLimits {
    // All parts together may unpack to this much plus `ratio` times the size of the file:
    // tables compress about tenfold, a zip bomb a thousandfold and more.
    qint64 unpackedFloor = qint64{64} << 20;
    qint64 unpackedRatio = 100;
    // The shared-string table is the one part held whole in memory.
    qint64 sharedStringsBytes = qint64{64} << 20;
    // Excel's own sheet: columns A to XFD, rows 1 to 1 048 576.
    int columns = 16384;
    qint64 rows = 1048576;
    // Text of one cell, and of all the cells of one row, in UTF-16 units.
    qsizetype cellChars = qsizetype{1} << 20;
    qsizetype rowChars = qsizetype{16} << 20;
};

} // namespace book
