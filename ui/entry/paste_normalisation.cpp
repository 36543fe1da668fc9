#include "ui/entry/paste_normalisation.h"

#include <QRegularExpression>

namespace entry {

QString NormalisePastedText(const QString& text, QChar separator) {
    // Without the Unicode-properties option \d is the ASCII digits only, as wanted:
    // digits of other scripts would not parse as an amount anyway.
    static const QRegularExpression pattern(QStringLiteral("(\\d+([.,]\\d+)?)"));
    QRegularExpressionMatchIterator it =
        pattern.globalMatch(text, 0, QRegularExpression::NormalMatch, QRegularExpression::NoMatchOption);
    if (!it.hasNext()) return text;

    QString joined;
    bool first = true;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!first) joined += QStringLiteral("\r\n");
        first = false;
        QString number = match.captured(1);
        for (QChar& ch : number)
            if (ch == u'.' || ch == u',') ch = separator;
        joined += number;
    }
    return joined;
}

} // namespace entry
