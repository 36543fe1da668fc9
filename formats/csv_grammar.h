#pragma once
// The quote rule of a CSV record, as RFC 4180 has it, kept in one place and doing no reading of
// its own: the reader hands it bytes and it says what it found in them, or that it needs more.
// A field that begins with a quote runs to its closing quote, delimiters and line breaks
// included, a doubled quote standing for one; a quote anywhere else is text, and so is whatever
// follows a closing quote up to the next delimiter. A record ends at a line break outside quotes
// (LF, CR LF or a lone CR) or at the end of the input.
//
// Finding a record, splitting it into its fields, counting a header's delimiters and taking a
// quoted field's text all walk through this same scanner, so the four cannot disagree on where
// a quote opens or closes.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstring>

namespace formats {

// The first `byte` in data[from, to), or `to` where there is none: memchr, at memory speed.
inline qsizetype FindByte(const char* data, qsizetype from, qsizetype to, char byte) {
    const void* hit = std::memchr(data + from, byte, static_cast<std::size_t>(to - from));
    return hit != nullptr ? static_cast<const char*>(hit) - data : to;
}

class CsvScanner {
public:
    enum class Result {
        // The input ends before anything can be told: hand the same record again with more
        // bytes after it.
        NeedMoreInput,
        // A field ends at End(), where a delimiter stands; the next field begins past it.
        Field,
        // The record ends at End(), before a line break of BreakLength() bytes (none where the
        // input ended). Its last field ends there too.
        Record,
        // The input ended inside a quoted field.
        UnclosedQuote,
    };

    // `delimiters`: the bytes that separate fields. While a header is read to find its delimiter,
    // every candidate does at once; with none, a field runs to the record's end.
    explicit CsvScanner(QByteArrayView delimiters);

    // Back to the first byte of a record.
    void Restart();

    // Goes on through `record`, the bytes of one record from its first (those it saw already, in
    // the same order, perhaps moved, perhaps with more after them), to the next thing it can
    // tell. `final`: no byte follows the input. With `text`, the field's text is appended to it:
    // the quotes that enclose it gone and each doubled quote made one.
    Result Next(QByteArrayView record, bool final, QByteArray* text = nullptr);

    // Where the field or record last told of ends, from the record's first byte.
    qsizetype End() const { return end_; }
    qsizetype BreakLength() const { return breakLength_; }
    // How far into the record the scanner has read: past the delimiter or the line break last
    // told of, or, where it needs more input, where it stopped.
    qsizetype Position() const { return pos_; }
    // Whether the scanner stands inside a quoted field.
    bool InQuotes() const { return state_ == State::Quoted; }

private:
    enum class State : quint8 { FieldStart, Unquoted, Quoted };

    Result Told(Result result, qsizetype end, qsizetype breakLength) {
        end_ = end;
        breakLength_ = breakLength;
        // Past a delimiter a new field begins; past a line break the caller restarts for the next
        // record anyway.
        pos_ = end + (result == Result::Field ? 1 : breakLength);
        state_ = State::FieldStart;
        return result;
    }

    std::array<bool, 256> stops_{}; // the bytes that end an unquoted run: delimiters, CR and LF
    State state_ = State::FieldStart;
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
    qsizetype breakLength_ = 0;
};

} // namespace formats
