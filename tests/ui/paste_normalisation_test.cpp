// What a paste into the mass list keeps of the pasted text: the numbers, one a line.

#include <gtest/gtest.h>

#include <QString>

#include "ui/entry/paste_normalisation.h"

namespace {

struct NormaliseCase {
    const char* what; // names the case in test listings
    const char* pasted;
    char16_t separator;
    const char* kept;
};

void PrintTo(const NormaliseCase& c, std::ostream* os) {
    *os << c.what;
}

class PasteNormalisation : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(PasteNormalisation, KeepsTheNumbersOneALine) {
    const NormaliseCase& c = GetParam();
    EXPECT_EQ(entry::NormalisePastedText(QString::fromUtf8(c.pasted), QChar(c.separator)),
              QString::fromUtf8(c.kept))
        << c.pasted;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteNormalisation,
    ::testing::Values(
        NormaliseCase{"point and semicolon", "12.5; 7", u',', "12,5\r\n7"},
        // Thousands written apart fall into separate numbers; the list prices each.
        NormaliseCase{"thousands apart", "1 500 000", u',', "1\r\n500\r\n000"},
        NormaliseCase{"two points", "1.2.3", u',', "1,2\r\n3"}, NormaliseCase{"minus", "-300", u',', "300"},
        NormaliseCase{"trailing point", "5.", u',', "5"}, NormaliseCase{"leading comma", ",5", u',', "5"},
        NormaliseCase{"comma then point", "5,5.5", u',', "5,5\r\n5"},
        NormaliseCase{"document lines", "Итого: 150000 руб.\n250000,50\r\n", u',', "150000\r\n250000,50"},
        // Without a digit there is nothing to keep, and the text goes in as it was.
        NormaliseCase{"no digit", "нет суммы", u',', "нет суммы"}, NormaliseCase{"empty", "", u',', ""},
        // Only ASCII digits count: others would not parse as an amount.
        NormaliseCase{"other scripts only", "١٢٣ ４５", u',', "١٢٣ ４５"},
        NormaliseCase{"other scripts and ASCII", "١٢٣ 45", u',', "45"},
        // Under a point separator the comma gives way to the point.
        NormaliseCase{"point separator", "12,5; 7", u'.', "12.5\r\n7"},
        NormaliseCase{"point separator two marks", "1,2.3", u'.', "1.2\r\n3"}));

} // namespace

namespace {

// A clipboard may hold UTF-16 that is not valid: a surrogate with no partner. It is
// no digit, so it separates numbers like any other character.
TEST(PasteNormalisationOfBrokenText, LoneSurrogatesSeparateNumbers) {
    const QChar high(0xD800);
    const QChar low(0xDC00);
    const QString pasted = QStringLiteral("12") + high + QStringLiteral("5.5") + low + QStringLiteral("7") +
                           low + high + QStringLiteral("8");
    EXPECT_EQ(entry::NormalisePastedText(pasted, QChar(u',')), QStringLiteral("12\r\n5,5\r\n7\r\n8"));
    // A proper pair stays one character between numbers.
    const QString paired = QStringLiteral("1") + high + low + QStringLiteral("2");
    EXPECT_EQ(entry::NormalisePastedText(paired, QChar(u',')), QStringLiteral("1\r\n2"));
}

} // namespace
