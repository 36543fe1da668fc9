#pragma once
// A table priced from standard input, into standard output, or both.

#include <QString>

#include <optional>

#include "cases/case_run.h"
#include "cases/table_files.h"
#include "formats/file_error.h"
#include "priced/priced_table.h"
#include "tariff/duty_params.h"

namespace batch {

// Prices `input` into `output`, either of them the standard stream ("-"). The table written to
// standard output is a book where `book` says so, and otherwise of the input's kind; it is priced
// whole into a temporary file first, so that a run that fails writes nothing there. Throws
// formats::FileError.
priced::Summary PriceWithStreams(const QString& input, const QString& output, std::optional<bool> book,
                                 const tariff::TDutyParams& options, const cases::ReadOptions& read,
                                 const cases::RunControl& control);

} // namespace batch
