#include "priced/csv_writer.h"

#include <algorithm>

#include <QDir>

#include <cstring>

#include "formats/file_error.h"
#include "formats/system_error.h"

namespace priced {

using formats::ByteOrderMark;
using formats::Cell;
using formats::CsvFormat;
using formats::Encode;
using formats::FileError;
using formats::FileErrorText;
using formats::IsFormulaStart;
using formats::LastSystemError;
using formats::Row;

namespace {

constexpr qsizetype kFlushAt = 1 << 20;

// ДД.ММ.ГГГГ, spelt digit by digit: a book's date column is a tenth of its cells, and
// QDate::toString reads its pattern anew for every one.
QString DayText(const QDate& date) {
    const int year = date.year();
    if (year < 1 || year > 9999) return date.toString(QStringLiteral("dd.MM.yyyy"));
    const int day = date.day(), month = date.month();
    const char16_t text[10] = {static_cast<char16_t>(u'0' + day / 10),
                               static_cast<char16_t>(u'0' + day % 10),
                               u'.',
                               static_cast<char16_t>(u'0' + month / 10),
                               static_cast<char16_t>(u'0' + month % 10),
                               u'.',
                               static_cast<char16_t>(u'0' + year / 1000),
                               static_cast<char16_t>(u'0' + year / 100 % 10),
                               static_cast<char16_t>(u'0' + year / 10 % 10),
                               static_cast<char16_t>(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

// A typed cell of another kind of file (no bytes of its own to repeat) in the form a Russian
// spreadsheet reads back as the same value.
QString CellText(const Cell& cell) {
    switch (cell.type) {
    case Cell::Type::Empty:
        return {};
    case Cell::Type::Number: {
        QString text = cell.text;
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case Cell::Type::Date:
        return DayText(cell.date);
    case Cell::Type::Text:
    case Cell::Type::Boolean:
        break;
    }
    return cell.text;
}

} // namespace

CsvWriter::CsvWriter(const QString& path, const CsvFormat& format, const QString& shownPath)
    : path_(shownPath.isEmpty() ? path : shownPath), file_(path), format_(format) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(QStringLiteral("Не удалось создать файл"));
    out_.resize(kFlushAt + (64 << 10));
    Put(ByteOrderMark(format_.encoding));
}

bool CsvWriter::NeedsProtection(const QString& text) {
    if (text.isEmpty() || !IsFormulaStart(text.front())) return false;
    const char16_t first = text.front().unicode();
    if (first != u'+' && first != u'-' && first != u'\u2212') return true;
    // A sign alone is a flag ("+", "-"); a signed number ("-5000", "+1,5") is read as the number
    // it is. Anything else after a sign would be taken for a formula.
    if (text.size() == 1) return false;
    qsizetype i = 1, digits = 0;
    while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') ++i, ++digits;
    if (i < text.size() && (text[i] == u',' || text[i] == u'.')) {
        ++i;
        while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') ++i, ++digits;
    }
    if (digits > 0 && i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
        qsizetype exponent = 0;
        while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') ++i, ++exponent;
        if (exponent == 0) return true;
    }
    return digits == 0 || i != text.size();
}

QByteArray CsvWriter::Field(const QString& text, const CsvFormat& format) {
    QString value = text;
    if (NeedsProtection(value)) value.prepend(QLatin1Char('\''));
    QByteArray bytes = Encode(value, format.encoding);
    // The delimiter, the quote and the line ends are ASCII: the same bytes in every encoding we
    // write, so one pass over the bytes finds them all.
    const auto special = [&](char c) { return c == format.delimiter || c == '"' || c == '\r' || c == '\n'; };
    if (std::any_of(bytes.cbegin(), bytes.cend(), special)) {
        bytes.replace("\"", "\"\"");
        bytes.prepend('"');
        bytes.append('"');
    }
    return bytes;
}

// An amount as ASCII digits, a minus and a comma: the same bytes in every encoding we write, so
// it goes straight into the output.
void CsvWriter::PutAmount(QByteArrayView text) {
    const bool quote = format_.delimiter == ',' && text.contains(',');
    if (quote) Put('"');
    Put(text);
    if (quote) Put('"');
}

// A few bases serve every row; each is encoded once. The pricer hands out copies of the few texts
// it has, so a row's basis is nearly always the very string met before: it is looked for by its
// address first, which cannot have been given to another text while a copy here holds it, and
// only then by its characters.
const QByteArray& CsvWriter::BasisField(const QString& basis) {
    for (const auto& [text, field] : recentBases_)
        if (text.constData() == basis.constData() && text.size() == basis.size()) return field;
    auto found = bases_.constFind(basis);
    if (found == bases_.constEnd()) {
        if (bases_.size() > 256) {
            bases_.clear();
            recentBases_.clear();
        }
        found = bases_.insert(basis, Field(basis, format_));
    }
    if (recentBases_.size() < kRecentBases) recentBases_.emplace_back(basis, *found);
    return *found;
}

void CsvWriter::PutCell(const Cell& cell) {
    // A cell read from CSV goes back as its bytes, quotes and all; the raw form of an empty field
    // is empty too.
    if (!cell.raw.isEmpty() || cell.type == Cell::Type::Empty)
        Put(cell.raw);
    else
        Put(Field(CellText(cell), format_));
}

void CsvWriter::AppendCells(const Row& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i != 0) Put(format_.delimiter);
        PutCell(row[i]);
    }
}

void CsvWriter::WriteHeader(const Row& header) {
    AppendCells(header);
    width_ = static_cast<qsizetype>(header.size());
    // A table we wrote, priced again: our columns are there already and are filled in place.
    if (const std::optional<std::size_t> at = ResultColumnsAt(header); at) {
        resultsAt_ = static_cast<qsizetype>(*at);
    } else {
        resultsAt_ = -1;
        for (const QString& title : ResultTitles()) {
            Put(format_.delimiter);
            Put(Field(title, format_));
        }
    }
    Put(format_.lineEnd);
    Flush();
}

void CsvWriter::PutResults(const RowResult& result) {
    AmountBuffer buffer;
    if (result.duty) PutAmount(KopecksBytes(*result.duty, buffer));
    Put(format_.delimiter);
    if (result.toPay) PutAmount(RublesBytes(*result.toPay, buffer));
    Put(format_.delimiter);
    Put(BasisField(result.basis));
    Put(format_.delimiter);
    if (!result.error.isEmpty()) Put(Field(result.error, format_));
}

void CsvWriter::WriteRow(const Row& input, const RowResult& result) {
    const bool holdsCase = result.duty || result.toPay || !result.basis.isEmpty() || !result.error.isEmpty();
    if (holdsCase && resultsAt_ >= 0) {
        // In place: the cells before our columns, the results, then whatever follows them.
        const auto at = static_cast<std::size_t>(resultsAt_);
        const std::size_t after = at + static_cast<std::size_t>(ResultTitles().size());
        for (std::size_t i = 0; i < at; ++i) {
            if (i != 0) Put(format_.delimiter);
            if (i < input.size()) PutCell(input[i]);
        }
        if (at != 0) Put(format_.delimiter);
        PutResults(result);
        for (std::size_t i = after; i < input.size(); ++i) {
            Put(format_.delimiter);
            PutCell(input[i]);
        }
    } else {
        AppendCells(input);
        if (holdsCase) {
            // A short row is filled up to the header, so the results stand under their titles.
            for (auto i = static_cast<qsizetype>(input.size()); i < width_; ++i) Put(format_.delimiter);
            Put(format_.delimiter);
            PutResults(result);
        }
    }
    Put(format_.lineEnd);
    if (used_ >= kFlushAt) Flush();
}

void CsvWriter::Fail(const QString& what) const {
    const int code = LastSystemError();
    throw FileError(QStringLiteral("%1 «%2»: %3.")
                        .arg(what, QDir::toNativeSeparators(path_), FileErrorText(file_, code)));
}

void CsvWriter::Put(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    if (used_ + bytes.size() > out_.size()) out_.resize(qMax(2 * out_.size(), used_ + bytes.size()));
    std::memcpy(out_.data() + used_, bytes.data(), static_cast<std::size_t>(bytes.size()));
    used_ += bytes.size();
}

void CsvWriter::Put(char byte) {
    if (used_ == out_.size()) out_.resize(2 * out_.size());
    out_.data()[used_++] = byte;
}

void CsvWriter::Flush() {
    if (used_ == 0) return;
    if (file_.write(out_.constData(), used_) != used_) Fail(QStringLiteral("Не удалось записать файл"));
    used_ = 0;
}

void CsvWriter::Finish(const Summary&) {
    Flush();
    if (!file_.flush()) Fail(QStringLiteral("Не удалось записать файл"));
    file_.close();
    if (file_.error() != QFileDevice::NoError) Fail(QStringLiteral("Не удалось записать файл"));
}

} // namespace priced
