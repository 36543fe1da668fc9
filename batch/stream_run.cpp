/*
 * Prices a table where either end is the standard stream. Input "-" is opened as a streamed table
 * over standard input, and a named input is opened by its path. A named output is written directly
 * by cases::PriceInto. Output "-" is priced whole into a temporary directory first and only then
 * copied onto standard output, so a pricing that throws sends nothing there.
 */
#include "batch/stream_run.h"

#include <QTemporaryDir>

#include <memory>

#include "batch/standard_streams.h"
#include "cases/case_run.h"
#include "cases/table_files.h"
#include "cases/table_stream.h"
#include "formats/cells.h"
#include "formats/file_error.h"
#include "priced/priced_table.h"

namespace batch {

priced::Summary PriceWithStreams(const QString& input, const QString& output, std::optional<bool> book,
                                 const tariff::TDutyParams& options, const cases::ReadOptions& read,
                                 const cases::RunControl& control) {
    cases::StreamedTable streamed;
    std::unique_ptr<formats::TableReader> named;
    if (input == kStandardStream) {
        streamed = cases::OpenStreamedTable(StandardInput(), QStringLiteral("стандартный ввод"), read);
    } else {
        named = cases::OpenTable(input, read);
    }
    formats::TableReader& reader = named ? *named : *streamed.reader;
    if (output != kStandardStream) return cases::PriceInto(reader, output, options, read.columns, control);

    // --format wins. Otherwise a named input's extension decides, and a streamed input's detected
    // kind decides: "- < cases.xlsx" gives a book.
    const bool toBook = book.value_or(named ? cases::IsBookFile(input) : streamed.IsBook());
    // The directory and the table inside it are removed when the function returns, whether
    // normally or by a throw.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        throw formats::FileError(
            QStringLiteral("Не удалось создать временную папку: %1.").arg(scratch.errorString()));
    const QString table =
        scratch.filePath(toBook ? QStringLiteral("table.xlsx") : QStringLiteral("table.csv"));
    const priced::Summary summary = cases::PriceInto(reader, table, options, read.columns, control);
    CopyToStandardOutput(table);
    return summary;
}

} // namespace batch
