// Whatever is pasted into the mass list, what goes in is only numbers: ASCII
// digits, the separator in force, and CR LF between them, every digit of the pasted
// text kept in its order. A text without a digit goes in unchanged. Normalising
// the result again changes nothing. A slow input shows up as a libFuzzer timeout.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_text.h"
#include "ui/entry/paste_normalisation.h"

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

[[noreturn]] void Fail(const char* what, const QString& pasted, const QString& kept, QChar separator) {
    std::fprintf(stderr, "paste normalisation: %s (separator U+%04X)\n", what,
                 static_cast<unsigned>(separator.unicode()));
    fuzz::PrintText("pasted", std::u16string_view(reinterpret_cast<const char16_t*>(pasted.utf16()),
                                                  static_cast<std::size_t>(pasted.size())));
    fuzz::PrintText("kept", std::u16string_view(reinterpret_cast<const char16_t*>(kept.utf16()),
                                                static_cast<std::size_t>(kept.size())));
    std::abort();
}

QString DigitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (IsAsciiDigit(c)) digits += c;
    return digits;
}

// Lines joined by CR LF, each digits, or digits, the separator and digits.
bool IsNumberList(const QString& text, QChar separator) {
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        qsizetype i = 0;
        const auto digitsFrom = [&] {
            const qsizetype start = i;
            while (i < line.size() && IsAsciiDigit(line[i])) ++i;
            return i > start;
        };
        if (!digitsFrom()) return false;
        if (i < line.size()) {
            if (line[i] != separator) return false;
            ++i;
            if (!digitsFrom()) return false;
        }
        if (i != line.size()) return false;
    }
    return true;
}

QString Decode(const std::uint8_t* data, std::size_t size, int how) {
    switch (how) {
    case 0:
        return QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    case 1:
        return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    default: {
        const std::u16string units = fuzz::Utf16Text(data, size);
        return QString::fromStdU16String(units);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const QChar separator = (mode & 1) != 0 ? QChar(u'.') : QChar(u',');
    const QString pasted = Decode(data + 1, size - 1, (mode >> 1) % 3);

    const QString kept = entry::NormalisePastedText(pasted, separator);
    const QString digits = DigitsOf(pasted);
    if (digits.isEmpty()) {
        if (kept != pasted) Fail("a text without a digit was changed", pasted, kept, separator);
        return 0;
    }
    if (!IsNumberList(kept, separator)) Fail("not a list of numbers", pasted, kept, separator);
    if (DigitsOf(kept) != digits) Fail("digits lost, added or reordered", pasted, kept, separator);
    if (entry::NormalisePastedText(kept, separator) != kept)
        Fail("a second pass changed it", pasted, kept, separator);
    return 0;
}
