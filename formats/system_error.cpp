/*
 * Turns system and Qt file errors into Russian reasons for the user. LastSystemError must be read
 * right after the failed call, before any other call on the thread can replace the code.
 * SystemErrorText looks that code up in the table for the platform, and FileErrorText prefers such
 * a code over the coarser kind of error a QFileDevice reports. A code in no table comes out as its
 * number.
 */
#include "formats/system_error.h"

#include <cerrno>
#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#endif

namespace formats {

int LastSystemError() {
#ifdef _WIN32
    return static_cast<int>(GetLastError());
#else
    return errno;
#endif
}

namespace {

struct Reason {
    int code;
    const char* text; // UTF-8
};

#ifdef _WIN32
// Win32 codes, as GetLastError gives them. Several codes share one text because the user needs the
// same advice for each.
constexpr Reason kSystemReasons[] = {
    {ERROR_FILE_NOT_FOUND, "файл не найден"},
    {ERROR_PATH_NOT_FOUND, "папка не найдена"},
    {ERROR_ACCESS_DENIED, "нет доступа (нет прав на запись или файл открыт в другой программе)"},
    {ERROR_SHARING_VIOLATION, "файл открыт в другой программе"},
    {ERROR_LOCK_VIOLATION, "файл открыт в другой программе"},
    {ERROR_DISK_FULL, "нет места на диске"},
    {ERROR_HANDLE_DISK_FULL, "нет места на диске"},
    {ERROR_WRITE_PROTECT, "диск защищен от записи"},
    {ERROR_FILENAME_EXCED_RANGE, "слишком длинное имя файла"},
    {ERROR_INVALID_NAME, "недопустимое имя файла"},
    {ERROR_ALREADY_EXISTS, "файл уже существует"},
    {ERROR_FILE_EXISTS, "файл уже существует"},
    {ERROR_NOT_READY, "устройство не готово"},
    {ERROR_BAD_NETPATH, "сетевая папка недоступна"},
    {ERROR_NETWORK_ACCESS_DENIED, "сетевая папка недоступна"},
    {ERROR_UNEXP_NET_ERR, "сетевая папка недоступна"},
    {ERROR_NOT_SAME_DEVICE, "файл нельзя перенести на другой диск"},
};

// The file system library's generic codes are errno values even on Windows.
constexpr Reason kGenericReasons[] = {
    {ENOENT, "нет такого файла или папки"},
    {EACCES, "нет доступа (нет прав на запись или файл открыт в другой программе)"},
    {ENOSPC, "нет места на диске"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
};
#else
// Here the system and generic categories both carry errno values, so this one table serves both
// overloads. EDQUOT is listed only where the platform defines it.
constexpr Reason kSystemReasons[] = {
    {ENOENT, "нет такого файла или папки"},
    {EACCES, "нет прав доступа"},
    {EPERM, "нет прав доступа"},
    {ENOSPC, "нет места на диске"},
#ifdef EDQUOT
    {EDQUOT, "превышена дисковая квота"},
#endif
    {EROFS, "диск доступен только для чтения"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EISDIR, "это папка, а не файл"},
    {ENOTDIR, "часть пути — не папка"},
    {EEXIST, "файл уже существует"},
    {EBUSY, "файл занят другой программой"},
    {ETXTBSY, "файл занят другой программой"},
    {EIO, "ошибка ввода-вывода"},
    {EMFILE, "открыто слишком много файлов"},
    {ENFILE, "открыто слишком много файлов"},
    {EXDEV, "файл нельзя перенести на другой диск"},
    {EFBIG, "файл слишком велик"},
    {EINVAL, "недопустимое имя или операция"},
};
#endif

// A code we do not know is given by its number.
template <std::size_t N> QString ReasonOf(const Reason (&reasons)[N], int code) {
    // A linear search over a short table where the first match wins: code 1234, in no table, gives
    // "системная ошибка 1234".
    for (const Reason& reason : reasons)
        if (reason.code == code) return QString::fromUtf8(reason.text);
    return QStringLiteral("системная ошибка %1").arg(code);
}

} // namespace

QString SystemErrorText(int code) {
    return ReasonOf(kSystemReasons, code);
}

QString SystemErrorText(const std::error_code& error) {
#ifdef _WIN32
    // A generic-category value is an errno number such as ENOENT, which kSystemReasons would read
    // as the Win32 code of the same number. A system-category value is a Win32 code.
    if (error.category() == std::generic_category()) return ReasonOf(kGenericReasons, error.value());
#endif
    return SystemErrorText(error.value());
}

QString FileErrorText(const QFileDevice& file, int code) {
    // A nonzero code from the system is more precise than Qt's kind of error, so it wins. With
    // code 0 and a WriteError, the result is "ошибка записи".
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
    // Every other kind, NoError included, gets the generic text below.
    default:
        break;
    }
    return QStringLiteral("неизвестная ошибка");
}

} // namespace formats
