/*
 * Turns whatever escapes a run into a formats::FileError whose Russian message names the file.
 * RethrowAsFileError must be called from inside a catch block, because its bare throw re-raises
 * the exception in flight. Its catch clauses then sort that exception from the most specific type
 * to the least.
 */
#include "cases/run_failure.h"

#include <QDir>

#include <exception>
#include <new>
#include <system_error>

#include "formats/file_error.h"
#include "priced/priced_table.h"

namespace cases {

using formats::FileError;

QString OutOfMemoryMessage(const QString& doing, const QString& path) {
    return QStringLiteral("Недостаточно памяти, чтобы %1: %2").arg(doing, QDir::toNativeSeparators(path));
}

void RethrowAsFileError(const QString& doing, const QString& path) {
    try {
        // A bare throw with no exception being handled calls std::terminate, so this works only
        // inside a handler.
        throw;
    } catch (const FileError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw FileError(OutOfMemoryMessage(doing, path));
    } catch (const std::system_error& e) {
        // A thread that cannot start for want of room for its stack says so with EAGAIN.
        if (e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory)
            throw FileError(OutOfMemoryMessage(doing, path));
        // Other system errors keep the library's own text in the message, followed by what was
        // being done and the path with native separators.
        throw FileError(QStringLiteral("Внутренняя ошибка программы (%1), не удалось %2: %3")
                            .arg(QString::fromLocal8Bit(e.what()), doing, QDir::toNativeSeparators(path)));
    } catch (const std::exception& e) {
        // Only std::exception types not caught above land here; bad_alloc and system_error derive
        // from it too, so their clauses must come first.
        throw FileError(QStringLiteral("Внутренняя ошибка программы (%1), не удалось %2: %3")
                            .arg(QString::fromLocal8Bit(e.what()), doing, QDir::toNativeSeparators(path)));
    } catch (...) {
        throw FileError(QStringLiteral("Внутренняя ошибка программы, не удалось %1: %2")
                            .arg(doing, QDir::toNativeSeparators(path)));
    }
}

} // namespace cases
