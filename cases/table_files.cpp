#include "cases/table_files.h"

#include <QDir>
#include <QFileInfo>

#include "cases/csv_reader.h"
#include "cases/csv_writer.h"
#include "cases/xlsx_book_patcher.h"
#include "cases/xlsx_reader.h"
#include "cases/xlsx_writer.h"

namespace cases {

namespace {

bool IsCsv(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("tsv");
}

bool IsXlsx(const QString& path) {
    return QFileInfo(path).suffix().toLower() == QLatin1String("xlsx");
}

[[noreturn]] void Unsupported(const QString& path) {
    throw CaseFileError(QStringLiteral("Файл «%1» не таблица, которую читает программа: нужен файл %2.")
                            .arg(QFileInfo(path).fileName(),
                                 QStringLiteral(".") + TableSuffixes().join(QStringLiteral(", ."))));
}

} // namespace

QStringList TableSuffixes() {
    return {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("txt"), QStringLiteral("tsv")};
}

QString TableFileFilter() {
    QStringList patterns;
    for (const QString& suffix : TableSuffixes()) patterns << QStringLiteral("*.") + suffix;
    return QStringLiteral("Таблицы дел (%1)").arg(patterns.join(QLatin1Char(' ')));
}

std::unique_ptr<TableReader> OpenTable(const QString& path, const ReadOptions& options) {
    if (!QFileInfo(path).isFile()) {
        throw CaseFileError(QFileInfo::exists(path) ? QStringLiteral("«%1» не файл.").arg(path)
                                                    : QStringLiteral("Файл «%1» не найден.").arg(path));
    }
    if (IsCsv(path)) {
        if (!options.sheet.isEmpty())
            throw CaseFileError(
                QStringLiteral("В файле «%1» нет листов: лист выбирается только в книге .xlsx.")
                    .arg(QFileInfo(path).fileName()));
        return std::make_unique<CsvReader>(path);
    }
    if (IsXlsx(path)) return std::make_unique<XlsxReader>(path, options.sheet);
    Unsupported(path);
}

std::unique_ptr<TableWriter> CreateTable(const QString& path, const QString& finalPath,
                                         const TableReader& input) {
    if (IsCsv(finalPath)) {
        const auto* csv = dynamic_cast<const CsvReader*>(&input);
        return std::make_unique<CsvWriter>(path, csv != nullptr ? csv->Format() : CsvFormat());
    }
    if (IsXlsx(finalPath)) {
        // A book priced into a book is the same book with our columns; other tables make a new one.
        if (const auto* book = dynamic_cast<const XlsxReader*>(&input))
            return std::make_unique<XlsxBookPatcher>(path, *book);
        return std::make_unique<XlsxWriter>(path);
    }
    Unsupported(finalPath);
}

QStringList TableSheets(const QString& path) {
    if (!IsXlsx(path)) return {};
    return XlsxSheetNames(path);
}

QString DefaultOutputPath(const QString& input) {
    const QFileInfo info(input);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("csv") : info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" (госпошлина).") + suffix);
}

} // namespace cases
