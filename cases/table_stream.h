#pragma once
// A table handed over as a stream of bytes rather than a file (standard input): its kind is told
// from its first bytes, since a stream has no name. A CSV is read as it comes, one row at a time;
// a book is a zip, read from its end, so it is taken whole into memory first.

#include <QBuffer>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <memory>

#include "cases/table_files.h"
#include "priced/priced_table.h"

namespace cases {

// The most a book on a stream may take in memory. A sheet filled to a spreadsheet's last row with
// cases packs into some 60 MiB (100 000 cases make 6 MiB); four times that is no table of cases.
inline constexpr qint64 kMaxStreamedBookBytes = qint64{256} << 20;

// Whether bytes begin as a zip archive does (PK\3\4), as every .xlsx does and no text table can.
bool LooksLikeBook(QByteArrayView head);

struct StreamedTable {
    std::unique_ptr<QBuffer> book; // the whole book, where the stream held one
    std::unique_ptr<formats::TableReader> reader;
    bool IsBook() const { return book != nullptr; }
};

// Reads the table `stream` holds; `name` stands for it in the messages. Throws formats::FileError where
// it cannot be read, where a book is larger than kMaxStreamedBookBytes, or where a sheet is asked
// of a CSV.
StreamedTable OpenStreamedTable(std::unique_ptr<QIODevice> stream, const QString& name,
                                const ReadOptions& options);

} // namespace cases
