#pragma once
// Turning fuzzer bytes into the texts a user could type or paste, and printing a
// text that broke something so it can be read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace fuzz {

// One character per byte: the grammar's characters are all Latin-1, so the fuzzer
// reaches them fastest this way.
inline std::u16string Latin1Text(const std::uint8_t* data, std::size_t size) {
    return std::u16string(data, data + size);
}

// UTF-16 code units from byte pairs, little end first: every character, lone
// surrogates included.
inline std::u16string Utf16Text(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    text.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    return text;
}

// ASCII as it is, everything else as \uXXXX.
inline void PrintText(const char* label, std::u16string_view text) {
    std::fprintf(stderr, "%s \"", label);
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"')
            std::fputc(static_cast<int>(c), stderr);
        else
            std::fprintf(stderr, "\\u%04X", static_cast<unsigned>(c));
    }
    std::fprintf(stderr, "\" (%zu code units)\n", text.size());
}

} // namespace fuzz
