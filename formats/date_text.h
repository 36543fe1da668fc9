#pragma once
// A day as people write it in a table, with or without a time.

#include <QDate>
#include <QStringView>
#include <QTime>

namespace formats {

// The date a text gives: ДД.ММ.ГГГГ, ДД.ММ.ГГ (of this century), Д.М.ГГГГ, ГГГГ-ММ-ДД, perhaps
// followed by "г." or "года" and by a time ("15.03.2025 10:30", "2025-03-15T10:30:00"); an
// invalid date where the text is no such date. `time`, where given, gets the time of day the text
// gives, to the millisecond: invalid where it gives none, or a time that is no time of day
// ("25:70").
QDate ReadDate(QStringView text, QTime* time = nullptr);

} // namespace formats
