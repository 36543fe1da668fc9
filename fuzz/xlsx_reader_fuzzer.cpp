// The .xlsx reader on any book: it never crashes and never throws anything but its own refusal,
// and every row it gives keeps its promises: at most 16 384 cells, numbers in the stored
// decimal form, real dates, booleans as "1" or "0".
//
// An input whose first byte is even is the book's file itself, so the zip layer and the check
// for compound files are fuzzed. Otherwise the rest is split at "\n--\n" into the sheet, the
// shared strings, the styles and the workbook's properties, packed into a sound zip: the
// mutations then reach the XML instead of stopping at a checksum.

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cases/xlsx_reader.h"
#include "tests/cases/xlsx_books.h"

namespace {

bool IsStoredNumber(const QString& t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) ++i;
        return i - start;
    };
    if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
    qsizetype mantissa = digits();
    if (i < n && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
        if (digits() == 0) return false;
    }
    return i == n;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

QByteArray Packed(const QByteArray& input) {
    const QList<QByteArray> pieces = input.split('\n');
    QByteArray parts[4];
    int at = 0;
    for (const QByteArray& piece : pieces) {
        if (piece == "--" && at < 3) {
            ++at;
            continue;
        }
        if (!parts[at].isEmpty()) parts[at] += '\n';
        parts[at] += piece;
    }
    std::vector<xlsx_books::Part> book =
        xlsx_books::Book({{"Лист1", parts[0]}}, parts[1].isEmpty() ? QByteArray("<sst/>") : parts[1],
                         parts[2], parts[3].contains('4'));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!xlsx_books::WriteZip(buffer, book)) return {};
    return buffer.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QByteArray file = (data[0] % 2 == 0) ? rest : Packed(rest);
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    try {
        cases::XlsxReader reader(&buffer, {});
        cases::Row row;
        int last = 0;
        while (reader.ReadRow(row)) {
            if (row.size() > 16384) Fail("more than 16 384 cells in a row");
            for (const cases::Cell& cell : row) {
                switch (cell.type) {
                case cases::Cell::Type::Number:
                    if (!IsStoredNumber(cell.text)) Fail("a number not in stored decimal form");
                    break;
                case cases::Cell::Type::Date:
                    if (!cell.date.isValid()) Fail("a date that is not a day");
                    break;
                case cases::Cell::Type::Boolean:
                    if (cell.text != QLatin1String("1") && cell.text != QLatin1String("0"))
                        Fail("a boolean not 1 or 0");
                    break;
                case cases::Cell::Type::Empty:
                case cases::Cell::Type::Text:
                    break;
                }
            }
            if (reader.Permille() < last) Fail("progress went back");
            last = reader.Permille();
        }
        if (reader.Permille() != 1000) Fail("the end is not the whole");
    } catch (const cases::CaseFileError& e) {
        if (e.Message().isEmpty()) Fail("a refusal without a reason");
    }
    return 0;
}
