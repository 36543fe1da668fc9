#include "cases/case_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#include "cases/case_pricer.h"

namespace cases {

namespace {

// How many rows pass between two looks at the progress and the cancel flag.
constexpr qint64 kRowsPerLook = 1024;

void Add(tariff::Money& total, tariff::Money amount) {
    if (__builtin_add_overflow(total, amount, &total))
        throw CaseFileError(QStringLiteral("Сумма по файлу вышла за пределы расчета."));
}

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

// An empty file beside `target` to write it into first, so that the rename at the end is one step
// of the same file system. It is created as any new file is, so the table gets the permissions a
// file saved there would get.
QString CreatePart(const QString& output) {
    const QFileInfo target(output);
    for (int attempt = 0;; ++attempt) {
        const QString partPath =
            target.dir().filePath(QStringLiteral(".%1.%2.part")
                                      .arg(target.fileName())
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile part(partPath);
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return partPath;
        if (attempt >= 16 || !target.dir().exists())
            throw CaseFileError(
                QStringLiteral("Не удалось создать файл в папке «%1»: %2")
                    .arg(QDir::toNativeSeparators(target.absolutePath()), part.errorString()));
    }
}

void Rename(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    if (error)
        throw CaseFileError(QStringLiteral("Не удалось записать файл «%1»: %2")
                                .arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(error.message())));
}

void RefuseInput(const QString& input, const QString& output) {
    if (SameFile(input, output) ||
        QFileInfo(input).absoluteFilePath() == QFileInfo(output).absoluteFilePath())
        throw CaseFileError(
            QStringLiteral("Результат нельзя записать в сам входной файл «%1»: выберите другое имя.")
                .arg(QDir::toNativeSeparators(input)));
    if (QFileInfo(output).isDir())
        throw CaseFileError(QStringLiteral("«%1» — папка, а не файл.").arg(QDir::toNativeSeparators(output)));
}

} // namespace

CancelledError::CancelledError() : CaseFileError(QStringLiteral("Расчет отменен.")) {}

Summary PriceTable(TableReader& reader, TableWriter& writer, const tariff::TDutyParams& options,
                   const RunControl& control) {
    const auto look = [&control, &reader] {
        if (control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed))
            throw CancelledError();
        if (control.progress) control.progress(reader.Permille());
    };
    Row row;
    for (;;) {
        if (!reader.ReadRow(row))
            throw CaseFileError(QStringLiteral("В файле нет ни одной строки с данными."));
        if (HoldsAnything(row)) break;
        writer.WriteRow(row, RowResult{});
    }
    const CasePricer pricer(row, options);
    writer.WriteHeader(row);

    Summary summary;
    qint64 seen = 0;
    while (reader.ReadRow(row)) {
        if (++seen % kRowsPerLook == 0) look();
        const RowResult result = pricer.Price(row);
        writer.WriteRow(row, result);
        if (!HoldsAnything(row)) continue;
        ++summary.rows;
        if (result.duty) {
            ++summary.priced;
            if (result.courtOrderOverLimit) ++summary.courtOrdersOverLimit;
            Add(summary.totalDuty, *result.duty);
            Add(summary.totalToPay, *result.toPay);
        } else {
            ++summary.errors;
        }
    }
    look();
    writer.Finish(summary);
    if (control.progress) control.progress(1000);
    return summary;
}

Summary PriceFile(const QString& input, const QString& output, const tariff::TDutyParams& options,
                  const ReadOptions& readOptions, const RunControl& control) {
    RefuseInput(input, output);

    std::unique_ptr<TableReader> reader = OpenTable(input, readOptions);

    const QString partPath = CreatePart(output);

    Summary summary;
    try {
        std::unique_ptr<TableWriter> writer = CreateTable(partPath, output, *reader);
        summary = PriceTable(*reader, *writer, options, control);
        writer.reset();
        reader.reset();
        Rename(partPath, output);
    } catch (...) {
        QFile::remove(partPath);
        throw;
    }
    return summary;
}

void PlaceTable(const QString& from, const QString& to, const QString& input) {
    RefuseInput(input, to);
    const QString partPath = CreatePart(to);
    try {
        QFile::remove(partPath); // QFile::copy does not write over a file
        if (!QFile::copy(from, partPath))
            throw CaseFileError(
                QStringLiteral("Не удалось записать файл «%1».").arg(QDir::toNativeSeparators(to)));
        Rename(partPath, to);
    } catch (...) {
        QFile::remove(partPath);
        throw;
    }
}

} // namespace cases
