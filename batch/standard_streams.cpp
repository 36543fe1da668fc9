#include "batch/standard_streams.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>

#include "cases/system_error.h"
#include "cases/table.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace batch {

void UseBinaryStandardStreams() {
#ifdef _WIN32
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

std::unique_ptr<QIODevice> StandardInput() {
    auto in = std::make_unique<QFile>();
    if (!in->open(stdin, QIODevice::ReadOnly))
        throw cases::CaseFileError(
            QStringLiteral("Стандартный ввод не открывается для чтения: %1.").arg(in->errorString()));
    return in;
}

void CopyToStandardOutput(const QString& path) {
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly)) {
        const int code = cases::LastSystemError();
        throw cases::CaseFileError(
            QStringLiteral("Не удалось прочитать рассчитанную таблицу «%1»: %2.")
                .arg(QDir::toNativeSeparators(path), cases::FileErrorText(table, code)));
    }
    std::fflush(stdout);
    QByteArray chunk;
    for (;;) {
        chunk = table.read(qint64{1} << 20);
        if (chunk.isEmpty()) break;
        if (std::fwrite(chunk.constData(), 1, static_cast<std::size_t>(chunk.size()), stdout) !=
            static_cast<std::size_t>(chunk.size()))
            break;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        throw cases::CaseFileError(QStringLiteral("Не удалось записать таблицу в стандартный вывод: %1.")
                                       .arg(cases::SystemErrorText(errno)));
    if (table.error() != QFileDevice::NoError)
        throw cases::CaseFileError(QStringLiteral("Не удалось прочитать рассчитанную таблицу «%1»: %2.")
                                       .arg(QDir::toNativeSeparators(path), table.errorString()));
}

} // namespace batch
