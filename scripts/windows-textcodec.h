// QTextCodec for the Windows toolchain's QuaZip, installed there as
// <QtCore5Compat/QTextCodec>.
//
// QuaZip built for Qt 6 takes QTextCodec from Qt's Core5Compat module, and only
// for the names and comments of zip entries that lack the UTF-8 flag. Core5Compat
// is not part of the static Qt we build; this class gives QuaZip what it calls
// (codecForLocale, codecForName, toUnicode, fromUnicode) over Qt 6's own
// QStringConverter. As Core5Compat's does on Windows, the locale codec is the
// system's ANSI code page. codecForName knows the encodings QStringConverter knows
// (UTF-8, UTF-16 and UTF-32 in their byte orders, ISO-8859-1, "Locale") and gives
// nullptr for others, as QTextCodec does for names it does not know.
#pragma once

#include <QtCore/qbytearray.h>
#include <QtCore/qstring.h>
#include <QtCore/qstringconverter.h>

#include <cstddef>

class QTextCodec {
public:
    static QTextCodec *codecForLocale() { return forEncoding(QStringConverter::System); }

    static QTextCodec *codecForName(const char *name) {
        const auto encoding = QStringConverter::encodingForName(name);
        return encoding ? forEncoding(*encoding) : nullptr;
    }
    static QTextCodec *codecForName(const QByteArray &name) { return codecForName(name.constData()); }

    QString toUnicode(const QByteArray &bytes) const {
        QStringDecoder decoder(encoding_);
        return decoder.decode(bytes);
    }
    QString toUnicode(const char *chars) const { return toUnicode(QByteArray(chars)); }

    QByteArray fromUnicode(const QString &text) const {
        QStringEncoder encoder(encoding_);
        return encoder.encode(text);
    }

    QByteArray name() const { return QByteArray(QStringConverter::nameForEncoding(encoding_)); }

    QTextCodec(const QTextCodec &) = delete;
    QTextCodec &operator=(const QTextCodec &) = delete;

private:
    explicit QTextCodec(QStringConverter::Encoding encoding) : encoding_(encoding) {}

    // One codec per encoding for the program's whole life, as Qt's codecs are.
    static QTextCodec *forEncoding(QStringConverter::Encoding encoding) {
        static_assert(QStringConverter::LastEncoding == QStringConverter::System,
                      "every encoding of QStringConverter has its codec below");
        static QTextCodec codecs[] = {
            QTextCodec(QStringConverter::Utf8),    QTextCodec(QStringConverter::Utf16),
            QTextCodec(QStringConverter::Utf16LE), QTextCodec(QStringConverter::Utf16BE),
            QTextCodec(QStringConverter::Utf32),   QTextCodec(QStringConverter::Utf32LE),
            QTextCodec(QStringConverter::Utf32BE), QTextCodec(QStringConverter::Latin1),
            QTextCodec(QStringConverter::System),
        };
        return &codecs[static_cast<std::size_t>(encoding)];
    }

    QStringConverter::Encoding encoding_;
};
