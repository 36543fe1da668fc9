// Every amount written by MoneyToStr reads back as itself, under either separator,
// and the text is the plain form: a sign only when negative, whole rubles without
// leading zeros, and a fraction only when there is one, without trailing zeros.
// RoundToKopecks keeps every amount a whole number of kopecks near where it was.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_text.h"
#include "tariff/money.h"

namespace {

[[noreturn]] void Fail(const char* what, tariff::Money m, std::u16string_view text) {
    std::fprintf(stderr, "amount %lld: %s\n", static_cast<long long>(m), what);
    fuzz::PrintText("text", text);
    std::abort();
}

// The plain form built from the count's decimal digits, independently of the engine.
std::u16string PlainForm(tariff::Money m, char16_t separator) {
    const std::uint64_t magnitude = m < 0 ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    const std::string rubles = digits.substr(0, digits.size() - 4);
    std::string fraction = digits.substr(digits.size() - 4);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::u16string out;
    if (m < 0) out += u'-';
    out.append(rubles.begin(), rubles.end());
    if (!fraction.empty()) {
        out += separator;
        out.append(fraction.begin(), fraction.end());
    }
    return out;
}

void Check(tariff::Money m, char16_t separator) {
    tariff::SetDecimalSeparator(separator);
    const std::u16string text = tariff::MoneyToStr(m);
    if (text != PlainForm(m, separator)) Fail("not the plain form", m, text);
    if (tariff::StrToMoney(text) != m) Fail("does not read back", m, text);
    // The user may leave blanks around it or write the exponent out.
    if (tariff::StrToMoney(u"  " + text + u"  ") != m) Fail("does not read back between blanks", m, text);
    if (tariff::StrToMoney(text + u"e0") != m) Fail("does not read back with an exponent", m, text);

    const tariff::Money k = tariff::RoundToKopecks(m);
    __extension__ const __int128 moved = static_cast<__int128>(k) - m;
    if (k % tariff::kCountsPerKopeck != 0 || moved < -tariff::kCountsPerKopeck ||
        moved > tariff::kCountsPerKopeck)
        Fail("rounds to no nearby kopeck", m, tariff::MoneyToStr(k));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Eight bytes make the amount; fewer are padded with zeros, more are ignored.
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    const auto m = static_cast<tariff::Money>(bits);
    for (const char16_t separator : {u',', u'.'}) Check(m, separator);
    return 0;
}
