/*
 * Reads the head of a table to show its user before pricing. PreviewTable wraps Preview so that
 * any failure becomes a formats::FileError. Preview looks for the header within the first
 * kHeaderSearchRows rows and takes up to `rows` filled rows after it. Where a header that IsHeader
 * accepts was found, it asks a CasePricer built with StartOptions where each parameter's column
 * stands. NeedsChoice then tells the caller whether the user should settle the columns.
 */
#include "cases/table_preview.h"

#include <memory>

#include "cases/run_failure.h"
#include "cases/start_options.h"
#include "formats/file_error.h"

namespace cases {

using formats::Cell;
using formats::FileError;
using formats::kHeaderSearchRows;
using formats::Row;
using formats::TableReader;
using priced::ColumnSource;

namespace {

qsizetype FilledCells(const Row& row) {
    qsizetype n = 0;
    for (const Cell& cell : row)
        if (HoldsAnything(Row{cell})) ++n;
    return n;
}

TablePreview Preview(const QString& path, const ReadOptions& read, int rows) {
    const std::unique_ptr<TableReader> reader = OpenTable(path, read);
    TablePreview preview;
    // -1 marks a parameter whose column is not in the header.
    preview.found.fill(-1);
    std::vector<Row> first;
    Row row;
    // The search stops at the first row IsHeader accepts or after kHeaderSearchRows rows; the rows
    // before it are kept in case none is accepted.
    while (static_cast<qsizetype>(first.size()) < kHeaderSearchRows && reader->ReadRow(row)) {
        if (IsHeader(row, read.columns)) {
            preview.claimFound = true;
            preview.header = row;
            break;
        }
        first.push_back(row);
    }
    // Without a recognised header, the row with the most filled cells stands in; ties go to the
    // earliest, since only a strictly larger count moves `at`.
    if (!preview.claimFound) {
        std::size_t at = first.size();
        qsizetype widest = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
            const qsizetype filled = FilledCells(first[i]);
            if (filled > widest) {
                widest = filled;
                at = i;
            }
        }
        // at still equals first.size() only when no row had a filled cell, an empty file included.
        if (at == first.size()) throw FileError(QStringLiteral("В файле нет ни одной строки с данными."));
        preview.header = first[at];
        for (std::size_t i = at + 1; i < first.size() && static_cast<int>(preview.rows.size()) < rows; ++i)
            if (HoldsAnything(first[i])) preview.rows.push_back(first[i]);
    }
    while (static_cast<int>(preview.rows.size()) < rows && reader->ReadRow(row))
        if (HoldsAnything(row)) preview.rows.push_back(row);
    if (!preview.claimFound) return preview;

    // The pricing's own reading of the header: the columns it takes and the titles it doubts.
    const CasePricer pricer(preview.header, StartOptions(), read.columns);
    const std::vector<ColumnSource> sources = pricer.Sources();
    for (std::size_t c = 0; c < kColumnCount && c < sources.size(); ++c) {
        preview.lookalikes[c] = sources[c].lookalikes;
        if (sources[c].title.isEmpty()) continue;
        for (std::size_t i = 0; i < preview.header.size(); ++i) {
            const Cell& cell = preview.header[i];
            // A column is matched by a text cell whose trimmed text equals the title the pricer
            // reports, and the first such cell wins.
            if (cell.type == Cell::Type::Text && cell.text.trimmed() == sources[c].title) {
                preview.found[c] = static_cast<int>(i);
                break;
            }
        }
    }
    return preview;
}

} // namespace

TablePreview PreviewTable(const QString& path, const ReadOptions& read, int rows) {
    try {
        return Preview(path, read, rows);
    } catch (...) {
        // Memory run out while a book's sheet is inflated ahead, say: told as the table's, in
        // Russian, as a failure of its pricing is.
        RethrowAsFileError(QStringLiteral("прочитать таблицу"), path);
    }
}

bool TablePreview::NeedsChoice() const {
    // A missing header, or any title that only looks like a parameter's, asks the user to choose.
    if (!claimFound) return true;
    for (const QStringList& titles : lookalikes)
        if (!titles.isEmpty()) return true;
    return false;
}

} // namespace cases
