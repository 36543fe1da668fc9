#include "book/xlsx_cell_values.h"

#include <cmath>

namespace book {

namespace {

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int HexValue(QChar c) {
    if (c <= u'9') return c.unicode() - u'0';
    return (c.unicode() | 0x20) - u'a' + 10;
}

} // namespace

bool IsEscapeAt(QStringView text, qsizetype at) {
    if (at < 0 || at + 6 >= text.size()) return false;
    if (text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_') return false;
    for (qsizetype k = at + 2; k < at + 6; ++k)
        if (!IsHexDigit(text[k])) return false;
    return true;
}

QString DecodeEscapes(const QString& text) {
    if (!text.contains(QLatin1String("_x"))) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (IsEscapeAt(text, i)) {
            char16_t code = 0;
            for (qsizetype k = i + 2; k < i + 6; ++k)
                code = static_cast<char16_t>(code * 16 + HexValue(text[k]));
            out.append(QChar(code));
            i += 6;
            continue;
        }
        out.append(text[i]);
    }
    return out;
}

QString EncodeEscapes(const QString& text, bool (*mustEscape)(char16_t)) {
    const qsizetype n = text.size();
    qsizetype first = 0;
    while (first < n && !IsEscapeAt(text, first) && !mustEscape(text[first].unicode())) ++first;
    if (first == n) return text;
    QString out = text.left(first);
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (IsEscapeAt(text, i)) {
            out += QLatin1String("_x005F_");
        } else if (mustEscape(c)) {
            out += QStringLiteral("_x%1_").arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsStoredNumber(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') ++i;
        return i - start;
    };
    if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
    qsizetype mantissa = digits();
    if (i < n && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
        if (digits() == 0) return false;
    }
    return i == n;
}

bool IsDateFormatId(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

bool IsDateFormatCode(const QString& code) {
    bool day = false, month = false, year = false, hour = false, second = false;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = QChar(code[i]).toLower().unicode();
        if (c == u'"') {
            ++i;
            while (i < n && code[i] != u'"') ++i;
        } else if (c == u'[') {
            while (i < n && code[i] != u']') ++i;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u';') {
            break; // the first section decides
        } else if (c == u'd') {
            day = true;
        } else if (c == u'm') {
            month = true;
        } else if (c == u'y') {
            year = true;
        } else if (c == u'h') {
            hour = true;
        } else if (c == u's') {
            second = true;
        }
    }
    return day || year || (month && !hour && !second);
}

namespace {

// The whole days of a serial written as plain digits ("45925", "45925.5", "-0"): what nearly
// every date cell holds, read without the double the general case goes through. Nothing where
// the text has an exponent or more digits than a double keeps exactly; -1 where it is negative.
std::optional<qint64> PlainSerialDays(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    qint64 days = 0;
    int digits = 0;
    bool nonZero = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
        days = days * 10 + (text[i].unicode() - u'0');
        nonZero = nonZero || text[i] != u'0';
        if (digits > 15) return std::nullopt;
    }
    if (i < text.size() && text[i] == u'.') {
        for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
            nonZero = nonZero || text[i] != u'0';
            if (digits > 15) return std::nullopt;
        }
    }
    if (i != text.size()) return std::nullopt;
    return negative && nonZero ? -1 : days;
}

} // namespace

std::optional<QDate> SerialDate(QStringView text, bool system1904) {
    qint64 day = 0;
    if (const std::optional<qint64> plain = PlainSerialDays(text)) {
        if (*plain < 0 || *plain >= 2958466) return std::nullopt;
        day = *plain;
    } else {
        bool ok = false;
        const double serial = text.toDouble(&ok);
        if (!ok || !std::isfinite(serial) || serial < 0 || serial >= 2958466) return std::nullopt;
        day = static_cast<qint64>(std::floor(serial));
    }
    if (system1904) return QDate(1904, 1, 1).addDays(day);
    if (day == 0 || day == 60) return std::nullopt;
    if (day < 60) return QDate(1899, 12, 31).addDays(day);
    return QDate(1899, 12, 30).addDays(day);
}

int ReferenceColumn(QStringView ref, int limit) {
    int column = 0;
    for (QChar c : ref) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z') break;
        column = column * 26 + (u - u'A' + 1);
        if (column > limit) return limit + 1;
    }
    return column;
}

int ReferenceColumn(const char* ref, int limit) {
    int column = 0;
    for (; *ref != '\0'; ++ref) {
        char u = *ref;
        if (u >= 'a' && u <= 'z') u = static_cast<char>(u - 'a' + 'A');
        if (u < 'A' || u > 'Z') break;
        column = column * 26 + (u - 'A' + 1);
        if (column > limit) return limit + 1;
    }
    return column;
}

QByteArray ColumnLetters(int column) {
    QByteArray letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

double MoneyToSheetNumber(tariff::Money amount) {
    // The count is exact as a double below 2^53 (over 900 billion rubles), 10000 is exact, and
    // the division is rounded once: the result is the double nearest to the amount in rubles,
    // the same a spreadsheet makes of the decimal text. That double keeps fifteen significant
    // digits, so an amount of at most fifteen (any amount below 10^11 rubles, and so every
    // duty) is shown back as exactly its decimal. Beyond 2^53 the count itself rounds first;
    // then the spreadsheet's own fifteen digits are all that can be kept anyway.
    return static_cast<double>(amount) / static_cast<double>(tariff::kCountsPerRuble);
}

} // namespace book
