// The .xlsx reader on any book: it never crashes and never throws anything but its own refusal,
// and every row it gives keeps its promises: at most 16 384 cells, numbers in the stored
// decimal form, real dates, booleans as "1" or "0". The book is read from memory. A book it reads
// is then priced into a book, patched as a user's book is, through a file as the patcher writes
// one (a small share of the fuzzer's time, so every such book takes it): that too ends in the book
// or in a refusal, and the book it writes reads back with the same rows, its header holding our
// four columns.
//
// An input whose first byte is even is the book's file itself, so the zip layer and the check
// for compound files are fuzzed. Otherwise the rest is split at "\n--\n" into the sheet, the
// shared strings, the styles and the workbook's properties, packed into a sound zip: the
// mutations then reach the XML instead of stopping at a checksum. Where the first byte's second
// bit is set too, the parts are stored rather than deflated: setting up a deflate stream costs far
// more than reading a small book, and the inflating is fuzzed by the other inputs.

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "book/xlsx_book_patcher.h"
#include "book/xlsx_cell_values.h"
#include "book/xlsx_reader.h"
#include "cases/case_pricer.h"
#include "cases/case_run.h"
#include "formats/cells.h"
#include "formats/file_error.h"
#include "priced/priced_table.h"
#include "tests/cases/xlsx_books.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// The header is found as the pricing finds it: the first of the first rows with a claim column;
// a title above it may hold anything.
qint64 CountRows(book::XlsxReader& reader, formats::Row* header) {
    qint64 rows = 0;
    formats::Row row;
    bool found = false;
    while (reader.ReadRow(row)) {
        ++rows;
        if (header != nullptr && !found && rows <= formats::kHeaderSearchRows && cases::IsHeader(row)) {
            found = true;
            *header = row;
        }
    }
    return rows;
}

void PriceIntoBook(QBuffer& buffer, qint64 rows) {
    static const QString out = QDir::temp().filePath(
        QStringLiteral("xlsx_patch_fuzz_%1.xlsx").arg(QCoreApplication::applicationPid()));
    buffer.seek(0);
    try {
        book::XlsxReader reader(&buffer, {});
        {
            book::XlsxBookPatcher patcher(out, reader);
            cases::PriceTable(reader, patcher, tariff::TDutyParams{});
        }
        book::XlsxReader back(out, {});
        formats::Row header;
        if (CountRows(back, &header) != rows) Fail("the priced book has other rows");
        if (!priced::ResultColumnsAt(header)) Fail("the priced book's header lacks our columns");
    } catch (const formats::FileError& e) {
        if (e.Message().isEmpty()) Fail("a refusal without a reason");
    }
    QFile::remove(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QByteArray file = xlsx_books::FuzzInputBook(data[0], rest);
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    qint64 rows = 0;
    try {
        book::XlsxReader reader(&buffer, {});
        formats::Row row;
        int last = 0;
        qint64 count = 0;
        while (reader.ReadRow(row)) {
            ++count;
            if (row.size() > 16384) Fail("more than 16 384 cells in a row");
            for (const formats::Cell& cell : row) {
                switch (cell.type) {
                case formats::Cell::Type::Number:
                    if (!book::IsStoredNumber(cell.text)) Fail("a number not in stored decimal form");
                    break;
                case formats::Cell::Type::Date:
                    if (!cell.date.isValid()) Fail("a date that is not a day");
                    break;
                case formats::Cell::Type::Boolean:
                    if (cell.text != QLatin1String("1") && cell.text != QLatin1String("0"))
                        Fail("a boolean not 1 or 0");
                    break;
                case formats::Cell::Type::Empty:
                case formats::Cell::Type::Text:
                    break;
                }
            }
            if (reader.Permille() < last) Fail("progress went back");
            last = reader.Permille();
        }
        if (reader.Permille() != 1000) Fail("the end is not the whole");
        rows = count;
    } catch (const formats::FileError& e) {
        if (e.Message().isEmpty()) Fail("a refusal without a reason");
        return 0;
    }
    PriceIntoBook(buffer, rows);
    return 0;
}
