/*
 * Walks one CSV record as a three-state machine (field start, unquoted run, quoted run), keeping
 * its place in pos_ and state_ so that a call that ran out of bytes resumes there once the record
 * is handed again, grown or moved. Inside quotes memchr finds the next quote; outside, the stop
 * table ends a run.
 */
#include "formats/csv_grammar.h"

#include <cstring>

namespace formats {

namespace {

void Append(QByteArray* text, const char* data, qsizetype from, qsizetype to) {
    if (text != nullptr && to > from) text->append(data + from, to - from);
}

} // namespace

CsvScanner::CsvScanner(QByteArrayView delimiters) {
    for (const char c : delimiters) stops_[static_cast<unsigned char>(c)] = true;
    stops_['\n'] = true;
    stops_['\r'] = true;
}

void CsvScanner::Restart() {
    state_ = State::FieldStart;
    pos_ = 0;
    end_ = 0;
    breakLength_ = 0;
}

CsvScanner::Result CsvScanner::Next(QByteArrayView record, bool final, QByteArray* text) {
    const char* data = record.data();
    const qsizetype size = record.size();
    for (;;) {
        if (pos_ >= size) {
            if (!final) return Result::NeedMoreInput;
            if (state_ == State::Quoted) return Result::UnclosedQuote;
            // With no more bytes to come, the last field ends the record without a break: "a;b"
            // gives Field at 1, then Record at 3 with break length 0.
            return Told(Result::Record, size, 0);
        }
        switch (state_) {
        case State::FieldStart:
            // Only a field's first byte can open quotes.
            if (data[pos_] == '"') {
                ++pos_;
                state_ = State::Quoted;
            } else {
                state_ = State::Unquoted;
            }
            break;
        case State::Quoted: {
            const qsizetype quote = FindByte(data, pos_, size, '"');
            Append(text, data, pos_, quote);
            pos_ = quote;
            if (quote >= size) break;
            // Whether the quote closes the field or is the first of a doubled pair depends on the
            // byte after it.
            if (quote + 1 >= size && !final) return Result::NeedMoreInput;
            // For "a""b" the doubled pair becomes one quote and scanning stays quoted; a lone
            // quote leaves quotes, and bytes after it up to a stop join the field as text.
            if (quote + 1 < size && data[quote + 1] == '"') {
                if (text != nullptr) text->append('"');
                pos_ = quote + 2;
            } else {
                pos_ = quote + 1;
                state_ = State::Unquoted;
            }
            break;
        }
        case State::Unquoted: {
            qsizetype k = pos_;
            while (k < size && !stops_[static_cast<unsigned char>(data[k])]) ++k;
            Append(text, data, pos_, k);
            pos_ = k;
            if (k >= size) break;
            if (data[k] == '\n') return Told(Result::Record, k, 1);
            if (data[k] == '\r') {
                // A CR's line break is two bytes long where an LF follows it.
                if (k + 1 >= size && !final) return Result::NeedMoreInput;
                // A CR last in unfinished input waits, since an LF may follow: "x\r\ny" gives
                // Record at 1 with break length 2.
                return Told(Result::Record, k, k + 1 < size && data[k + 1] == '\n' ? 2 : 1);
            }
            return Told(Result::Field, k, 0);
        }
        }
    }
}

} // namespace formats
