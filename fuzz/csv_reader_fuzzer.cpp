// The CSV reader and the whole pricing on any bytes: nothing crashes, hangs or reads past its
// bounds; a file that cannot be read says so with a reason and leaves no file behind; and a file
// that can be read is written back with every one of its cells byte for byte, in rows the reader
// takes back exactly as it took the input's.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "cases/case_pricer.h"
#include "cases/case_run.h"
#include "cases/csv_reader.h"

namespace {

[[noreturn]] void Fail(const char* what, qsizetype row, qsizetype cell) {
    std::fprintf(stderr, "CSV round trip: %s (row %lld, cell %lld)\n", what, static_cast<long long>(row),
                 static_cast<long long>(cell));
    std::abort();
}

const QTemporaryDir& Scratch() {
    static const QTemporaryDir dir;
    return dir;
}

// Every row's cell bytes, or false where the file cannot be read. `results` is where the header
// already holds our four result columns (filled in place, so not repeated byte for byte), past
// the header's row.
bool ReadAll(const QString& path, std::vector<std::vector<QByteArray>>& rows, QString& error,
             std::size_t* header = nullptr, std::optional<std::size_t>* results = nullptr) {
    rows.clear();
    try {
        cases::CsvReader reader(path);
        cases::Row row;
        bool found = false;
        while (reader.ReadRow(row)) {
            std::vector<QByteArray>& raw = rows.emplace_back();
            for (const cases::Cell& cell : row) raw.push_back(cell.raw);
            if (header != nullptr && !found && rows.size() <= cases::kHeaderSearchRows &&
                cases::IsHeader(row)) {
                found = true;
                *header = rows.size() - 1;
                *results = cases::ResultColumnsAt(row);
            }
        }
        return true;
    } catch (const cases::CaseFileError& e) {
        error = e.Message();
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString in = Scratch().filePath(QStringLiteral("in.csv"));
    const QString out = Scratch().filePath(QStringLiteral("out.csv"));
    QFile::remove(out);
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    std::vector<std::vector<QByteArray>> input, output;
    QString error;
    std::size_t header = 0;
    std::optional<std::size_t> results;
    const bool readable = ReadAll(in, input, error, &header, &results);
    if (!readable && error.isEmpty()) Fail("an error without a reason", -1, -1);

    bool priced = false;
    try {
        cases::PriceFile(in, out, tariff::TDutyParams{});
        priced = true;
    } catch (const cases::CaseFileError& e) {
        if (e.Message().isEmpty()) Fail("an error without a reason", -1, -1);
    }
    if (priced && !readable) Fail("priced a file the reader refuses", -1, -1);
    if (!priced) {
        if (QDir(Scratch().path()).entryList(QDir::Files | QDir::Hidden).size() != 1)
            Fail("a file left behind", -1, -1);
        return 0;
    }
    if (!ReadAll(out, output, error)) Fail("the written table cannot be read back", -1, -1);
    if (output.size() != input.size()) Fail("rows lost or added", static_cast<qsizetype>(output.size()), -1);
    for (std::size_t r = 0; r < input.size(); ++r) {
        if (output[r].size() < input[r].size()) Fail("cells lost", static_cast<qsizetype>(r), -1);
        for (std::size_t c = 0; c < input[r].size(); ++c) {
            const bool ours = results && r > header && c >= *results && c < *results + 4;
            if (!ours && output[r][c] != input[r][c])
                Fail("a cell changed", static_cast<qsizetype>(r), static_cast<qsizetype>(c));
        }
    }
    return 0;
}
