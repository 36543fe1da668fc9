#include "formats/csv_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "formats/file_error.h"
#include "formats/system_error.h"

namespace formats {

namespace {

constexpr qsizetype kChunk = 256 * 1024;
constexpr char kDelimiters[] = {';', '\t', ','}; // the order breaks a tie in the header's counts

} // namespace

CsvReader::CsvReader(const QString& path) : path_(path), isFile_(true) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        const int code = LastSystemError();
        throw FileError(QStringLiteral("Не удалось открыть файл «%1»: %2.")
                            .arg(QDir::toNativeSeparators(path), FileErrorText(*file, code)));
    }
    device_ = std::move(file);
    Start();
}

CsvReader::CsvReader(const QByteArray& bytes, const QString& name) : path_(name) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    device_ = std::move(buffer);
    Start();
}

CsvReader::CsvReader(std::unique_ptr<QIODevice> stream, const QByteArray& head, const QString& name)
    : path_(name), device_(std::move(stream)), isStream_(true), buffer_(head) {
    read_ = head.size();
    Start();
}

void CsvReader::Start() {
    // A pipe's length is unknown until it ends; a redirected file's is known.
    size_ = isStream_ && device_->isSequential() ? 0 : device_->size();
    Fill(kChunk);
    if (buffer_.isEmpty()) throw FileError(QStringLiteral("Файл «%1» пуст.").arg(path_));
    if (buffer_.contains('\0'))
        throw FileError(
            QStringLiteral("Файл «%1» — не таблица CSV: в нём есть нулевые байты, как в двоичном файле.")
                .arg(path_));
    format_.encoding = DetectEncoding(buffer_, atEnd_);
    if (format_.encoding == TextEncoding::Utf8WithBom) pos_ = 3;
    DetectDelimiterAndLineEnd();
    records_ = CsvScanner(QByteArrayView(&format_.delimiter, 1));
}

void CsvReader::Fail(const QString& message) const {
    throw FileError(message);
}

// The file ended inside a quoted field of the record begun.
void CsvReader::FailUnclosedQuote() const {
    Fail(QStringLiteral("Строка %1: кавычка, открытая в этой записи, не закрыта до конца файла.")
             .arg(nextLine_));
}

