/*
 * Maps an operating system error code to a short Russian phrase for a user's message.
 * LastSystemError reads the calling thread's last code (GetLastError on Windows, errno elsewhere),
 * so it must be read right after the failing call, before another call overwrites it. The int
 * overload of SystemErrorText names the commonest file errors of the platform and falls back to
 * the bare number. The std::error_code overload first takes the standard library's generic codes
 * on Windows, and FileErrorText prefers a system code over what a QFileDevice reports.
 */
#include "cases/system_error.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace cases {

int LastSystemError() {
#ifdef _WIN32
    // The DWORD is cast to int so both platforms share one code type, which SystemErrorText
    // compares against the Windows constants.
    return static_cast<int>(GetLastError());
#else
    return errno;
#endif
}

QString SystemErrorText(int code) {
#ifdef _WIN32
    // These are Windows codes only; several codes that mean the same thing to a user share one
    // phrase, such as a sharing and a lock violation.
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return QStringLiteral("файл не найден");
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("папка не найдена");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("нет доступа (нет прав на запись или файл открыт в другой программе)");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("файл открыт в другой программе");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("нет места на диске");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("диск защищен от записи");
    case ERROR_FILENAME_EXCED_RANGE:
        return QStringLiteral("слишком длинное имя файла");
    case ERROR_INVALID_NAME:
        return QStringLiteral("недопустимое имя файла");
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return QStringLiteral("файл уже существует");
    case ERROR_NOT_READY:
        return QStringLiteral("устройство не готово");
    case ERROR_BAD_NETPATH:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_UNEXP_NET_ERR:
        return QStringLiteral("сетевая папка недоступна");
    case ERROR_NOT_SAME_DEVICE:
        return QStringLiteral("файл нельзя перенести на другой диск");
    default:
        break;
    }
#else
    switch (code) {
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case ENOSPC:
        return QStringLiteral("нет места на диске");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
#endif
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("часть пути — не папка");
    case EEXIST:
        return QStringLiteral("файл уже существует");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят другой программой");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EXDEV:
        return QStringLiteral("файл нельзя перенести на другой диск");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case EINVAL:
        return QStringLiteral("недопустимое имя или операция");
    default:
        break;
    }
#endif
    // Any code not listed, on either platform, is shown by number: 1234 gives "системная ошибка
    // 1234".
    return QStringLiteral("системная ошибка %1").arg(code);
}

QString SystemErrorText(const std::error_code& error) {
    // On Windows a generic-category value is an errno number, which the int overload would misread
    // as a Windows code, so it gets its own small table. Every other category, and generic codes
    // elsewhere, goes to the int overload.
    if (error.category() == std::generic_category()) {
#ifdef _WIN32
        // The library's generic codes are errno values even on Windows.
        switch (error.value()) {
        case ENOENT:
            return QStringLiteral("нет такого файла или папки");
        case EACCES:
            return QStringLiteral("нет доступа (нет прав на запись или файл открыт в другой программе)");
        case ENOSPC:
            return QStringLiteral("нет места на диске");
        case ENAMETOOLONG:
            return QStringLiteral("слишком длинное имя файла");
        default:
            // A generic code outside these four keeps its number rather than taking a Windows
            // phrase for the same number.
            return QStringLiteral("системная ошибка %1").arg(error.value());
        }
#endif
    }
    return SystemErrorText(error.value());
}

QString FileErrorText(const QFileDevice& file, int code) {
    // A nonzero system code is more specific than the device's error class and wins; zero falls
    // through to file.error().
    if (code != 0) return SystemErrorText(code);
    switch (file.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("ошибка чтения");
    case QFileDevice::WriteError:
        return QStringLiteral("ошибка записи");
    case QFileDevice::ResourceError:
        return QStringLiteral("нет места на диске или не хватает системных ресурсов");
    case QFileDevice::OpenError:
        return QStringLiteral("файл не открывается");
    case QFileDevice::PermissionsError:
        return QStringLiteral("нет прав доступа");
    case QFileDevice::RenameError:
        return QStringLiteral("не удалось переименовать");
    case QFileDevice::RemoveError:
        return QStringLiteral("не удалось удалить");
    case QFileDevice::CopyError:
        return QStringLiteral("не удалось скопировать");
    // NoError and every kind not listed end with the generic phrase.
    default:
        break;
    }
    return QStringLiteral("неизвестная ошибка");
}

} // namespace cases
