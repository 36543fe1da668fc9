/*
 * Chooses the reader and writer for a table file by its name's ending, and builds the names and
 * filters that the open and save dialogs use. OpenTable and CreateTable dispatch on IsCsv and
 * IsBookFile, and both throw formats::FileError through Unsupported for any other ending.
 * CreateTable inspects the concrete type of the reader it is given. The input's CSV format or
 * workbook therefore carries over only when that reader is the one OpenTable made.
 */
#include "cases/table_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "book/xlsx_book_patcher.h"
#include "book/xlsx_reader.h"
#include "book/xlsx_writer.h"
#include "cases/run_failure.h"
#include "formats/csv_reader.h"
#include "formats/file_error.h"
#include "priced/csv_writer.h"

namespace cases {

using book::XlsxBookPatcher;
using book::XlsxReader;
using book::XlsxSheetNames;
using book::XlsxWriter;
using formats::CsvFormat;
using formats::CsvReader;
using formats::FileError;
using formats::TableReader;
using priced::CsvWriter;
using priced::TableWriter;

namespace {

bool IsCsv(const QString& path) {
    // .txt and .tsv files are read as CSV too, and the suffix is lowercased first, so "DATA.CSV"
    // counts.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("tsv");
}

[[noreturn]] void Unsupported(const QString& path) {
    // The message lists every accepted ending: ".csv, .xlsx, .txt, .tsv".
    throw FileError(QStringLiteral("Файл «%1» не таблица, которую читает программа: нужен файл %2.")
                        .arg(QFileInfo(path).fileName(),
                             QStringLiteral(".") + TableSuffixes().join(QStringLiteral(", ."))));
}

} // namespace

bool IsBookFile(const QString& path) {
    // suffix() takes what follows the last dot, so "a.csv.xlsx" is a book and "a.xlsx.csv" is not.
    return QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

QStringList TableSuffixes() {
    return {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("txt"), QStringLiteral("tsv")};
}

QString TableFileFilter() {
    QStringList patterns;
    for (const QString& suffix : TableSuffixes()) patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("Таблицы дел (%1)").arg(patterns.join(QLatin1Char(' ')));
}

std::unique_ptr<TableReader> OpenTable(const QString& path, const ReadOptions& options) {
    // A directory and a missing path are told apart before any reader runs, so the user learns
    // which of the two it was.
    if (!QFileInfo(path).isFile()) {
        throw FileError(QFileInfo::exists(path) ? QStringLiteral("«%1» не файл.").arg(path)
                                                : QStringLiteral("Файл «%1» не найден.").arg(path));
    }
    if (IsCsv(path)) {
        // Asking for a sheet of a text table is an error, not silently ignored.
        if (!options.sheet.isEmpty())
            throw FileError(QStringLiteral("В файле «%1» нет листов: лист выбирается только в книге .xlsx.")
                                .arg(QFileInfo(path).fileName()));
        return std::make_unique<CsvReader>(path);
    }
    if (IsBookFile(path)) {
        return std::make_unique<XlsxReader>(path, options.sheet);
    }
    // Unsupported throws, so the function never falls off its end.
    Unsupported(path);
}

std::unique_ptr<TableWriter> CreateTable(const QString& path, const QString& finalPath,
                                         const TableReader& input) {
    if (IsCsv(finalPath)) {
        // A CSV reader hands on its format; any other input, such as an .xlsx, gets a default
        // CsvFormat.
        const auto* csv = dynamic_cast<const CsvReader*>(&input);
        return std::make_unique<CsvWriter>(path, csv != nullptr ? csv->Format() : CsvFormat(), finalPath);
    }
    if (IsBookFile(finalPath)) {
        // A book priced into a book is the same book with our columns; other tables make a new one.
        if (const auto* book = dynamic_cast<const XlsxReader*>(&input))
            return std::make_unique<XlsxBookPatcher>(path, *book, finalPath);
        return std::make_unique<XlsxWriter>(path, finalPath);
    }
    // The kind is decided by finalPath, the name the table ends up with; path only says where the
    // bytes go first.
    Unsupported(finalPath);
}

QStringList TableSheets(const QString& path) {
    // Text tables have no sheets, so no file is opened for them.
    if (!IsBookFile(path)) return {};
    try {
        return XlsxSheetNames(path);
    } catch (...) {
        // Any failure reading the book, running out of memory included, is rethrown as a FileError
        // naming the file.
        RethrowAsFileError(QStringLiteral("прочитать листы книги"), path);
    }
}

QStringList TableSaveFilters(const QString& first) {
    const QString csv = QStringLiteral("Таблица CSV (*.csv)");
    const QString book = QStringLiteral("Книга Excel (*.xlsx)");
    // first may be a full name or a bare ending: "xlsx" and "итог.xlsx" both put the book entry
    // first, and anything else, an empty text included, puts CSV first.
    return IsBookFile(first) || first.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0
               ? QStringList{book, csv}
               : QStringList{csv, book};
}

QString SuffixOfFilter(const QString& filter) {
    // The ending lies between "(*." and the next ")": "Книга Excel (*.xlsx)" gives "xlsx", and a
    // filter without "(*." gives an empty text.
    const qsizetype star = filter.indexOf(QStringLiteral("(*."));
    if (star < 0) return {};
    const qsizetype end = filter.indexOf(QLatin1Char(')'), star);
    return end < 0 ? QString() : filter.mid(star + 3, end - star - 3);
}

QString NameAsTyped(const QString& path) {
    // Matching ignores case and drops only the last ending: "итог.xlsx.csv" becomes "итог.xlsx",
    // and any other name is returned unchanged.
    for (const QLatin1String doubled : {QLatin1String(".xlsx.csv"), QLatin1String(".csv.xlsx")}) {
        const QString name = QFileInfo(path).fileName();
        // Only a name with something before the two endings: ".xlsx.csv" alone names nothing else.
        if (name.size() > doubled.size() && name.endsWith(doubled, Qt::CaseInsensitive))
            return path.left(path.lastIndexOf(QLatin1Char('.')));
    }
    return path;
}

namespace {

// Whether a file name fits the system's bound on one name: 255 UTF-16 units on Windows, 255
// bytes in the file system's encoding elsewhere.
bool NameFits(const QString& name) {
#ifdef _WIN32
    return name.size() <= 255;
#else
    return QFile::encodeName(name).size() <= 255;
#endif
}

} // namespace

QString DefaultOutputPath(const QString& input) {
    const QFileInfo info(input);
    // An input without an ending gets a .csv output.
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("csv") : info.suffix();
    // completeBaseName keeps the inner dots, so "дела.v2.xlsx" keeps "дела.v2".
    QString base = info.completeBaseName();
    // The loop ends only when a free name turns up, trying "ВХОД (госпошлина).csv", then "ВХОД
    // (госпошлина 2).csv", and so on.
    for (int n = 1;; ++n) {
        const QString mark =
            n == 1 ? QStringLiteral(" (госпошлина).") : QStringLiteral(" (госпошлина %1).").arg(n);
        // A long name loses letters from its end, never the mark that tells it from the input.
        while (!base.isEmpty() && !NameFits(base + mark + suffix)) base.chop(1);
        const QString path = info.dir().filePath(base + mark + suffix);
        if (!QFileInfo::exists(path)) return path;
    }
}

} // namespace cases
