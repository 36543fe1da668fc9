#pragma once
// A table as its file holds it: rows of typed cells, read one row at a time, so that a file of a
// million rows never sits in memory. A CSV file and a book's sheet both give their rows so.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace formats {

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

// Rows in file order; the header is one of them (whoever reads the table decides which).
class TableReader {
public:
    virtual ~TableReader() = default;
    // The next row into `row` (cleared first); false at the end of the table. Throws FileError
    // where the file stops making sense: cut short, an unterminated quote, a bound passed.
    virtual bool ReadRow(Row& row) = 0;
    // How far the reading has come, 0 to 1000, for a progress bar.
    virtual int Permille() const = 0;
    // Whether the file's encoding could not hold the ruble sign, so that a spreadsheet saved it
    // as "?" (a Windows-1251 text table).
    virtual bool LostRubleSign() const { return false; }
};

} // namespace formats
