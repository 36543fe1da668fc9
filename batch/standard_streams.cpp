/*
 * Gives a batch run its standard streams. It switches input and output to binary on Windows and
 * tells whether a stream reaches a terminal. Standard input is wrapped in a read-only sequential
 * device that reads through the system's own call and treats a closed pipe as the end of the
 * table. A finished table file is copied onto standard output in chunks, and formats::FileError is
 * thrown where reading or writing fails.
 */
#include "batch/standard_streams.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include "formats/file_error.h"
#include "formats/system_error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace batch {

void UseBinaryStandardStreams() {
#ifdef _WIN32
    // Only the two streams that carry the table change mode; standard error, which carries the
    // report and progress, keeps text mode.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

namespace {

// Standard input read with the system's own call. Qt's file over it takes the end of a pipe on
// Windows, where ReadFile says the writer has gone (ERROR_BROKEN_PIPE), for an error; here it is
// the end of the table.
class StandardInputDevice final : public QIODevice {
public:
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
#ifdef _WIN32
        const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
        DWORD got = 0;
        // ReadFile counts in a DWORD, so one call asks for at most 1 GiB; a sequential device may
        // return fewer bytes than asked.
        const auto ask = static_cast<DWORD>(std::min<qint64>(maxSize, qint64{1} << 30));
        if (!ReadFile(in, data, ask, &got, nullptr)) {
            const DWORD code = GetLastError();
            // A writer that closed its end of the pipe, or the end of a file, returns 0, which is
            // the end of input rather than an error.
            if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
            setErrorString(formats::SystemErrorText(static_cast<int>(code)));
            return -1;
        }
        return static_cast<qint64>(got);
#else
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, data, static_cast<std::size_t>(maxSize));
            if (got >= 0) return static_cast<qint64>(got);
            // A signal that interrupts the read before any byte arrives is retried, not reported.
            if (errno == EINTR) continue;
            setErrorString(formats::SystemErrorText(errno));
            return -1;
        }
#endif
    }
    // The device is only read, so every write is refused.
    qint64 writeData(const char*, qint64) override {
        return -1;
    }
};

} // namespace

std::unique_ptr<QIODevice> StandardInput() {
    auto in = std::make_unique<StandardInputDevice>();
    // Unbuffered: each read goes straight to readData, with no Qt buffer filled ahead of it.
    in->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return in;
}

void CopyToStandardOutput(const QString& path) {
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly)) {
        const int code = formats::LastSystemError();
        throw formats::FileError(
            QStringLiteral("Не удалось прочитать рассчитанную таблицу «%1»: %2.")
                .arg(QDir::toNativeSeparators(path), formats::FileErrorText(table, code)));
    }
    std::fflush(stdout);
    QByteArray chunk;
    for (;;) {
        // Reads of 1 MiB keep memory flat whatever the table's size. An empty chunk means either
        // the end of the file or a failed read, and the check after the loop tells them apart.
        chunk = table.read(qint64{1} << 20);
        if (chunk.isEmpty()) break;
        if (std::fwrite(chunk.constData(), 1, static_cast<std::size_t>(chunk.size()), stdout) !=
            static_cast<std::size_t>(chunk.size()))
            break;
    }
    // A short fwrite ends the loop, and this check reports it, so a failed write is named before
    // any read error.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        throw formats::FileError(QStringLiteral("Не удалось записать таблицу в стандартный вывод: %1.")
                                     .arg(formats::SystemErrorText(formats::LastSystemError())));
    if (table.error() != QFileDevice::NoError)
        throw formats::FileError(QStringLiteral("Не удалось прочитать рассчитанную таблицу «%1»: %2.")
                                     .arg(QDir::toNativeSeparators(path), table.errorString()));
}

} // namespace batch
