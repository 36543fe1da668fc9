// The "_xHHHH_" escape of a book's texts, both ways: exactly four hex digits of either case
// make an escape, anything shorter, longer, signed or unterminated stays as it is written, and
// whatever we write reads back as the text it came from.

#include <gtest/gtest.h>

#include <QString>

#include "book/xlsx_cell_values.h"

namespace {

// One case: the text as stored in the book, and the text it must decode to.
struct Decoded {
    QString stored;
    QString text;
};

// Builds a string from raw UTF-16 units, so that a NUL or a lone surrogate can stand in a case
// exactly as given.
QString Units(std::initializer_list<char16_t> units) {
    QString out;
    for (const char16_t u : units) out.append(QChar(u));
    return out;
}

// "_x005F_x0041_" decodes its first escape to "_" and leaves "x0041_" as written, giving
// "_x0041_". In "__x0041_" the first "_" has no "x" after it and stays, so the result is "_A". A
// capital "X" makes no escape, and each surrogate unit is decoded alone, paired or not.
TEST(XlsxEscape, DecodesExactlyFourHexDigits) {
    const Decoded cases[] = {
        {QStringLiteral("_x01A2_"), Units({0x01A2})},
        {QStringLiteral("_x01a2_"), Units({0x01A2})},
        {QStringLiteral("_x+1A2_"), QStringLiteral("_x+1A2_")},
        {QStringLiteral("_x-1A2_"), QStringLiteral("_x-1A2_")},
        {QStringLiteral("_x 1A2_"), QStringLiteral("_x 1A2_")},
        {QStringLiteral("_x01A_"), QStringLiteral("_x01A_")},
        {QStringLiteral("_x01A2"), QStringLiteral("_x01A2")},
        {QStringLiteral("_x01A2x_"), QStringLiteral("_x01A2x_")},
        {QStringLiteral("_X01A2_"), QStringLiteral("_X01A2_")},
        {QStringLiteral("_x0G41_"), QStringLiteral("_x0G41_")},
        {QStringLiteral("_x005F_x0041_"), QStringLiteral("_x0041_")},
        {QStringLiteral("__x0041_"), QStringLiteral("_A")},
        {QStringLiteral("a_x000D_b"), QStringLiteral("a\rb")},
        {QStringLiteral("_x0000_"), Units({0})},
        {QStringLiteral("_xD83D__xDE00_"), Units({0xD83D, 0xDE00})},
        {QStringLiteral("_xD83D_"), Units({0xD83D})},
        {QStringLiteral("_xDE00_x"), Units({0xDE00, u'x'})},
        {QStringLiteral("_x"), QStringLiteral("_x")},
        {QString(), QString()},
    };
    for (const Decoded& c : cases) EXPECT_EQ(book::DecodeEscapes(c.stored), c.text) << c.stored.toStdString();
}

// Predicates handed to EncodeEscapes that say which units must be written as escapes.
bool IsNul(char16_t c) {
    return c == 0;
}
// Spares tab and newline, so in the case below "\t" and "\n" stay literal while "\r" and 0x1F are
// escaped.
bool IsControl(char16_t c) {
    return c < 0x20 && c != u'\t' && c != u'\n';
}

// One case: the text, which units must be escaped, and the stored form expected.
struct Encoded {
    QString text;
    bool (*mustEscape)(char16_t);
    QString stored;
};

// Text that already reads as an escape gets its "_" written as "_x005F_", so it reads back as
// itself. Lookalikes that decode to themselves, such as "_x+1A2_" or "_x01A_", are left untouched.
// With IsNul, "\r" is not escaped.
TEST(XlsxEscape, EncodesWhatWouldReadBackAsAnEscape) {
    const Encoded cases[] = {
        {QStringLiteral("plain"), IsNul, QStringLiteral("plain")},
        {QStringLiteral("_x0041_"), IsNul, QStringLiteral("_x005F_x0041_")},
        {QStringLiteral("_x01a2_"), IsNul, QStringLiteral("_x005F_x01a2_")},
        {QStringLiteral("_x+1A2_"), IsNul, QStringLiteral("_x+1A2_")},
        {QStringLiteral("_x01A_"), IsNul, QStringLiteral("_x01A_")},
        {QStringLiteral("_x01A2"), IsNul, QStringLiteral("_x01A2")},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), IsNul, QStringLiteral("a_x0000_b")},
        {QStringLiteral("a\rb\tc\nd\x1f"), IsControl, QStringLiteral("a_x000D_b\tc\nd_x001F_")},
        {QStringLiteral("a\rb"), IsNul, QStringLiteral("a\rb")},
    };
    // Each case is checked both ways: encoding gives the stored form, and decoding that form gives
    // the text back.
    for (const Encoded& c : cases) {
        EXPECT_EQ(book::EncodeEscapes(c.text, c.mustEscape), c.stored) << c.text.toStdString();
        EXPECT_EQ(book::DecodeEscapes(c.stored), c.text) << c.stored.toStdString();
    }
}

// Surrogates are above 0x20, so IsControl never escapes them. In the last case the pair sits where
// hex digits would be, so neither direction finds an escape.
TEST(XlsxEscape, SurrogatesGoThroughAsTheyAre) {
    const QString texts[] = {
        Units({0xD83D, 0xDE00}),
        Units({0xD83D}),
        Units({0xDE00, u'_', u'x'}),
        QStringLiteral("_x") + Units({0xD83D, 0xDE00}) + QStringLiteral("00_"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(book::EncodeEscapes(text, IsControl), text);
        EXPECT_EQ(book::DecodeEscapes(text), text);
    }
}

} // namespace
