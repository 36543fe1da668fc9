#pragma once
// The system's reasons for a file that cannot be opened, written or renamed, told in Russian: the
// texts the system and Qt give are English, and a user of this program reads Russian.

#include <QFileDevice>
#include <QString>

#include <system_error>

namespace formats {

// The code of the last failed call of the system on this thread (errno; GetLastError on Windows).
int LastSystemError();

// The reason a code of the system gives, in Russian ("нет места на диске"); a code we do not
// know is given by its number.
QString SystemErrorText(int code);

// The reason of an error of the file system library: its code is the system's.
QString SystemErrorText(const std::error_code& error);

// Why a file failed, from the code taken right after the failed call, or from the kind of error
// the file reports where the system left no code.
QString FileErrorText(const QFileDevice& file, int code);

} // namespace formats
