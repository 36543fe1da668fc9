/*
 * Turns the reasons a part's reading stopped into one FileError with a user-facing message, tested
 * in a fixed order: a DTD, the handler's own message, the unpack bound, a failed inflate, then the
 * parser's error. Mib and PartTitle format sizes and part names the same way for every message.
 */
#include "book/xlsx_part_errors.h"

#include <QLocale>

#include "formats/file_error.h"
#include "formats/xml_scan.h"
#include "formats/zip_parts.h"

namespace book {

using formats::FileError;

QString Mib(qint64 bytes) {
    // The Russian locale writes a decimal comma: 67108864 bytes give "64,0".
    return QLocale(QLocale::Russian).toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1);
}

QString PartTitle(const QString& part) {
    return QStringLiteral("«%1»").arg(part);
}

QString DamagedText(const QString& why) {
    return QStringLiteral("Книга .xlsx повреждена или собрана неправильно: %1.").arg(why);
}

void Damaged(const QString& why) {
    throw FileError(DamagedText(why));
}

void RefuseStream(const PartScanFailure& f) {
    // The bound comes first, so a part stopped at its bound is refused for the bound even where
    // inflating also reports failure; the shared-string table has a bound and a message of its
    // own.
    if (f.part.OverLimit()) {
        if (f.sharedStrings)
            throw FileError(QStringLiteral("Таблица общих строк книги больше %1 МБ — такой объём текста "
                                           "таблица дел не занимает; файл не читается.")
                                .arg(Mib(f.limits.sharedStringsBytes)));
        throw FileError(QStringLiteral("Книга распаковывается больше чем в %1 МБ при размере файла %2 МБ. "
                                       "Это похоже на zip-бомбу; файл не читается.")
                            .arg(Mib(f.part.Count()), Mib(f.fileSize)));
    }
    if (f.part.Failed()) Damaged(QStringLiteral("часть %1 не распаковывается").arg(PartTitle(f.name)));
}

void Refuse(const PartScanFailure& f) {
    if (f.scan == nullptr) {
        RefuseStream(f);
        // With no scan, a part whose stream shows neither cause is still refused, as unreadable.
        Damaged(QStringLiteral("часть %1 не читается").arg(PartTitle(f.name)));
    }
    if (f.scan->DeclaredDtd())
        throw FileError(QStringLiteral("Часть книги %1 объявляет DTD (сущности XML). Такие объявления "
                                       "в книгах не встречаются и служат для атак; файл не читается.")
                            .arg(PartTitle(f.name)));
    if (!f.scan->Aborted().isEmpty()) throw FileError(f.scan->Aborted());
    // Stream causes come before the parser's error, so a part cut short is not refused as bad XML.
    RefuseStream(f);
    Damaged(QStringLiteral("в части %1 неверный XML (%2)").arg(PartTitle(f.name), f.scan->ParserError()));
}

} // namespace book
