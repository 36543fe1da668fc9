#include "formats/date_text.h"

#include <initializer_list>
#include <optional>

#include "formats/text_chars.h"

namespace formats {

namespace {

// ДД.ММ.ГГГГ, the form nearly every cell has, read at once; an invalid date for any other text.
QDate CommonFormDate(QStringView text) {
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.') return {};
    int d[8];
    int k = 0;
    for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return {};
        d[k++] = c - u'0';
    }
    return QDate(d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7], d[2] * 10 + d[3], d[0] * 10 + d[1]);
}

// The date's own text: a time after it goes, since it does not change the day, and so does "г.",
// "г" or "года", with or without a blank before it. Nothing where what follows is no time.
// `time`, where given, gets the time's text (empty where there is none).
std::optional<QStringView> DatePart(QStringView text, QStringView* time = nullptr) {
    qsizetype cut = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsBlank(text[i]) || text[i] == u'T') {
            cut = i;
            break;
        }
    }
    QStringView rest = text.mid(cut < text.size() && text[cut] == u'T' ? cut + 1 : cut).trimmed();
    text = text.left(cut);
    for (const QStringView year : {QStringView(u"года"), QStringView(u"г."), QStringView(u"г")}) {
        if (text.endsWith(year, Qt::CaseInsensitive)) {
            text.chop(year.size());
            break;
        }
        if (rest.startsWith(year, Qt::CaseInsensitive)) {
            rest = rest.mid(year.size()).trimmed();
            break;
        }
    }
    if (!rest.isEmpty()) {
        // hh:mm or hh:mm:ss, perhaps with a fraction of a second.
        for (const QChar c : rest)
            if (!(c.isDigit() || c == u':' || c == u'.' || c == u',')) return std::nullopt;
        if (!rest.contains(u':')) return std::nullopt;
    }
    if (time != nullptr) *time = rest;
    return text;
}

// hh:mm, hh:mm:ss or hh:mm:ss with a fraction of a second (after a point or a comma); an invalid
// time for anything else.
QTime TimeOfDay(QStringView text) {
    int fields[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int field = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u':' && field < 2) {
            ++field;
        } else if (c.unicode() >= u'0' && c.unicode() <= u'9' && digits[field] < 2) {
            fields[field] = fields[field] * 10 + (c.unicode() - u'0');
            ++digits[field];
        } else {
            break;
        }
    }
    if (field < 1 || digits[0] < 1 || digits[1] != 2 || (field == 2 && digits[2] != 2)) return {};
    int ms = 0;
    if (i < text.size()) {
        // A fraction only after the seconds, to the millisecond.
        if (field != 2 || (text[i] != u'.' && text[i] != u',') || i + 1 == text.size()) return {};
        int scale = 100;
        for (++i; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') return {};
            ms += (c - u'0') * scale;
            scale /= 10;
        }
    }
    return QTime(fields[0], fields[1], fields[2], ms);
}

// Д.М.ГГГГ, ДД.ММ.ГГ or ГГГГ-ММ-ДД, nothing else around it.
QDate PartsDate(QStringView text) {
    const QChar mark = text.contains(u'-') ? u'-' : u'.';
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const QChar c : text) {
        if (c == mark && part < 2) {
            ++part;
        } else if (c >= u'0' && c <= u'9' && digits[part] < 4) {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
            ++digits[part];
        } else {
            return {};
        }
    }
    if (part != 2) return {};
    if (mark == u'-') {
        if (digits[0] != 4 || digits[1] < 1 || digits[1] > 2 || digits[2] < 1 || digits[2] > 2) return {};
        return QDate(parts[0], parts[1], parts[2]);
    }
    if (digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2) return {};
    if (digits[2] == 2) return QDate(2000 + parts[2], parts[1], parts[0]);
    if (digits[2] != 4) return {};
    return QDate(parts[2], parts[1], parts[0]);
}

} // namespace

QDate ReadDate(QStringView text, QTime* time) {
    text = text.trimmed();
    if (time != nullptr) *time = QTime();
    if (const QDate date = CommonFormDate(text); date.isValid()) return date;
    QStringView timeText;
    const std::optional<QStringView> date = DatePart(text, &timeText);
    if (!date) return {};
    if (time != nullptr && !timeText.isEmpty()) *time = TimeOfDay(timeText);
    return PartsDate(*date);
}

} // namespace formats
