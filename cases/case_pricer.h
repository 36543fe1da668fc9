#pragma once
// One row of a table of cases priced by the engine: its columns found by their titles, its cells
// read as people fill them in, and the duty, the sum to pay and their legal basis worked out, or
// the reason the row was not priced.

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "cases/columns.h"
#include "priced/priced_table.h"
#include "tariff/duty_params.h"

namespace cases {

// Whether a row holds anything at all; a row of empty or blank cells is passed through unpriced.
bool HoldsAnything(const formats::Row& row);

// A row of totals under the data: its first cell that holds anything is a text that begins with
// "Итого", "Итог" or "Всего". It is passed through, neither priced nor counted.
bool IsTotalsRow(const formats::Row& row);

// Whether a row can be the header: it holds a claim column (by its title, or the one the user
// named).
bool IsHeader(const formats::Row& row, const NamedColumns& named = {});

// The values of the texts a column has held so far: a column of courts or flags repeats a few
// texts, and each is read once.
template <typename T> class ValueMemo {
public:
    template <typename Read> std::optional<T> Get(const QString& text, Read read) {
        for (int i = 0; i < used_; ++i)
            if (texts_[static_cast<std::size_t>(i)] == text) return values_[static_cast<std::size_t>(i)];
        const std::optional<T> value = read(text);
        if (used_ < kSize) {
            texts_[static_cast<std::size_t>(used_)] = QString(text.constData(), text.size()); // its own copy
            values_[static_cast<std::size_t>(used_)] = value;
            ++used_;
        }
        return value;
    }

private:
    static constexpr int kSize = 16;
    std::array<QString, kSize> texts_;
    std::array<std::optional<T>, kSize> values_;
    int used_ = 0;
};

struct ValueMemos {
    ValueMemo<tariff::Court> courts;
    ValueMemo<tariff::Instance> instances;
    ValueMemo<tariff::Payer> payers;
    ValueMemo<bool> flags;
};

class CasePricer {
public:
    // `options` stand for the columns the table lacks and for its empty cells; its claim is not
    // used. `named` are the columns the user named for parameters. Throws formats::FileError where the
    // header has no claim column, names one parameter in two columns, or lacks a named column.
    CasePricer(const formats::Row& header, const tariff::TDutyParams& options,
               const NamedColumns& named = {});

    // The figures of one row, or the reason it was not priced, quoting the cell.
    priced::RowResult Price(const formats::Row& row) const;

    // In a Windows-1251 file the ruble sign, which the encoding lacks, was saved as "?": a lone
    // "?" beside an amount is then read as that sign.
    void SetQuestionMarkIsRubleSign(bool on) { rubleQuestion_ = on; }

    // Where each parameter was taken from, with the rows whose empty cell took the run's option
    // so far; for the run's column report.
    std::vector<priced::ColumnSource> Sources() const;

private:
    // The ways a row can be priced but for its claim, twice: for the rows marked as court orders
    // above the limit.
    static constexpr std::size_t kBasisSlots = tariff::kOptionCombinations * 2;

    // The legal basis of a row's duty. It depends on the options the row is priced with, never on
    // its claim (a bound of a scale is cited with the scale, the court-order floor with the
    // court-order rule), so each combination is worked out from the first row that has it. Throws
    // tariff::ArithError where that row's claim cannot be priced.
    // `overLimit` puts the reason a court order is priced as a claim in front.
    QString BasisOf(const tariff::TDutyParams& p, bool overLimit) const;

    std::array<int, kColumnCount> index_{}; // -1 where the table lacks the column
    std::array<bool, kColumnCount> named_{};
    std::array<QString, kColumnCount> titles_;
    // Titles of the header that look like a parameter's but were not recognised, per parameter.
    std::array<QStringList, kColumnCount> lookalikes_;
    tariff::TDutyParams options_;
    bool rubleQuestion_ = false;
    // Filled as rows come: a pricer serves one run, on one thread.
    mutable std::array<std::optional<QString>, kBasisSlots> bases_;
    mutable std::array<qint64, kColumnCount> emptyTaken_{};
    mutable ValueMemos memos_;
};

} // namespace cases
