#pragma once
// The one place that turns a file name into the reader or writer of its kind, so the console
// program and the window take the same files.

#include <QString>
#include <QStringList>

#include <memory>

#include "cases/case_pricer.h"
#include "priced/priced_table.h"

namespace cases {

struct ReadOptions {
    // A workbook's sheet by name, whatever its case; empty for the first. Other files have none.
    QString sheet;
    // Columns the user names for parameters where their titles are not recognised.
    NamedColumns columns = {};
};

// Whether the file is a workbook (.xlsx, whatever its case) rather than a text table: the two
// are read and written differently, so a name's ending alone decides which.
bool IsBookFile(const QString& path);

// The endings of the files a table of cases may come in, without the dot, in lower case.
QStringList TableSuffixes();

// A file dialog's filter for them, all in one entry (to open a file).
QString TableFileFilter();

// A save dialog's filters, one entry per kind, the kind of `first` (a file name or an ending)
// first: a dialog that adds its entry's ending to a name typed without one then adds one ending,
// the right one.
QStringList TableSaveFilters(const QString& first);

// The ending a save dialog's filter entry stands for ("csv"), or an empty text.
QString SuffixOfFilter(const QString& filter);

// The name a user typed in a save dialog, from the name the dialog hands back: a name typed with
// one kind's ending while the other kind's entry was chosen comes back from some dialogs with that
// entry's ending added ("итог.xlsx.csv"), and the name typed decides the kind ("итог.xlsx").
QString NameAsTyped(const QString& path);

// Opens the table. Throws formats::FileError where the file is of no kind we read, or cannot be read.
std::unique_ptr<formats::TableReader> OpenTable(const QString& path, const ReadOptions& options);

// A writer of the kind `finalPath` names (by its ending) into the file `path` (the temporary file
// the table is written into first). A CSV written from a CSV takes the input's encoding, delimiter
// and line end.
std::unique_ptr<priced::TableWriter> CreateTable(const QString& path, const QString& finalPath,
                                                 const formats::TableReader& input);

// The sheets of a workbook, in their order; none for a file without sheets (CSV). Throws
// formats::FileError where the book cannot be read.
QStringList TableSheets(const QString& path);

// "ВХОД (госпошлина).csv" beside the input, of the input's kind; where a file of that name
// exists, the next free one ("ВХОД (госпошлина 2).csv"), so that the default never writes over a
// file. A name longer than the system allows is shortened.
QString DefaultOutputPath(const QString& input);

} // namespace cases
