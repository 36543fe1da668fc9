#pragma once
// A table of cases written as an Excel workbook (.xlsx) one row at a time, in libxlsxwriter's
// constant-memory mode: each row leaves memory as the next one starts: the book a table without
// types (a CSV) is priced into. The input's cells keep their types, and a text that reads whole
// as a number (an amount as people write it, "1 500 000,50") or as a day is written as one; the
// duty and the sum to pay are numbers with a number format, so that a sum in the spreadsheet
// works; a second sheet "Итого" holds the counts and totals.

#include "priced/priced_table.h"

#include <memory>

namespace book {

class XlsxWriter final : public priced::TableWriter {
public:
    // The book is made at `path` when Finish runs; nothing is written there before. Messages name
    // `shownPath` where given (the file the user chose, `path` being a temporary one beside it).
    explicit XlsxWriter(const QString& path, const QString& shownPath = {});
    // Without Finish the book is dropped and nothing is written.
    ~XlsxWriter() override;

    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    void WriteHeader(const formats::Row& header) override;
    void WriteRow(const formats::Row& input, const priced::RowResult& result) override;
    void Finish(const priced::Summary& summary) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace book
