#pragma once
// One row of a table of cases priced by the engine: its columns found by their titles, its cells
// read as people fill them in, and the duty, the sum to pay and their legal basis worked out, or
// the reason the row was not priced.

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

#include "cases/table.h"
#include "tariff/duty_params.h"

namespace cases {

// The columns the pricing reads; every other column passes through.
enum class Column { Claim, Court, Instance, Payer, CourtOrder, Consumer, FilingDate };
inline constexpr std::size_t kColumnCount = 7;

// The column a header title names: case, blanks and ё against е do not count. Nothing for a
// title the pricing does not read.
std::optional<Column> ColumnOfTitle(QStringView title);

// Whether a row holds anything at all; a row of empty cells is passed through unpriced.
bool HoldsAnything(const Row& row);

class CasePricer {
public:
    // `options` stand for the columns the table lacks; its claim is not used. Throws CaseFileError
    // where the header has no claim column or names one column twice.
    CasePricer(const Row& header, const tariff::TDutyParams& options);

    // The figures of one row, or the reason it was not priced, quoting the cell.
    RowResult Price(const Row& row) const;

private:
    // Combinations of regime, court, instance, payer and the two flags: the ways a row can be
    // priced but for its claim.
    static constexpr std::size_t kBasisSlots = 2 * 2 * 4 * 2 * 4;

    // The legal basis of a row's duty. It depends on the options the row is priced with, never on
    // its claim (a bound of a scale is cited with the scale, the court-order floor with the
    // court-order rule), so each combination is worked out from the first row that has it. Throws
    // tariff::ArithError where that row's claim cannot be priced.
    QString BasisOf(const tariff::TDutyParams& p) const;

    std::array<int, kColumnCount> index_{}; // -1 where the table lacks the column
    tariff::TDutyParams options_;
    // Filled as rows come: a pricer serves one run, on one thread.
    mutable std::array<std::optional<QString>, kBasisSlots> bases_;
};

} // namespace cases
