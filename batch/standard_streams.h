#pragma once
// Standard input and output as the table's own streams: `stavron-batch -` reads the table from
// the program before it in a pipe and hands the priced table to the one after it.

#include <QIODevice>
#include <QString>

#include <cstdio>
#include <memory>

#include "formats/file_error.h"

namespace batch {

// The name that stands for standard input as the input, and for standard output as the output.
inline const QString kStandardStream = QStringLiteral("-");

// Standard input and output carry bytes as they are: on Windows, where they translate line ends
// and stop at Ctrl+Z in text mode, they are switched to binary.
void UseBinaryStandardStreams();

// Whether the stream goes to a terminal (a console window), rather than into a file or a pipe.
bool IsTerminal(std::FILE* stream);

// Standard input, open for reading, to its end.
std::unique_ptr<QIODevice> StandardInput();

// The whole file onto standard output. Throws formats::FileError where it cannot be written.
void CopyToStandardOutput(const QString& path);

} // namespace batch
