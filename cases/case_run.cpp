#include "cases/case_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#include "cases/case_pricer.h"
#include "cases/run_failure.h"
#include "formats/file_error.h"
#include "formats/system_error.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace cases {

using formats::FileError;
using formats::FileErrorText;
using formats::kHeaderSearchRows;
using formats::LastSystemError;
using formats::Row;
using formats::SystemErrorText;
using formats::TableReader;
using priced::RowResult;
using priced::Summary;
using priced::TableWriter;

namespace {

// How many rows pass between two looks at the progress and the cancel flag.
constexpr qint64 kRowsPerLook = 1024;

// How many of the rows that were not priced the summary names.
constexpr std::size_t kErrorsNoted = 10;

void Add(tariff::Money& total, tariff::Money amount) {
    if (__builtin_add_overflow(total, amount, &total))
        throw FileError(QStringLiteral("Сумма по файлу вышла за пределы расчета."));
}

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

// An empty file beside `target` to write it into first, so that the rename at the end is one step
// of the same file system. It is created as any new file is, so the table gets the permissions a
// file saved there would get. Its name is short and of its own, so that any name the system
// allows for the target works: a name made from the target's would be longer than it.
QString CreatePart(const QString& output) {
    const QFileInfo target(output);
    for (int attempt = 0;; ++attempt) {
        const QString partPath =
            target.dir().filePath(QStringLiteral(".stavron-%1.part")
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile part(partPath);
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return partPath;
        const int code = LastSystemError();
        if (attempt >= 16 || !target.dir().exists())
            throw FileError(QStringLiteral("Не удалось создать файл «%1» в папке «%2»: %3.")
                                .arg(target.fileName(), QDir::toNativeSeparators(target.absolutePath()),
                                     target.dir().exists() ? FileErrorText(part, code)
                                                           : QStringLiteral("папка не найдена")));
    }
}

void Rename(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    if (error)
        throw FileError(QStringLiteral("Не удалось записать файл «%1»: %2.")
                            .arg(QDir::toNativeSeparators(to), SystemErrorText(error)));
}

// A spreadsheet that holds a file open leaves its lock file beside it: Excel "~$ИМЯ" (the first
// one or two letters of a long name given up for the "~$"), LibreOffice ".~lock.ИМЯ#".
bool LockedBySpreadsheet(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QDir dir = info.dir();
    for (const QString& lock : {QStringLiteral("~$") + name, QStringLiteral("~$") + name.mid(1),
                                QStringLiteral("~$") + name.mid(2), QStringLiteral(".~lock.") + name + u'#'})
        if (QFileInfo::exists(dir.filePath(lock))) return true;
#ifdef _WIN32
    // A file that another program holds open cannot be replaced: asked for alone, it is refused.
    if (info.exists()) {
        const std::wstring wide = QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString();
        const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
        }
        CloseHandle(h);
    }
#endif
    return false;
}

} // namespace

void CheckTarget(const QString& input, const QString& output) {
    if (!input.isEmpty() && (SameFile(input, output) ||
                             QFileInfo(input).absoluteFilePath() == QFileInfo(output).absoluteFilePath()))
        throw FileError(
            QStringLiteral("Результат нельзя записать в сам входной файл «%1»: выберите другое имя.")
                .arg(QDir::toNativeSeparators(input)));
    if (QFileInfo(output).isDir())
        throw FileError(QStringLiteral("«%1» — папка, а не файл.").arg(QDir::toNativeSeparators(output)));
    if (LockedBySpreadsheet(output))
        throw FileError(QStringLiteral("Файл «%1» открыт в другой программе (например, в Excel или "
                                       "LibreOffice): закройте его или выберите другое имя.")
                            .arg(QDir::toNativeSeparators(output)));
}

CancelledError::CancelledError() : FileError(QStringLiteral("Расчет отменен.")) {}

namespace {

// A priced row in the run's figures; `number` is the row's number as a spreadsheet shows it.
void Count(Summary& summary, const RowResult& result, qint64 number) {
    ++summary.rows;
    if (result.duty) {
        ++summary.priced;
        if (result.courtOrderOverLimit) ++summary.courtOrdersOverLimit;
        Add(summary.totalDuty, *result.duty);
        Add(summary.totalToPay, *result.toPay);
    } else {
        ++summary.errors;
        if (summary.firstErrors.size() < kErrorsNoted) summary.firstErrors.push_back({number, result.error});
    }
}

} // namespace

