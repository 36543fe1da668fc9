#include "cases/csv_reader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "cases/system_error.h"

namespace cases {

namespace {

constexpr qsizetype kChunk = 256 * 1024;
constexpr char kDelimiters[] = {';', '\t', ','}; // the order breaks a tie in the header's counts

// The first `byte` in data[from, to), or `to` where there is none.
qsizetype Find(const char* data, qsizetype from, qsizetype to, char byte) {
    const void* hit = std::memchr(data + from, byte, static_cast<std::size_t>(to - from));
    return hit != nullptr ? static_cast<const char*>(hit) - data : to;
}

// The first of three bytes in data[from, to), or `to` where none is there. Each search stops
// where the one before found its byte.
qsizetype FirstOf(const char* data, qsizetype from, qsizetype to, char a, char b, char c) {
    for (const char byte : {a, b, c}) to = Find(data, from, to, byte);
    return to;
}

// The end of the field that begins at `begin`: the delimiter after it, or the record's end. A
// field that begins with a quote runs to its closing quote first, delimiters and all. The rows
// split their fields by it, and the header's delimiter is chosen by the fields it splits with
// every candidate at once.
template <typename IsDelimiter>
qsizetype FieldEnd(const char* data, qsizetype begin, qsizetype end, IsDelimiter isDelimiter) {
    qsizetype k = begin;
    if (k < end && data[k] == '"') {
        ++k;
        for (;;) {
            k = Find(data, k, end, '"');
            if (k >= end) return end;
            ++k;
            if (k < end && data[k] == '"') {
                ++k; // a doubled quote inside the field
                continue;
            }
            break;
        }
    }
    while (k < end && !isDelimiter(data[k])) ++k;
    return k;
}

} // namespace

bool IsFormulaStart(QChar c) {
    const char16_t u = c.unicode();
    return u == u'=' || u == u'+' || u == u'-' || u == u'\u2212' || u == u'@' || u == u'\t' || u == u'\r' ||
           u == u'\n';
}

CsvReader::CsvReader(const QString& path) : path_(path), file_(path) {
    if (!file_.open(QIODevice::ReadOnly)) {
        const int code = LastSystemError();
        throw CaseFileError(QStringLiteral("Не удалось открыть файл «%1»: %2.")
                                .arg(QDir::toNativeSeparators(path), FileErrorText(file_, code)));
    }
    size_ = file_.size();
    Fill(kChunk);
    if (buffer_.isEmpty()) throw CaseFileError(QStringLiteral("Файл «%1» пуст.").arg(path));
    if (buffer_.contains('\0'))
        throw CaseFileError(
            QStringLiteral("Файл «%1» — не таблица CSV: в нём есть нулевые байты, как в двоичном файле.")
                .arg(path));
    format_.encoding = DetectEncoding(buffer_, atEnd_);
    if (format_.encoding == TextEncoding::Utf8WithBom) pos_ = 3;
    DetectDelimiterAndLineEnd();
}

void CsvReader::Fail(const QString& message) const {
    throw CaseFileError(message);
}

bool CsvReader::Fill(qsizetype atLeast) {
    if (atEnd_) return false;
    const qsizetype chunk = qMax(atLeast, kChunk);
    const qsizetype old = buffer_.size();
    buffer_.resize(old + chunk);
    const qint64 n = file_.read(buffer_.data() + old, chunk);
    if (n < 0) {
        const int code = LastSystemError();
        buffer_.resize(old);
        Fail(QStringLiteral("Ошибка чтения файла «%1»: %2.")
                 .arg(QDir::toNativeSeparators(path_), FileErrorText(file_, code)));
    }
    buffer_.resize(old + static_cast<qsizetype>(n));
    read_ += n;
    if (n > 0) return true;
    atEnd_ = true;
    // What was read must be the whole file as it stood when opened: a file cut short or removed
    // meanwhile would otherwise pass for a shorter table.
    if (read_ < size_)
        Fail(QStringLiteral("Файл «%1» стал короче, пока его читали: прочитано %2 байт из %3.")
                 .arg(path_)
                 .arg(read_)
                 .arg(size_));
    if (!QFileInfo::exists(path_)) Fail(QStringLiteral("Файл «%1» удален, пока его читали.").arg(path_));
    return false;
}

// Whether `c` separates fields; while the header is scanned (no delimiter chosen yet) every
// candidate does.
bool CsvReader::IsDelimiter(char c) const {
    return format_.delimiter == '\0' ? (c == ';' || c == ',' || c == '\t') : c == format_.delimiter;
}

// The end of the record that begins at pos_: the index of its line break, or the end of the
// buffer at the end of the file; -1 where the buffer holds too little to tell. The scan state is
// kept in the arguments so that a refill goes on where the scan stopped.
qsizetype CsvReader::RecordEnd(qsizetype& i, bool& inQuotes) {
    const char* data = buffer_.constData();
    const qsizetype size = buffer_.size();
    while (i < size) {
        if (inQuotes) {
            const void* quote = std::memchr(data + i, '"', static_cast<std::size_t>(size - i));
            if (quote == nullptr) {
                i = size;
                break;
            }
            i = static_cast<const char*>(quote) - data;
            if (i + 1 >= size && !atEnd_) return -1; // a doubled quote may go on in the next chunk
            if (i + 1 < size && data[i + 1] == '"') {
                i += 2;
            } else {
                inQuotes = false;
                ++i;
            }
            continue;
        }
        // Outside quotes only a line break or a quote matters.
        i = FirstOf(data, i, size, '\n', '\r', '"');
        if (i >= size) break;
        const char c = data[i];
        if (c == '\n') return i;
        if (c == '\r') {
            if (i + 1 >= size && !atEnd_) return -1; // CR LF split between two chunks
            return i;
        }
        // A quote opens a quoted field only as the field's first byte; elsewhere it is text. The
        // byte before it is still in the buffer: the record begun is never dropped from it.
        if (i == pos_ || IsDelimiter(data[i - 1])) inQuotes = true;
        ++i;
    }
    if (!atEnd_) return -1;
    if (inQuotes)
        Fail(QStringLiteral("Строка %1: кавычка, открытая в этой записи, не закрыта до конца файла.")
                 .arg(nextLine_));
    return size;
}

void CsvReader::DetectDelimiterAndLineEnd() {
    // The first line that is not empty is the header's; the delimiter is the candidate it uses
    // most, outside quotes.
    qsizetype start = pos_;
    for (;;) {
        while (start < buffer_.size() && (buffer_[start] == '\r' || buffer_[start] == '\n')) ++start;
        if (start < buffer_.size() || !Fill(kChunk)) break;
    }
    const qsizetype saved = pos_;
    pos_ = start;
    format_.delimiter = '\0'; // any candidate separates fields while the header is scanned
    qsizetype i = start;
    bool inQuotes = false;
    qsizetype end;
    while ((end = RecordEnd(i, inQuotes)) < 0) {
        if (i - pos_ > kMaxRecordBytes)
            Fail(QStringLiteral("Первая строка файла длиннее %1 МБ%2.")
                     .arg(kMaxRecordBytes >> 20)
                     .arg(inQuotes ? QStringLiteral(": вероятно, кавычка открыта и не закрыта") : QString()));
        Fill(i - pos_);
    }
    pos_ = saved;
    int counts[3] = {0, 0, 0};
    const auto anyCandidate = [](char c) { return c == ';' || c == '\t' || c == ','; };
    for (qsizetype k = FieldEnd(buffer_.constData(), start, end, anyCandidate); k < end;
         k = FieldEnd(buffer_.constData(), k + 1, end, anyCandidate)) {
        for (int d = 0; d < 3; ++d)
            if (buffer_[k] == kDelimiters[d]) ++counts[d];
    }
    int best = 0;
    for (int d = 1; d < 3; ++d)
        if (counts[d] > counts[best]) best = d;
    format_.delimiter = kDelimiters[best];
    if (end < buffer_.size()) {
        const bool crlf = buffer_[end] == '\r' && end + 1 < buffer_.size() && buffer_[end + 1] == '\n';
        format_.lineEnd = crlf ? QByteArray("\r\n") : QByteArray(1, buffer_[end]);
    }
}

bool CsvReader::ReadRow(Row& row) {
    // The row's cells are filled in place: their buffers serve row after row, so a million
    // rows do not cost a million rounds of allocation. Whatever stops the row leaves the cells
    // filled so far.
    std::size_t used = 0;
    struct Trim {
        Row& row;
        std::size_t& used;
        ~Trim() { row.resize(used); }
    } trim{row, used};
    if (pos_ >= buffer_.size()) {
        consumed_ += pos_;
        buffer_.clear();
        pos_ = 0;
        if (!Fill(kChunk)) return false;
    }
    line_ = nextLine_;
    const qsizetype end = FindRecord();
    SplitFields(row, end, used);

    // Lines of the file this record took, for the messages that name a line.
    const char* data = buffer_.constData();
    for (qsizetype n = Find(data, pos_, end, '\n'); n < end; n = Find(data, n + 1, end, '\n')) ++nextLine_;
    pos_ = end;
    if (pos_ < buffer_.size()) {
        ++nextLine_;
        pos_ += (data[pos_] == '\r' && pos_ + 1 < buffer_.size() && data[pos_ + 1] == '\n') ? 2 : 1;
    }
    return true;
}

// The end of the record that begins at pos_, read into the buffer whole, its bytes checked: no
// NUL, and no UTF-8 in a Windows-1251 file.
qsizetype CsvReader::FindRecord() {
    qsizetype i = pos_;
    bool inQuotes = false;
    qsizetype end;
    while ((end = RecordEnd(i, inQuotes)) < 0) {
        if (i - pos_ > kMaxRecordBytes)
            Fail(QStringLiteral("Строка %1: запись длиннее %2 МБ%3.")
                     .arg(line_)
                     .arg(kMaxRecordBytes >> 20)
                     .arg(inQuotes ? QStringLiteral(": вероятно, кавычка открыта и не закрыта") : QString()));
        // Only the record begun goes to the front of the buffer before more is read, so that
        // each byte of the file is moved at most once.
        if (pos_ > 0) {
            consumed_ += pos_;
            buffer_.remove(0, pos_);
            i -= pos_;
            pos_ = 0;
        }
        Fill(i);
    }

    const char* data = buffer_.constData();
    if (std::memchr(data + pos_, '\0', static_cast<std::size_t>(end - pos_)) != nullptr)
        Fail(QStringLiteral("Строка %1: нулевой байт — это не текст таблицы CSV.").arg(line_));

    if (format_.encoding == TextEncoding::Windows1251 &&
        LooksLikeUtf8Cyrillic(QByteArrayView(data + pos_, end - pos_)))
        Fail(
            QStringLiteral("Строка %1 записана в UTF-8, а файл — в Windows-1251 (в файле смешаны кодировки): "
                           "сохраните таблицу в одной кодировке.")
                .arg(line_));
    return end;
}

// The fields of the record buffer_[pos_, end) into the row's cells, `used` counting them.
void CsvReader::SplitFields(Row& row, qsizetype end, std::size_t& used) {
    const char* data = buffer_.constData();
    const char delimiter = format_.delimiter;
    const auto isDelimiter = [delimiter](char c) { return c == delimiter; };
    qsizetype k = pos_;
    for (;;) {
        const qsizetype begin = k;
        k = FieldEnd(data, begin, end, isDelimiter);
        if (k - begin > kMaxCellBytes)
            Fail(QStringLiteral("Строка %1, столбец %2: ячейка длиннее %3 МБ.")
                     .arg(line_)
                     .arg(used + 1)
                     .arg(kMaxCellBytes >> 20));
        if (static_cast<qsizetype>(used) >= kMaxColumns)
            Fail(QStringLiteral("Строка %1: больше %2 столбцов.").arg(line_).arg(kMaxColumns));

        if (used == row.size()) row.emplace_back();
        Cell& cell = row[used++];
        if (!FillCell(cell, QByteArrayView(data + begin, k - begin)))
            Fail(QStringLiteral("Строка %1, столбец %2: байты не в кодировке UTF-8, в которой начат файл "
                                "(в файле смешаны кодировки).")
                     .arg(line_)
                     .arg(used));
        if (k >= end) break;
        ++k; // past the delimiter; a delimiter at the very end leaves one more empty cell
    }
}

// A cell filled from its field's bytes; false where they are not text in the file's encoding.
bool CsvReader::FillCell(Cell& cell, QByteArrayView raw) {
    cell.date = QDate();
    // The same bytes as in the row before give the same text: most columns of a table repeat a
    // few values, and those cells are neither copied nor decoded again.
    if (cell.raw.size() == raw.size() &&
        (raw.isEmpty() ||
         std::memcmp(cell.raw.constData(), raw.data(), static_cast<std::size_t>(raw.size())) == 0))
        return true;
    if (cell.raw.size() != raw.size()) cell.raw.resize(raw.size());
    if (!raw.isEmpty()) std::memcpy(cell.raw.data(), raw.data(), static_cast<std::size_t>(raw.size()));
    const bool ok = Decode(raw.startsWith('"') ? Unquoted(raw) : raw, format_.encoding, cell.text);
    // Bytes that could not be read leave no text for them to be taken for again.
    if (!ok) cell.raw.resize(0);
    // The apostrophe we (or a spreadsheet) put before a text that would pass for a formula.
    if (cell.text.size() >= 2 && cell.text.front() == u'\'' && IsFormulaStart(cell.text[1]))
        cell.text.remove(0, 1);
    cell.type = cell.text.isEmpty() ? Cell::Type::Empty : Cell::Type::Text;
    return ok;
}

// The text of a field that begins with a quote: what stands between the quotes with each doubled
// quote made one, and whatever stands after the closing quote, kept too.
QByteArrayView CsvReader::Unquoted(QByteArrayView raw) {
    QByteArray& text = unquoted_;
    text.resize(0); // keeps its buffer
    const char* data = raw.data();
    const qsizetype end = raw.size();
    qsizetype k = 1;
    for (;;) {
        const qsizetype at = Find(data, k, end, '"');
        text.append(data + k, at - k);
        if (at >= end) return text;
        if (at + 1 < end && data[at + 1] == '"') {
            text += '"';
            k = at + 2;
            continue;
        }
        text.append(data + at + 1, end - at - 1);
        return text;
    }
}

int CsvReader::Permille() const {
    if (size_ <= 0) return 1000;
    return static_cast<int>(qMin<qint64>(1000, (consumed_ + pos_) * 1000 / size_));
}

} // namespace cases
