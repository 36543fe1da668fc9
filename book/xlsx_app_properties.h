#pragma once
// docProps/app.xml, the document's properties as Excel keeps them: among them the list of the
// book's sheets (TitlesOfParts, counted by group in HeadingPairs), which Explorer and document
// managers show. A book that gains the summary sheet has it named there too.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace book {

// The properties with `added` listed after the last of the book's worksheets and the counts
// made true; the part as it was where it lists no sheets (LibreOffice writes none), lists them in
// a way not understood, or is not XML we read (a DTD, broken XML): it only informs, and is then
// copied as it came, as every part we do not change.
QByteArray AddSheetToAppProperties(const QByteArray& xml, const QString& partName, const QStringList& sheets,
                                   const QString& added);

} // namespace book
