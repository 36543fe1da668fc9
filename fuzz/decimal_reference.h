#pragma once
// An amount text read the slow, obviously right way: the grammar step by step and
// the value in decimal digits, rounded half to even, with no binary arithmetic at
// all. The fuzzer holds the engine's fast reader against it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// What the grammar makes of a text: the sign, the digits of the integer and the
// fraction together (leading zeros and all), how many of them are fraction digits,
// and the exponent's value.
struct Reading {
    bool negative = false;
    std::string digits;
    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
};

// Nothing when the text is not an amount.
std::optional<Reading> Read(std::u16string_view text, char16_t separator);

struct Count {
    bool inRange = false;      // the rounded count fits in a signed 64-bit amount
    std::int64_t value = 0;    // valid only in range
    int significantDigits = 0; // digits of N without its leading zeros
    std::int64_t power = 0;    // the count is N * 10^power before rounding
};

// The exact count (ten-thousandths of a ruble) the reading stands for, rounded half to even.
Count Exact(const Reading& reading);

} // namespace reference
