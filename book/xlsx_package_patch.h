#pragma once
// The parts around the priced sheet that a patched book changes: the workbook gains the summary
// sheet (and its filter's defined name grows with the sheet's filter), the relationships and
// the content types name the new parts, an Excel table over the data takes our columns in, and
// the summary sheet itself is written from the lines every front end shows.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "book/xlsx_sheet_patch.h"
#include "priced/priced_table.h"

namespace book {

inline constexpr const char* kWorksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr const char* kStylesType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

// The summary sheet's name: "Итого", or, where the book has a sheet of that name already,
// "Итого (госпошлина)" (then numbered).
QString SummarySheetName(const QStringList& sheets);

// workbook.xml with a sheet `name` (none where empty) related by `relationId` added after the others, and the
// filter's defined name of sheet `sheetIndex` grown as `place` grows the sheet's filter.
QByteArray PatchWorkbook(const QByteArray& workbook, const QString& partName, const QString& name,
                         const QString& relationId, int sheetIndex, const ResultPlace& place);

// A relationships part with one relationship added; its id is returned through `id`.
QByteArray AddRelationship(const QByteArray& rels, const QString& partName, const char* type,
                           const QString& target, QString& id);

// [Content_Types].xml with an override for the part `part` (no leading slash), where it has none.
QByteArray AddContentType(const QByteArray& types, const QString& part, const char* contentType);

// An Excel table (xl/tables/*.xml) over the header grown to take our columns in; the part as it
// was where the table stands elsewhere.
QByteArray PatchTable(const QByteArray& table, const QString& partName, const ResultPlace& place);

// The whole summary sheet: titles and values, amounts as numbers in our styles.
QByteArray SummarySheet(const priced::Summary& summary, const ResultStyles& styles);

// The relationships the sheet's own relationships part names by type ("table"), resolved.
QStringList RelatedParts(const QByteArray& rels, const QString& relsName, const QString& baseDir,
                         const char* type);

} // namespace book
