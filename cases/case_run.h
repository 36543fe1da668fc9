#pragma once
// A whole table priced: read a row, price it, write it, and the next, so that memory stays the
// same whatever the number of rows. The output is written into a temporary file beside its
// target and takes the target's name only once complete: a run that fails or is cancelled leaves
// no half file, and the input is never written to.

#include <QString>

#include <atomic>
#include <functional>

#include "cases/case_pricer.h"
#include "cases/table_files.h"
#include "formats/file_error.h"
#include "priced/priced_table.h"
#include "tariff/duty_params.h"

namespace cases {

// A run stopped by its user.
class CancelledError : public formats::FileError {
public:
    CancelledError();
};

struct RunControl {
    // Called now and then with how far the reading has come, 0 to 1000.
    std::function<void(int permille)> progress;
    // Set from any thread to stop the run; it stops at the next row.
    const std::atomic<bool>* cancel = nullptr;
};

// Prices every row of `reader` into `writer`. The header is the first of the first
// kHeaderSearchRows rows that holds a claim column; the rows above it pass through. Empty rows and
// rows of totals pass through too, neither priced nor counted. Throws formats::FileError
// (CancelledError where cancelled).
priced::Summary PriceTable(formats::TableReader& reader, priced::TableWriter& writer,
                           const tariff::TDutyParams& options, const RunControl& control = {},
                           const NamedColumns& named = {});

// Prices the file `input` into the file `output`. Throws formats::FileError with the reason, having
// written nothing, where the input cannot be read, the output cannot be written, the output would
// be the input itself, or a spreadsheet holds the output open.
priced::Summary PriceFile(const QString& input, const QString& output, const tariff::TDutyParams& options,
                          const ReadOptions& readOptions = {}, const RunControl& control = {});

// Prices the table `reader` reads into the file `output`, of the kind its name says, as PriceFile
// does; for a table that comes from no file of its own (standard input).
priced::Summary PriceInto(formats::TableReader& reader, const QString& output,
                          const tariff::TDutyParams& options, const NamedColumns& named = {},
                          const RunControl& control = {});

// Puts a finished table, written elsewhere first, under the name the user chose: copied into a
// temporary file beside the target and renamed over it, so the target is either what it was or
// the whole table. Refuses to put it over `input`. Throws formats::FileError.
void PlaceTable(const QString& from, const QString& to, const QString& input);

// Throws formats::FileError where `output` cannot take a table priced from `input`: it is the input,
// a folder, or a file a spreadsheet holds open. An empty `input` is a table from no file.
void CheckTarget(const QString& input, const QString& output);

} // namespace cases
