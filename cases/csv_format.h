#pragma once
// How a CSV file is written: its encoding, delimiter and line end. A table written back from a CSV
// keeps those of its input, so that the office that made it opens it as it opened its own.

#include <QByteArray>

#include "cases/text_encoding.h"

namespace cases {

struct CsvFormat {
    // What a Russian spreadsheet opens as it is, where there is no input to follow.
    TextEncoding encoding = TextEncoding::Utf8WithBom;
    char delimiter = ';';
    QByteArray lineEnd = "\r\n";
};

} // namespace cases