Summary PriceTable(TableReader& reader, TableWriter& writer, const tariff::TDutyParams& options,
                   const RunControl& control, const NamedColumns& named) {
    const auto look = [&control, &reader] {
        if (control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed))
            throw CancelledError();
        if (control.progress) control.progress(reader.Permille());
    };
    // The header is the first of the first rows that holds a claim column; a title or a note
    // above it passes through as it stands.
    std::vector<Row> above;
    Row row;
    qint64 number = 0; // the row's number as a spreadsheet shows it
    bool found = false;
    while (static_cast<qsizetype>(above.size()) < kHeaderSearchRows && reader.ReadRow(row)) {
        ++number;
        if (IsHeader(row, named)) {
            found = true;
            break;
        }
        above.push_back(row);
    }
    if (!found) {
        // The message shows the first row that holds anything, as the header it would have been.
        for (const Row& r : above)
            if (HoldsAnything(r)) [[maybe_unused]]
                const CasePricer refused(r, options, named);
        throw FileError(QStringLiteral("В файле нет ни одной строки с данными."));
    }
    CasePricer pricer(row, options, named);
    pricer.SetQuestionMarkIsRubleSign(reader.LostRubleSign());
    for (const Row& r : above) writer.WriteRow(r, RowResult{});
    above.clear();
    writer.WriteHeader(row);

    Summary summary;
    qint64 seen = 0;
    while (reader.ReadRow(row)) {
        ++number;
        if (++seen % kRowsPerLook == 0) look();
        if (!HoldsAnything(row) || IsTotalsRow(row)) {
            writer.WriteRow(row, RowResult{});
            continue;
        }
        const RowResult result = pricer.Price(row);
        writer.WriteRow(row, result);
        Count(summary, result, number);
    }
    look();
    summary.columns = pricer.Sources();
    writer.Finish(summary);
    if (control.progress) control.progress(1000);
    return summary;
}

namespace {

Summary PriceFileAsIs(const QString& input, const QString& output, const tariff::TDutyParams& options,
                      const ReadOptions& readOptions, const RunControl& control) {
    CheckTarget(input, output);

    std::unique_ptr<TableReader> reader = OpenTable(input, readOptions);

    const QString partPath = CreatePart(output);

    Summary summary;
    try {
        std::unique_ptr<TableWriter> writer = CreateTable(partPath, output, *reader);
        summary = PriceTable(*reader, *writer, options, control, readOptions.columns);
        writer.reset();
        reader.reset();
        Rename(partPath, output);
    } catch (...) {
        QFile::remove(partPath);
        throw;
    }
    return summary;
}

} // namespace

Summary PriceFile(const QString& input, const QString& output, const tariff::TDutyParams& options,
                  const ReadOptions& readOptions, const RunControl& control) {
    try {
        return PriceFileAsIs(input, output, options, readOptions, control);
    } catch (...) {
        RethrowAsFileError(QStringLiteral("рассчитать таблицу"), input);
    }
}

Summary PriceInto(TableReader& reader, const QString& output, const tariff::TDutyParams& options,
                  const NamedColumns& named, const RunControl& control) {
    CheckTarget(QString(), output);
    const QString partPath = CreatePart(output);
    Summary summary;
    try {
        std::unique_ptr<TableWriter> writer = CreateTable(partPath, output, reader);
        summary = PriceTable(reader, *writer, options, control, named);
        writer.reset();
        Rename(partPath, output);
    } catch (...) {
        QFile::remove(partPath);
        throw;
    }
    return summary;
}

void PlaceTable(const QString& from, const QString& to, const QString& input) {
    CheckTarget(input, to);
    const QString partPath = CreatePart(to);
    try {
        QFile::remove(partPath); // QFile::copy does not write over a file
        QFile source(from);
        if (!source.copy(partPath))
            throw FileError(QStringLiteral("Не удалось записать файл «%1»: %2.")
                                .arg(QDir::toNativeSeparators(to), FileErrorText(source, LastSystemError())));
        Rename(partPath, to);
    } catch (...) {
        QFile::remove(partPath);
        throw;
    }
}

} // namespace cases
