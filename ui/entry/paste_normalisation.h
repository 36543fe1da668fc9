#pragma once

#include <QString>

namespace entry {

// What a paste into the mass list inserts, each decimal point or comma written as
// `separator`, lines joined by CR LF with none after the last.
//
// A column (several lines, no tab) keeps its rows: each pasted line gives one line,
// the amount it reads as whole, or an empty line when it reads as none, so every
// result stays beside its own cell. A final empty line (the break after the last
// cell) is no row of its own.
//
// Anything else (one line, or rows of tab-separated cells) keeps only its numbers,
// one a line: a line that reads whole as one written amount gives that amount,
// other lines each number in them. A text without a single digit comes back
// unchanged.
QString NormalisePastedText(const QString& text, QChar separator);

} // namespace entry
