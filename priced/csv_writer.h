#pragma once
// A table written back as CSV in the format of its input: the input's cells byte for byte, then
// the four result columns. The summary is not written into the file: a row of totals inside the
// data would be summed with the duties by a spreadsheet's own total and read back as one more case
// by the next run; whoever runs the pricing shows it instead.

#include <QFile>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "formats/csv_format.h"
#include "priced/priced_table.h"

namespace priced {

class CsvWriter : public TableWriter {
public:
    // Creates (or empties) the file. Throws formats::FileError where it cannot. `shownPath` is the name
    // the messages give: the table's own, where `path` is the temporary file it is written into.
    CsvWriter(const QString& path, const formats::CsvFormat& format, const QString& shownPath = QString());

    void WriteHeader(const formats::Row& header) override;
    void WriteRow(const formats::Row& input, const RowResult& result) override;
    void Finish(const Summary& summary) override;

    // A text of ours as one field: quoted where it holds the delimiter, a quote or a line break,
    // and with an apostrophe where a spreadsheet would take it for a formula, so that it stays
    // text.
    static QByteArray Field(const QString& text, const formats::CsvFormat& format);

    // Whether a text would pass for a formula: it begins with = or @ (or a tab or line break),
    // or with a sign where the whole text is no number ("-Минусов", "+7 (900) 123-45-67"). A
    // number ("-5000") and a sign alone (a flag "+") are left as they are.
    static bool NeedsProtection(const QString& text);

private:
    void AppendCells(const formats::Row& row);
    void PutCell(const formats::Cell& cell);
    // The four result cells, delimited.
    void PutResults(const RowResult& result);
    // Bytes for the file, gathered in out_ and written in large pieces.
    void Put(QByteArrayView bytes);
    void Put(char byte);
    // An amount's ASCII text, quoted only where the comma is the delimiter.
    void PutAmount(QByteArrayView text);
    // A basis text as written.
    const QByteArray& BasisField(const QString& basis);
    void Flush();
    // Throws the reason the file failed, in Russian, with its name.
    [[noreturn]] void Fail(const QString& what) const;

    static constexpr std::size_t kRecentBases = 64;

    QString path_; // as the messages name it
    QFile file_;
    formats::CsvFormat format_;
    QByteArray out_; // room for what is not yet written: its first used_ bytes
    qsizetype used_ = 0;
    qsizetype width_ = 0;              // the header's number of cells: every row's results start after them
    qsizetype resultsAt_ = -1;         // where the header already holds our columns, or -1
    QHash<QString, QByteArray> bases_; // the basis texts as written
    std::vector<std::pair<QString, QByteArray>> recentBases_; // the same, found by the text's address
};

} // namespace priced
