#pragma once
// A table of cases priced: what each row comes to and what the whole run does, and the writer the
// priced rows go to. The CSV and the .xlsx forms of the result both meet the pricing through
// TableWriter.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

#include "formats/cells.h"
#include "tariff/money.h"

namespace priced {

// The titles of the four columns every written table gains, in their order.
QStringList ResultTitles();

// Where a header already holds our four columns, side by side and in their order (a table we
// wrote, priced again): the index of the first. They are then filled in place rather than added
// once more. Nothing where the header lacks them.
std::optional<std::size_t> ResultColumnsAt(const formats::Row& header);

// An amount to the kopeck with the decimal comma and no digit groups ("4000,00"), as the duty is
// written; and whole rubles ("4000"), as the sum to pay is. Both exact: no double on the way.
QString KopecksText(tariff::Money amount);
QString RublesText(tariff::Money amount);

// The same texts as ASCII bytes, for a file that takes them as they are; the view lies in
// `buffer`. Room for a sign, all the digits of Money and the kopecks.
using AmountBuffer = std::array<char, 32>;
QByteArrayView KopecksBytes(tariff::Money amount, AmountBuffer& buffer);
QByteArrayView RublesBytes(tariff::Money amount, AmountBuffer& buffer);

// The figures of one row; no duty and no sum where `error` says why the row was not priced, and
// none of the four for a row that holds no case (an empty row passed through).
struct RowResult {
    std::optional<tariff::Money> duty;  // exact, to the kopeck
    std::optional<tariff::Money> toPay; // whole rubles, п. 6 ст. 52 of the Tax Code
    QString basis;
    QString error;
    // Marked as a court order, but its claim is above the court order's limit: priced as a claim.
    bool courtOrderOverLimit = false;
};

// Where one parameter of the pricing was taken from: a column of the table, or the run's option
// (where the table has no such column, and for the empty cells of a column that has one).
struct ColumnSource {
    QString parameter;  // "Суд"
    QString title;      // the column's title as the header has it; empty where there is none
    bool named = false; // a column the user named, not one found by its title
    QString option; // the run's option in words ("общей юрисдикции"); empty where none stands in
    qint64 emptyTaken = 0;  // rows whose empty cell took the option
    bool byDefault = false; // the option is the program's default, not one its user gave
    QStringList lookalikes; // titles that seem to mean this parameter but were not recognised
};

// A row that was not priced, by its number in the table as a spreadsheet numbers it (from 1).
struct RowErrorNote {
    qint64 row = 0;
    QString reason;
};

struct Summary {
    qint64 rows = 0;   // rows that hold a case
    qint64 priced = 0; // rows that got a duty
    qint64 errors = 0; // rows that did not
    tariff::Money totalDuty = 0;
    tariff::Money totalToPay = 0;
    qint64 courtOrdersOverLimit = 0;            // priced as claims though marked as court orders
    std::vector<ColumnSource> columns = {};     // every parameter, in the pricing's order
    std::vector<RowErrorNote> firstErrors = {}; // the first rows that were not priced
};

// Writes a table into the file it was opened on (a temporary file: the caller renames it once
// Finish returns, and removes it where anything threw).
class TableWriter {
public:
    virtual ~TableWriter() = default;
    // The input's header row; the four result titles follow it, or, where the header holds them
    // already (ResultColumnsAt), they are filled in place. The rows above the header (a title, a
    // note, empty rows) come first, through WriteRow with an empty result; so do blank rows and
    // totals rows among the data.
    virtual void WriteHeader(const formats::Row& header) = 0;
    virtual void WriteRow(const formats::Row& input, const RowResult& result) = 0;
    // Writes what remains, the summary where the form has a place for it, and closes the file.
    // Throws formats::FileError where the file cannot be completed.
    virtual void Finish(const Summary& summary) = 0;
};

} // namespace priced
