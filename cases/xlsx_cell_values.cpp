/*
 * Turns the raw text a .xlsx sheet stores into values and back: stored strings lose their _xHHHH_
 * escapes, text is checked against the shape of a stored number, a number format's id or code is
 * judged to show a date or not, a serial day becomes a QDate in the 1900 or 1904 system, and
 * column letters become column numbers and the reverse. Each function works on its argument alone
 * and keeps no state, so they can be called in any order.
 */
#include "cases/xlsx_cell_values.h"

#include <cmath>

namespace cases {

QString DecodeEscapes(const QString& text) {
    // Text with no "_x" can hold no escape and is handed back as it is, without building a copy.
    if (!text.contains(QLatin1String("_x"))) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The closing underscore must sit six units after the opening one and inside the text;
        // "a_x000D_b" becomes "a", U+000D, "b", while "_x12G4_" fails the hexadecimal parse and is
        // copied unit by unit.
        if (text[i] == u'_' && i + 6 < n && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok && QStringView(text).mid(i + 2, 4).size() == 4) {
                out.append(QChar(static_cast<char16_t>(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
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
    // Accepted: "5", "-5", ".5", "5.", "1e5", "+2.5E-3". Rejected: "", "-", ".", "1e", "1e+", " 5"
    // (no trimming here) and "5x".
    if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
    qsizetype mantissa = digits();
    if (i < n && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // At least one digit before or after the point; a lone point or sign is not a number.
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
        // Lower-cased first, so "DD" or "YYYY" mark a date as "dd" and "yyyy" do.
        const char16_t c = QChar(code[i]).toLower().unicode();
        if (c == u'"') {
            // Quoted literal text is skipped to its closing quote, so a "d" inside quotes marks no
            // day.
            ++i;
            while (i < n && code[i] != u'"') ++i;
        } else if (c == u'[') {
            while (i < n && code[i] != u']') ++i;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The character after an escape, a padding or a fill sign is literal and skipped.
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
    // "mm:ss" sets month and second and "h:mm" sets hour, so both stay numbers; "mm.yyyy" is a
    // date through its year.
    return day || year || (month && !hour && !second);
}

std::optional<QDate> SerialDate(QStringView text, bool system1904) {
    bool ok = false;
    const double serial = text.toDouble(&ok);
    // The upper bound keeps the day within what the 1900 system can name; a negative, infinite or
    // unparsed value gives nothing.
    if (!ok || !std::isfinite(serial) || serial < 0 || serial >= 2958466) return std::nullopt;
    const auto day = static_cast<qint64>(std::floor(serial));
    if (system1904) return QDate(1904, 1, 1).addDays(day);
    // In the 1900 system day 0 names no day and day 60 stands for 29.02.1900, which never was.
    if (day == 0 || day == 60) return std::nullopt;
    // Day 1 is 31.12.1899 plus one, 01.01.1900; from day 61 on the base is one day earlier to make
    // up for the counted false leap day, so 61 gives 01.03.1900.
    if (day < 60) return QDate(1899, 12, 31).addDays(day);
    return QDate(1899, 12, 30).addDays(day);
}

int ReferenceColumn(QStringView ref, int limit) {
    int column = 0;
    for (QChar c : ref) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z') break;
        column = column * 26 + (u - u'A' + 1);
        // Stopping as soon as the limit is passed keeps a long run of letters from overflowing the
        // int.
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
    // 28 gives "B" first (27 % 26 = 1), then 27 / 26 = 1 gives "A" in front: "AB"; 0 or less gives
    // an empty array.
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

} // namespace cases
