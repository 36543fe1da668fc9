#pragma once
// The one place that turns a file name into the reader or writer of its kind, so the console
// program and the window take the same files.

#include <QString>
#include <QStringList>

#include <memory>

#include "cases/table.h"

namespace cases {

struct ReadOptions {
    QString sheet; // a workbook's sheet by name; empty for the first. Other files have none.
};

// The endings of the files a table of cases may come in, without the dot, in lower case.
QStringList TableSuffixes();

// A file dialog's filter for them.
QString TableFileFilter();

// Opens the table. Throws CaseFileError where the file is of no kind we read, or cannot be read.
std::unique_ptr<TableReader> OpenTable(const QString& path, const ReadOptions& options);

// A writer of the kind `finalPath` names (by its ending) into the file `path` (the temporary file
// the table is written into first). A CSV written from a CSV takes the input's encoding, delimiter
// and line end.
std::unique_ptr<TableWriter> CreateTable(const QString& path, const QString& finalPath, const TableReader& input);

// The sheets of a workbook, in their order; none for a file without sheets (CSV). Throws
// CaseFileError where the book cannot be read.
QStringList TableSheets(const QString& path);

// "ВХОД (госпошлина).csv" beside the input, of the input's kind.
QString DefaultOutputPath(const QString& input);

} // namespace cases
