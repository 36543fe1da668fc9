#pragma once
// A failure that is not the file's fault, told as the file's: memory run out, a thread that could
// not start, anything else thrown from below. The front ends show formats::FileError's message and
// carry on, so whatever else escapes a run becomes one, in Russian, naming the file.

#include <QString>

#include "formats/file_error.h"

namespace cases {

// From inside a catch block: rethrows the exception being handled as a formats::FileError that says
// the program could not `doing` ("рассчитать таблицу") the file `path`; a formats::FileError (a
// cancel included) is rethrown as it is.
[[noreturn]] void RethrowAsFileError(const QString& doing, const QString& path);

// The message for memory run out while doing `doing` to `path`.
QString OutOfMemoryMessage(const QString& doing, const QString& path);

} // namespace cases
