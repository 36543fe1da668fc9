#pragma once
// A CSV file read one record at a time. The encoding is found from the file's first bytes, the
// delimiter and the line end from its first line; fields are quoted as RFC 4180 has it, with
// doubled quotes and line breaks inside quotes. Each cell keeps its bytes as they stood. An
// apostrophe that keeps a spreadsheet from taking a text for a formula ("'+", "'=СУММ(…)") is not
// part of the cell's text.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

#include "formats/cells.h"
#include "formats/csv_format.h"
#include "formats/csv_grammar.h"

namespace formats {

class CsvReader : public TableReader {
public:
    // Bounds past which the file is refused rather than read: what no table of cases holds, and
    // what would otherwise let one line take the machine's memory.
    static constexpr qsizetype kMaxCellBytes = 1 << 20;
    static constexpr qsizetype kMaxRecordBytes = 16 << 20;
    static constexpr qsizetype kMaxColumns = 16384; // a spreadsheet's own limit

    // Opens the file and finds its format. Throws FileError where it cannot be opened, is
    // empty, or is not text.
    explicit CsvReader(const QString& path);
    // The same over bytes in memory, `name` standing for the file in the messages.
    CsvReader(const QByteArray& bytes, const QString& name);
    // The same over a stream read once to its end (standard input), whose first bytes `head` were
    // read from it already. Its length is known only where it is a file (a redirection).
    CsvReader(std::unique_ptr<QIODevice> stream, const QByteArray& head, const QString& name);

    // The row's cells are filled in place, and a cell whose bytes are those it held keeps its
    // text: a row handed back is to be as the last call left it (or new, or cleared).
    bool ReadRow(Row& row) override;
    int Permille() const override;
    bool LostRubleSign() const override { return format_.encoding == TextEncoding::Windows1251; }

    const CsvFormat& Format() const { return format_; }
    // The line of the file the last row read began on, from 1.
    qint64 LineNumber() const { return line_; }

private:
    void Start();
    bool Fill(qsizetype atLeast);
    // The bytes of the buffer from `from` on, as far as they are read.
    QByteArrayView Unread(qsizetype from) const {
        return QByteArrayView(buffer_.constData() + from, buffer_.size() - from);
    }
    qsizetype FindRecord(qsizetype& breakLength);
    void FillFields(Row& row, std::size_t& used);
    void DetectDelimiterAndLineEnd();
    bool FillCell(Cell& cell, QByteArrayView raw);
    [[noreturn]] void Fail(const QString& message) const;
    [[noreturn]] void FailUnclosedQuote() const;

    QString path_;
    std::unique_ptr<QIODevice> device_;
    bool isFile_ = false;
    bool isStream_ = false;
    qint64 size_ = 0;
    qint64 read_ = 0; // bytes read from the file so far
    bool atEnd_ = false;
    QByteArray buffer_;
    qsizetype pos_ = 0; // start of the next record in buffer_
    qint64 consumed_ = 0;
    qint64 line_ = 0;
    qint64 nextLine_ = 1;
    CsvFormat format_;
    CsvScanner records_{QByteArrayView()}; // finds a record and its fields, with the file's delimiter
    std::vector<qsizetype> fieldEnds_;     // the record's, from its first byte; past kMaxColumns, none
    CsvScanner unquote_{QByteArrayView()}; // a field taken whole: no delimiter ends it
    QByteArray unquoted_;                  // a quoted field's text, its buffer kept from row to row
};

} // namespace formats
