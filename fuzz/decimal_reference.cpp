/*
 * A reference reader of decimal text and its exact conversion to a signed 64-bit count of
 * ten-thousandths. Read takes leading spaces, a sign, digits with one optional separator, and an
 * optional exponent. It keeps the digits as one string, counts those after the separator, and
 * refuses the text where any character remains after trailing spaces. Exact scales those digits by
 * the exponent plus four and rounds what falls below one unit half to even. It sets inRange only
 * where the count fits int64.
 */
#include "decimal_reference.h"

#include <cstddef>

namespace reference {

namespace {

// Wide enough for a 19-digit magnitude plus the rounding step, and for negating 2^63.
__extension__ using Wide = __int128;
__extension__ using UWide = unsigned __int128;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<Reading> Read(std::u16string_view text, char16_t separator) {
    Reading r;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) -> char16_t { return k < text.size() ? text[k] : char16_t{0}; };
    const auto more = [&] { return i < text.size(); };

    while (more() && at(i) == u' ') ++i;
    if (more() && (at(i) == u'+' || at(i) == u'-')) r.negative = at(i++) == u'-';

    const std::size_t before = i;
    while (more() && IsDigit(at(i))) r.digits += static_cast<char>(at(i++));
    if (more() && at(i) == separator) {
        ++i;
        while (more() && IsDigit(at(i))) {
            r.digits += static_cast<char>(at(i++));
            ++r.fractionDigits;
        }
    }
    // A lone separator counts; a lone sign does not.
    if (i == before) return std::nullopt;

    if (more() && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        bool minus = false;
        if (more() && (at(i) == u'+' || at(i) == u'-')) minus = at(i++) == u'-';
        std::int64_t e = 0;
        // Once the exponent reaches 500 its next digit stays unread, and the text fails below.
        while (more() && IsDigit(at(i)) && e < 500) e = e * 10 + (at(i++) - u'0');
        r.exponent = minus ? -e : e;
    }

    while (more() && at(i) == u' ') ++i;
    // Anything left after the trailing spaces refuses the text, such as a second separator or an
    // exponent digit left unread once the exponent reached 500.
    if (more()) return std::nullopt;
    return r;
}

Count Exact(const Reading& reading) {
    Count out;
    const std::size_t firstSignificant = reading.digits.find_first_not_of('0');
    const std::string n =
        firstSignificant == std::string::npos ? std::string() : reading.digits.substr(firstSignificant);
    out.significantDigits = static_cast<int>(n.size());
    // Worked: "12.345" gives digits 12345, fractionDigits 3 and power 1, so the count is 123450.
    out.power = reading.exponent - reading.fractionDigits + 4;
    if (n.empty()) {
        out.inRange = true;
        return out;
    }

    // Split N * 10^power into the whole count and the digits below it.
    std::string whole;
    std::string below;
    if (out.power >= 0) {
        // 10^19 already exceeds every amount; no need to write out the zeros.
        if (static_cast<std::int64_t>(n.size()) + out.power > 19) return out;
        whole = n + std::string(static_cast<std::size_t>(out.power), '0');
    } else {
        const auto shift = static_cast<std::size_t>(-out.power);
        if (shift >= n.size()) {
            // Everything lies below one unit: "0.00005" gives n "5" and power -1, so below is "5"
            // and whole is empty, which rounds to the even 0.
            below = std::string(shift - n.size(), '0') + n;
        } else {
            whole = n.substr(0, n.size() - shift);
            below = n.substr(n.size() - shift);
        }
    }
    if (whole.size() > 19) return out;

    // Half to even, read off the decimal digits.
    bool up = false;
    if (!below.empty()) {
        const bool laterNonzero = below.find_first_not_of('0', 1) != std::string::npos;
        const bool wholeOdd = !whole.empty() && ((whole.back() - '0') % 2 == 1);
        // With "1.234567", whole is "12345" and below is "67", so the count rounds up to 12346. A
        // lone 5 followed only by zeros rounds up only an odd whole.
        up = below[0] > '5' || (below[0] == '5' && (laterNonzero || wholeOdd));
    }
    UWide magnitude = 0;
    for (const char d : whole) magnitude = magnitude * 10 + static_cast<unsigned>(d - '0');
    if (up) ++magnitude;

    // A negative count may reach -2^63, a positive one only 2^63-1.
    const UWide limit = (static_cast<UWide>(1) << 63) - (reading.negative ? 0 : 1);
    if (magnitude > limit) return out;
    out.inRange = true;
    const Wide signedValue = reading.negative ? -static_cast<Wide>(magnitude) : static_cast<Wide>(magnitude);
    out.value = static_cast<std::int64_t>(signedValue);
    return out;
}

} // namespace reference
