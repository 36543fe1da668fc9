#pragma once
// A table of cases as its file holds it: rows of typed cells, read and written one row at a
// time, so that a file of a million rows never sits in memory. The CSV and the .xlsx forms
// both meet the pricing through these two interfaces.

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tariff/money.h"

namespace cases {

// Why a file as a whole cannot be read or written, in Russian, for the user. Whoever catches it
// writes nothing and leaves the input as it was.
class CaseFileError : public std::runtime_error {
public:
    explicit CaseFileError(const QString& message);
    const QString& Message() const { return message_; }

private:
    QString message_;
};

struct Cell {
    enum class Type { Empty, Text, Number, Date, Boolean };
    Type type = Type::Empty;
    // Text: the text. Number: the decimal text the file stores, a point as decimal mark and
    // perhaps an exponent ("1500000.5", "1.5E-3"), never gone through a double. Boolean: "1" or
    // "0". Empty and Date: empty.
    QString text;
    QDate date; // Date only
    // CSV only: the field exactly as its bytes stood in the file, quotes included, so that the
    // table written back repeats it byte for byte. Empty for the cells of other files.
    QByteArray raw;
};
using Row = std::vector<Cell>;

// How far down the header is looked for: a title, a date or a note may stand above it.
inline constexpr qsizetype kHeaderSearchRows = 20;

// Rows in file order; the header is one of them (the pricing decides which).
class TableReader {
public:
    virtual ~TableReader() = default;
    // The next row into `row` (cleared first); false at the end of the table. Throws
    // CaseFileError where the file stops making sense: cut short, an unterminated quote, a bound
    // passed.
    virtual bool ReadRow(Row& row) = 0;
    // How far the reading has come, 0 to 1000, for a progress bar.
    virtual int Permille() const = 0;
    // Whether the file's encoding could not hold the ruble sign, so that a spreadsheet saved it
    // as "?" (a Windows-1251 text table).
    virtual bool LostRubleSign() const { return false; }
};

// The titles of the four columns every written table gains, in their order.
QStringList ResultTitles();

// Where a header already holds our four columns, side by side and in their order (a table we
// wrote, priced again): the index of the first. They are then filled in place rather than added
// once more. Nothing where the header lacks them.
std::optional<std::size_t> ResultColumnsAt(const Row& header);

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
    qint64 rows = 0;                 // rows that hold a case
    qint64 priced = 0;               // rows that got a duty
    qint64 errors = 0;               // rows that did not
    tariff::Money totalDuty = 0;
    tariff::Money totalToPay = 0;
    qint64 courtOrdersOverLimit = 0; // priced as claims though marked as court orders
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
    virtual void WriteHeader(const Row& header) = 0;
    virtual void WriteRow(const Row& input, const RowResult& result) = 0;
    // Writes what remains, the summary where the form has a place for it, and closes the file.
    // Throws CaseFileError where the file cannot be completed.
    virtual void Finish(const Summary& summary) = 0;
};

} // namespace cases
