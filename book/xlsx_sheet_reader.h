#pragma once
// A worksheet read row by row through the XML scan, as fast as the part inflates. Each row comes with
// its cells and with the bytes it stood in, so that a writer can copy the row as it came; what
// stands before the first row and after the last is kept with where its elements are.

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "book/xlsx_limits.h"
#include "formats/xml_outline.h"
#include "priced/priced_table.h"

namespace formats {
class BoundedPart;
} // namespace formats

namespace book {

// What a sheet's cells are read against: the book's shared strings and which cell styles are
// dates.
struct SheetBook {
    const QString* strings = nullptr; // one after another
    const std::vector<quint32>* stringEnds = nullptr;
    const std::vector<bool>* dateStyles = nullptr;
    bool system1904 = false;
    XlsxLimits limits;
    qint64 fileSize = 0;
};

// A row's bytes: <row …>…</row>, and where its cells stand in them.
struct RowXml {
    struct CellSpan {
        int column = 0; // 1 for A
        qsizetype begin = 0, end = 0;
        int style = 0;
    };
    qint64 number = 0;
    // Views into the reader's own buffer, good until it reads the next row: what stood between
    // the previous row (or the sheet's head) and this one, and the row.
    QByteArrayView gap;
    QByteArrayView xml;
    qsizetype startTagEnd = 0;
    qsizetype endTagBegin = 0; // xml.size() for <row …/>
    std::vector<CellSpan> cells;
};

// What surrounds the rows: the head from the part's start to the first row, the tail from the
// last row's end to the part's end, each with the outline of its elements to the third level
// (offsets into its own bytes). The tail is known once the last row has been read.
struct SheetFrame {
    QByteArray head;
    formats::XmlOutline headOutline;
    QByteArray tail;
    formats::XmlOutline tailOutline;
    std::string prefix; // of the root element, for elements we add
};

class SheetReader {
public:
    SheetReader(formats::BoundedPart& part, const QString& partName, const SheetBook& book);
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    // The next row the sheet holds, with its number and bytes; false once the rest of the part
    // has been read and its checksum checked. Throws formats::FileError.
    bool Next(formats::Row& row, RowXml& xml);
    const SheetFrame& Frame() const;
    // How far into the part the rows read so far reach, in bytes.
    qint64 Position() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace book
