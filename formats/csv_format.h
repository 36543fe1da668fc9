#pragma once
// How a CSV file is written: its encoding, delimiter and line end. A table written back from a CSV
// keeps those of its input, so that the office that made it opens it as it opened its own.

#include <QByteArray>
#include <QChar>

#include "formats/text_encoding.h"

namespace formats {

struct CsvFormat {
    // What a Russian spreadsheet opens as it is, where there is no input to follow.
    TextEncoding encoding = TextEncoding::Utf8WithBom;
    char delimiter = ';';
    QByteArray lineEnd = "\r\n";
};

// A first character that makes a spreadsheet take a text for a formula (or, at the start of a
// field, hide what follows): a text so begun is written with an apostrophe before it, and the
// apostrophe is not read as part of it.
bool IsFormulaStart(QChar c);

} // namespace formats
