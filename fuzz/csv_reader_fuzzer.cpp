// The CSV reader on any bytes, read straight from memory: nothing crashes, hangs or reads past its
// bounds, a refusal gives its reason, and our UTF-8 decoding agrees with Qt's on the same bytes.
// One input in kSlowEvery also takes the whole pricing through files (written, priced into a
// temporary file, renamed), many times the cost of the reading: the file is read as its bytes
// were; one that cannot be read says so with a reason and leaves no file behind; and one that can
// be read is written back with every one of its cells byte for byte, in rows the reader takes back
// exactly as it took the input's.

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "cases/case_pricer.h"
#include "cases/case_run.h"
#include "formats/cells.h"
#include "formats/csv_reader.h"
#include "formats/file_error.h"
#include "formats/text_encoding.h"
#include "fuzz/slow_check.h"
#include "priced/priced_table.h"

namespace {

constexpr std::uint32_t kSlowEvery = 16;

[[noreturn]] void Fail(const char* what, qsizetype row, qsizetype cell) {
    std::fprintf(stderr, "CSV round trip: %s (row %lld, cell %lld)\n", what, static_cast<long long>(row),
                 static_cast<long long>(cell));
    std::abort();
}

const QTemporaryDir& Scratch() {
    static const QTemporaryDir dir;
    return dir;
}

// Every row's cell bytes, or false where the table cannot be read. `open` makes the reader, on a
// file or on bytes. `results` is where the header already holds our four result columns
// (filled in place, so not repeated byte for byte), past the header's row.
template <typename Open>
bool ReadAll(const Open& open, std::vector<std::vector<QByteArray>>& rows, QString& error,
             std::size_t* header = nullptr, std::optional<std::size_t>* results = nullptr) {
    rows.clear();
    try {
        formats::CsvReader reader = open();
        formats::Row row;
        bool found = false;
        while (reader.ReadRow(row)) {
            std::vector<QByteArray>& raw = rows.emplace_back();
            for (const formats::Cell& cell : row) raw.push_back(cell.raw);
            if (header != nullptr && !found && rows.size() <= formats::kHeaderSearchRows &&
                cases::IsHeader(row)) {
                found = true;
                *header = rows.size() - 1;
                *results = priced::ResultColumnsAt(row);
            }
        }
        return true;
    } catch (const formats::FileError& e) {
        error = e.Message();
        return false;
    }
}

// Bytes our decoding takes for UTF-8 are those Qt's takes for UTF-8, and give the same text. Qt
// decodes them in one call, so a sequence cut off by the end is an error there as it is here.
void CheckUtf8(const QByteArray& bytes) {
    QString ours;
    const bool valid = formats::Decode(bytes, formats::TextEncoding::Utf8, ours);
    QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString theirs = qt.decode(bytes);
    if (valid == qt.hasError()) Fail("our UTF-8 and Qt's disagree on whether the bytes are UTF-8", -1, -1);
    if (valid && ours != theirs) Fail("our UTF-8 gives another text than Qt's", -1, -1);
}

// The whole run through files: priced into a temporary file and renamed, then read back.
void PriceThroughFiles(const QByteArray& bytes, const std::vector<std::vector<QByteArray>>& input,
                       bool readable, std::size_t header, const std::optional<std::size_t>& results) {
    const QString in = Scratch().filePath(QStringLiteral("in.csv"));
    const QString out = Scratch().filePath(QStringLiteral("out.csv"));
    QFile::remove(out);
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(bytes);
    }
    std::vector<std::vector<QByteArray>> fromFile, output;
    QString error;
    if (ReadAll([&in] { return formats::CsvReader(in); }, fromFile, error) != readable || fromFile != input)
        Fail("the file is read otherwise than its bytes", -1, -1);

    bool priced = false;
    try {
        cases::PriceFile(in, out, tariff::TDutyParams{});
        priced = true;
    } catch (const formats::FileError& e) {
        if (e.Message().isEmpty()) Fail("an error without a reason", -1, -1);
    }
    if (priced && !readable) Fail("priced a file the reader refuses", -1, -1);
    if (!priced) {
        if (QDir(Scratch().path()).entryList(QDir::Files | QDir::Hidden).size() != 1)
            Fail("a file left behind", -1, -1);
        return;
    }
    if (!ReadAll([&out] { return formats::CsvReader(out); }, output, error))
        Fail("the written table cannot be read back", -1, -1);
    if (output.size() != input.size()) Fail("rows lost or added", static_cast<qsizetype>(output.size()), -1);
    for (std::size_t r = 0; r < input.size(); ++r) {
        if (output[r].size() < input[r].size()) Fail("cells lost", static_cast<qsizetype>(r), -1);
        for (std::size_t c = 0; c < input[r].size(); ++c) {
            const bool ours = results && r > header && c >= *results && c < *results + 4;
            if (!ours && output[r][c] != input[r][c])
                Fail("a cell changed", static_cast<qsizetype>(r), static_cast<qsizetype>(c));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckUtf8(bytes);
    std::vector<std::vector<QByteArray>> input;
    QString error;
    std::size_t header = 0;
    std::optional<std::size_t> results;
    const bool readable = ReadAll([&bytes] { return formats::CsvReader(bytes, QStringLiteral("in.csv")); },
                                  input, error, &header, &results);
    if (!readable && error.isEmpty()) Fail("an error without a reason", -1, -1);
    if (fuzz::TakesSlowCheck(data, size, kSlowEvery))
        PriceThroughFiles(bytes, input, readable, header, results);
    return 0;
}
