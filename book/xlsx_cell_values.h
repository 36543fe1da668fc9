#pragma once
// How a book stores what a cell holds: escapes in its texts, numbers as decimal text, dates as
// serial numbers shown through a date format, cells named by letters and a row.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

#include "tariff/money.h"

namespace book {

// Text of the book's strings: "_xHHHH_" stands for the UTF-16 unit HHHH (a carriage return or
// another control character a spreadsheet cannot put in XML as it is). Exactly four hex digits,
// of either case, as spreadsheets read it: "_x+1A2_" or "_x01A_" stay as they are. The reading
// and the writing below share this one rule so that a text goes through a book unchanged.
bool IsEscapeAt(QStringView text, qsizetype at);
QString DecodeEscapes(const QString& text);

// The text a book stores for `text`: each unit `mustEscape` names becomes its "_xHHHH_", and the
// underscore of anything that would read back as an escape becomes "_x005F_".
QString EncodeEscapes(const QString& text, bool (*mustEscape)(char16_t));

// A number as a sheet stores it: sign, digits, a point and digits, an exponent.
bool IsStoredNumber(QStringView text);

// Whether a number format shows a date: the built-in date formats by their ids, and any other
// format whose codes, outside quoted text, escapes and brackets, hold a day, a month or a year.
// A time of day alone ("mm:ss", "h:mm") stays a number.
bool IsDateFormatId(int id);
bool IsDateFormatCode(const QString& code);

// The day a serial number of the 1900 or the 1904 system stands for; the time of day is
// dropped. Nothing for a serial that names no day: negative, past 9999, or 29.02.1900, which
// the 1900 system counts though it never was.
std::optional<QDate> SerialDate(QStringView text, bool system1904);

// "AB12" → 28: the column of a cell reference, 0 where it has no letters, and past `limit`
// (which it never needs to exceed) for a column beyond the sheet.
int ReferenceColumn(QStringView ref, int limit);
int ReferenceColumn(const char* ref, int limit);

// 28 → "AB".
QByteArray ColumnLetters(int column);

// The value a spreadsheet cell holds for an amount: the nearest double to the amount in rubles.
// Every amount below 10^11 rubles (fifteen significant digits with its four decimals) shows in
// the spreadsheet as exactly that decimal.
double MoneyToSheetNumber(tariff::Money amount);

} // namespace book
