#pragma once
// The first rows of a table, read before it is priced, so that its user can see under which
// title each parameter stands where the titles do not say it plainly.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "cases/case_pricer.h"
#include "cases/table_files.h"
#include "priced/priced_table.h"
#include "tariff/duty_params.h"

namespace cases {

struct TablePreview {
    // The header: the row that holds a claim column; where no row does, the first of the first
    // rows that is as full as the fullest of them (a title above the table is not).
    formats::Row header;
    bool claimFound = false;
    // Rows under the header that hold anything, the first few.
    std::vector<formats::Row> rows;
    // Per parameter: the column its title was found in, or -1.
    std::array<int, kColumnCount> found{};
    // Per parameter: titles that seem to mean it but were not recognised (where the claim column
    // was found).
    std::array<QStringList, kColumnCount> lookalikes;

    // Whether the user is to say which column holds what before the table is priced: the claim
    // column is not found, or a title seems to mean a parameter and was not recognised.
    bool NeedsChoice() const;
};

// Reads the first rows of the table at `path` with the columns `read` names. Throws
// formats::FileError where the table cannot be read, holds nothing, or names one parameter in two
// columns, and for any other failure (memory run out) that of RethrowAsFileError.
TablePreview PreviewTable(const QString& path, const ReadOptions& read, int rows);

} // namespace cases
