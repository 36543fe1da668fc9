#include "cases/table_stream.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>

#include "book/xlsx_reader.h"
#include "formats/csv_reader.h"
#include "formats/file_error.h"

namespace cases {

using book::XlsxReader;
using formats::CsvReader;
using formats::FileError;

namespace {

constexpr qsizetype kSignatureBytes = 4;
constexpr qint64 kChunk = qint64{1} << 20;

[[noreturn]] void ReadFailed(const QString& name, const QIODevice& stream) {
    throw FileError(QStringLiteral("Ошибка чтения: %1: %2.").arg(name, stream.errorString()));
}

// Up to `count` bytes more from the stream: a pipe hands them over in pieces as they are written.
void ReadUpTo(QIODevice& stream, QByteArray& into, qint64 count, const QString& name) {
    while (count > 0) {
        const qsizetype old = into.size();
        into.resize(old + static_cast<qsizetype>(count));
        const qint64 n = stream.read(into.data() + old, count);
        if (n < 0) ReadFailed(name, stream);
        into.resize(old + static_cast<qsizetype>(n));
        if (n == 0) return;
        count -= n;
    }
}

} // namespace

bool LooksLikeBook(QByteArrayView head) {
    return head.startsWith(QByteArrayView("PK\x03\x04", 4));
}

StreamedTable OpenStreamedTable(std::unique_ptr<QIODevice> stream, const QString& name,
                                const ReadOptions& options) {
    QByteArray head;
    ReadUpTo(*stream, head, kSignatureBytes, name);
    StreamedTable table;
    if (!LooksLikeBook(head)) {
        if (!options.sheet.isEmpty())
            throw FileError(
                QStringLiteral("«%1» — таблица CSV, в ней нет листов: лист выбирается только в книге .xlsx.")
                    .arg(name));
        table.reader = std::make_unique<CsvReader>(std::move(stream), head, name);
        return table;
    }
    // A zip is read from its end, where its directory is: the whole book first, to the bound.
    QByteArray bytes = head;
    for (;;) {
        const qsizetype before = bytes.size();
        ReadUpTo(*stream, bytes, qMin<qint64>(kChunk, kMaxStreamedBookBytes + 1 - bytes.size()), name);
        if (bytes.size() > kMaxStreamedBookBytes)
            throw FileError(
                QStringLiteral("Книга на стандартном вводе больше %1 МБ — столько в памяти не читается: "
                               "передайте ее именем файла.")
                    .arg(QLocale(QLocale::Russian).toString(kMaxStreamedBookBytes >> 20)));
        if (bytes.size() == before) break;
    }
    table.book = std::make_unique<QBuffer>();
    table.book->setData(bytes);
    bytes.clear();
    table.book->open(QIODevice::ReadOnly);
    QString sheet = options.sheet;
    if (!sheet.isEmpty()) {
        // The sheet as the user typed it, whatever its case, as for a book named by its file.
        auto first = std::make_unique<XlsxReader>(table.book.get(), QString());
        const QStringList sheets = first->SheetNames();
        if (!sheets.contains(sheet))
            for (const QString& known : sheets)
                if (known.compare(sheet, Qt::CaseInsensitive) == 0) sheet = known;
        first.reset();
        table.book->seek(0);
    }
    table.reader = std::make_unique<XlsxReader>(table.book.get(), sheet);
    return table;
}

} // namespace cases
