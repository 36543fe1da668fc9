#pragma once
// A book priced into a book: the output is the input's own package with four more columns on
// the priced sheet and a summary sheet. Every part we do not change is copied as the input
// stores it, compressed bytes and all; the priced sheet is streamed, each row copied as it
// came with our cells added; the few parts that must name our additions (styles, workbook, its
// relationships, the content types, an Excel table over the data) are patched where they need
// it and otherwise left byte for byte.

#include <QString>

#include <memory>

#include "priced/priced_table.h"

namespace book {

class XlsxReader;

class XlsxBookPatcher final : public priced::TableWriter {
public:
    // Writes into `path` the book `input` reads, as it reads it: `input` must outlive the writer.
    // Messages name `shownPath` where given (the file the user chose, `path` being a temporary
    // one beside it).
    XlsxBookPatcher(const QString& path, const XlsxReader& input, const QString& shownPath = {});
    ~XlsxBookPatcher() override;

    XlsxBookPatcher(const XlsxBookPatcher&) = delete;
    XlsxBookPatcher& operator=(const XlsxBookPatcher&) = delete;

    void WriteHeader(const formats::Row& header) override;
    void WriteRow(const formats::Row& input, const priced::RowResult& result) override;
    void Finish(const priced::Summary& summary) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace book