bool CsvReader::Fill(qsizetype atLeast) {
    if (atEnd_) return false;
    qsizetype chunk = qMax(atLeast, kChunk);
    // Bytes in memory cannot grow while they are read: room for what they still hold is enough, and
    // a small table does not take a whole chunk. A file may grow, so it is read a chunk at a time
    // whatever its size said.
    if (!isFile_ && !isStream_) chunk = static_cast<qsizetype>(qMin<qint64>(chunk, size_ - read_));
    const qsizetype old = buffer_.size();
    buffer_.resize(old + chunk);
    const qint64 n = device_->read(buffer_.data() + old, chunk);
    if (n < 0) {
        const int code = LastSystemError();
        buffer_.resize(old);
        const auto* file = qobject_cast<const QFileDevice*>(device_.get());
        Fail(QStringLiteral("Ошибка чтения файла «%1»: %2.")
                 .arg(QDir::toNativeSeparators(path_),
                      file != nullptr ? FileErrorText(*file, code) : device_->errorString()));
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
    if (isFile_ && !QFileInfo::exists(path_))
        Fail(QStringLiteral("Файл «%1» удален, пока его читали.").arg(path_));
    return false;
}

void CsvReader::DetectDelimiterAndLineEnd() {
    // The first line that is not empty is the header's; the delimiter is the candidate it uses
    // most, outside quotes. Its record is found with every candidate separating fields, so that
    // a quote after any of them opens a quoted field.
    qsizetype start = pos_;
    for (;;) {
        while (start < buffer_.size() && (buffer_[start] == '\r' || buffer_[start] == '\n')) ++start;
        if (start < buffer_.size() || !Fill(kChunk)) break;
    }
    CsvScanner scanner(QByteArrayView(kDelimiters, 3));
    int counts[3] = {0, 0, 0};
    for (;;) {
        const CsvScanner::Result result = scanner.Next(Unread(start), atEnd_);
        if (result == CsvScanner::Result::Record) break;
        if (result == CsvScanner::Result::Field) {
            const char delimiter = buffer_[start + scanner.End()];
            for (int d = 0; d < 3; ++d)
                if (delimiter == kDelimiters[d]) ++counts[d];
            continue;
        }
        if (result == CsvScanner::Result::UnclosedQuote) FailUnclosedQuote();
        if (scanner.Position() > kMaxRecordBytes)
            Fail(QStringLiteral("Первая строка файла длиннее %1 МБ%2.")
                     .arg(kMaxRecordBytes >> 20)
                     .arg(scanner.InQuotes() ? QStringLiteral(": вероятно, кавычка открыта и не закрыта")
                                             : QString()));
        Fill(scanner.Position());
    }
    int best = 0;
    for (int d = 1; d < 3; ++d)
        if (counts[d] > counts[best]) best = d;
    format_.delimiter = kDelimiters[best];
    if (scanner.BreakLength() > 0)
        format_.lineEnd = Unread(start).sliced(scanner.End(), scanner.BreakLength()).toByteArray();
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
    qsizetype breakLength = 0;
    const qsizetype end = FindRecord(breakLength);
    FillFields(row, used);

    // Lines of the file this record took, for the messages that name a line.
    const char* data = buffer_.constData();
    for (qsizetype n = FindByte(data, pos_, end, '\n'); n < end; n = FindByte(data, n + 1, end, '\n'))
        ++nextLine_;
    if (breakLength > 0) ++nextLine_;
    pos_ = end + breakLength;
    return true;
}

// The end of the record that begins at pos_, read into the buffer whole, its bytes checked: no
// NUL, and no UTF-8 in a Windows-1251 file. `breakLength`: the line break's bytes after it. The
// ends of its fields are kept as the scan passes them, as many as a row may have and one more to
// tell a row that has too many.
qsizetype CsvReader::FindRecord(qsizetype& breakLength) {
    records_.Restart();
    fieldEnds_.clear();
    for (;;) {
        const CsvScanner::Result result = records_.Next(Unread(pos_), atEnd_);
        const bool told = result == CsvScanner::Result::Field || result == CsvScanner::Result::Record;
        if (told && static_cast<qsizetype>(fieldEnds_.size()) <= kMaxColumns)
            fieldEnds_.push_back(records_.End());
        if (result == CsvScanner::Result::Record) break;
        if (result == CsvScanner::Result::Field) continue;
        if (result == CsvScanner::Result::UnclosedQuote) FailUnclosedQuote();
        if (records_.Position() > kMaxRecordBytes)
            Fail(QStringLiteral("Строка %1: запись длиннее %2 МБ%3.")
                     .arg(line_)
                     .arg(kMaxRecordBytes >> 20)
                     .arg(records_.InQuotes() ? QStringLiteral(": вероятно, кавычка открыта и не закрыта")
                                              : QString()));
        // Only the record begun goes to the front of the buffer before more is read, so that
        // each byte of the file is moved at most once.
        if (pos_ > 0) {
            consumed_ += pos_;
            buffer_.remove(0, pos_);
            pos_ = 0;
        }
        Fill(records_.Position());
    }
    const qsizetype end = pos_ + records_.End();
    breakLength = records_.BreakLength();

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

// The fields of the record found at pos_ into the row's cells, `used` counting them.
void CsvReader::FillFields(Row& row, std::size_t& used) {
    const char* record = buffer_.constData() + pos_;
    qsizetype begin = 0;
    for (const qsizetype end : fieldEnds_) {
        if (end - begin > kMaxCellBytes)
            Fail(QStringLiteral("Строка %1, столбец %2: ячейка длиннее %3 МБ.")
                     .arg(line_)
                     .arg(used + 1)
                     .arg(kMaxCellBytes >> 20));
        if (static_cast<qsizetype>(used) >= kMaxColumns)
            Fail(QStringLiteral("Строка %1: больше %2 столбцов.").arg(line_).arg(kMaxColumns));

        if (used == row.size()) row.emplace_back();
        Cell& cell = row[used++];
        if (!FillCell(cell, QByteArrayView(record + begin, end - begin)))
            Fail(QStringLiteral("Строка %1, столбец %2: байты не в кодировке UTF-8, в которой начат файл "
                                "(в файле смешаны кодировки).")
                     .arg(line_)
                     .arg(used));
        begin = end + 1; // past the delimiter; one at the very end leaves one more empty cell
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
    QByteArrayView text = raw;
    if (raw.startsWith('"')) {
        // What stands between the quotes, each doubled quote made one, and whatever follows the
        // closing quote, kept too.
        unquoted_.resize(0); // keeps its buffer
        unquote_.Restart();
        unquote_.Next(raw, true, &unquoted_);
        text = unquoted_;
    }
    const bool ok = Decode(text, format_.encoding, cell.text);
    // Bytes that could not be read leave no text for them to be taken for again.
    if (!ok) cell.raw.resize(0);
    // The apostrophe we (or a spreadsheet) put before a text that would pass for a formula.
    if (cell.text.size() >= 2 && cell.text.front() == u'\'' && IsFormulaStart(cell.text[1]))
        cell.text.remove(0, 1);
    cell.type = cell.text.isEmpty() ? Cell::Type::Empty : Cell::Type::Text;
    return ok;
}

int CsvReader::Permille() const {
    if (size_ <= 0) return 1000;
    return static_cast<int>(qMin<qint64>(1000, (consumed_ + pos_) * 1000 / size_));
}

} // namespace formats
