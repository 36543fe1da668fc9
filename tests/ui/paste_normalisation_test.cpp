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
        // Thousands set apart with plain blanks, as Word, web pages and letters write them,
        // are one amount; blanks between anything but groups of three separate numbers.
        NormaliseCase{"thousands apart", "1 500 000", u',', "1500000"},
        NormaliseCase{"thousands apart with kopecks", "2 500 000,50", u',', "2500000,50"},
        NormaliseCase{"one group apart", "12 500", u',', "12500"},
        NormaliseCase{"thousands apart with a currency mark", "100 000 руб.", u',', "100000"},
        NormaliseCase{"two numbers apart", "12 45", u',', "12\r\n45"},
        NormaliseCase{"a group and a number", "12 500 7", u',', "12\r\n500\r\n7"},
        NormaliseCase{"a group too long", "1 5000", u',', "1\r\n5000"},
        NormaliseCase{"two points", "1.2.3", u',', "1,2\r\n3"}, NormaliseCase{"minus", "-300", u',', "300"},
        NormaliseCase{"trailing point", "5.", u',', "5"}, NormaliseCase{"leading comma", ",5", u',', "5"},
        NormaliseCase{"comma then point", "5,5.5", u',', "5,5\r\n5"},
        // Written amounts read whole, on a line of their own.
        NormaliseCase{"group commas and a point", "1,500,000.50", u',', "1500000,50"},
        NormaliseCase{"group points and a comma", "1.500.000,50", u',', "1500000,50"},
        NormaliseCase{"group commas only", "1,500,000\r\n", u',', "1500000"},
        NormaliseCase{"no-break groups and currency", "1\u00A0500\u00A0000,00 руб.", u',', "1500000,00"},
        // Rows of tab-separated cells keep every number, and a row that is one
        // written amount is that amount.
        NormaliseCase{"rows of cells", "1,500,000.50\t7\n8\t9", u',', "1,500\r\n000,50\r\n7\r\n8\r\n9"},
        NormaliseCase{"row of one written amount", "1.500.000,50\t\n7\t8", u',', "1500000,50\r\n7\r\n8"},
        // Without a digit there is nothing to keep, and the text goes in as it was.
        NormaliseCase{"no digit", "нет суммы", u',', "нет суммы"}, NormaliseCase{"empty", "", u',', ""},
        // Only ASCII digits count: others would not parse as an amount.
        NormaliseCase{"other scripts only", "١٢٣ ４５", u',', "١٢٣ ４５"},
        NormaliseCase{"other scripts and ASCII", "١٢٣ 45", u',', "45"},
        // Under a point separator the comma gives way to the point.
        NormaliseCase{"point separator", "12,5; 7", u'.', "12.5\r\n7"},
        NormaliseCase{"point separator two marks", "1,2.3", u'.', "1.2\r\n3"}));

// A column (several lines, no tab) keeps its rows: one line per pasted line, the
// amount a line reads as whole, or an empty line for a line that reads as none.
class ColumnPasteNormalisation : public PasteNormalisation {};

TEST_P(ColumnPasteNormalisation, KeepsOneLinePerRow) {
    const NormaliseCase& c = GetParam();
    EXPECT_EQ(entry::NormalisePastedText(QString::fromUtf8(c.pasted), QChar(c.separator)),
              QString::fromUtf8(c.kept))
        << c.pasted;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnPasteNormalisation,
    ::testing::Values(
        // As a spreadsheet copies a column: a line break after every cell.
        NormaliseCase{"empty and text cells", "150000\n\nн/д\n300001\n", u',', "150000\r\n\r\n\r\n300001"},
        NormaliseCase{"English format", "1,500,000.50\r\n2,000,000\r\n", u',', "1500000,50\r\n2000000"},
        NormaliseCase{"German format", "1.500.000,50\n1.500\n", u',', "1500000,50\r\n1,500"},
        NormaliseCase{"no-break groups and currency marks", "1\u00A0500\u00A0000,00 руб.\n₽2500\n12.5\n",
                      u',', "1500000,00\r\n2500\r\n12,5"},
        NormaliseCase{"under the decimal point", "1.500.000,50\n12,5\n", u'.', "1500000.50\r\n12.5"},
        // A cell that is not one amount gives no claim rather than a guessed one.
        NormaliseCase{"document lines", "Итого: 150000 руб.\n250000,50\r\n", u',', "\r\n250000,50"},
        NormaliseCase{"thousands apart", "1 500 000\n7\n", u',', "1500000\r\n7"},
        NormaliseCase{"thousands apart in every cell", "100 000\n2 500 000,50\n12 500\n12 45\n", u',',
                      "100000\r\n2500000,50\r\n12500\r\n"},
        NormaliseCase{"two numbers", "12.5; 7\n8", u',', "\r\n8"},
        NormaliseCase{"negative", "-300\n5", u',', "\r\n5"},
        NormaliseCase{"exponent", "1e3\n5", u',', "\r\n5"},
        NormaliseCase{"beyond the range of amounts", "99999999999999999999\n5", u',', "\r\n5"},
        NormaliseCase{"no digit at all", "нет\nсуммы\n", u',', "\r\n"},
        // Every kind of line break ends a row.
        NormaliseCase{"other line breaks", "100\r200\u2028300\u2029400", u',', "100\r\n200\r\n300\r\n400"},
        // An empty row at the end is the list's final empty line.
        NormaliseCase{"empty last cell", "100\n\n", u',', "100\r\n"}));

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
