#pragma once
// What Excel checks before it opens a book without "repairing" it, for the parts we write: the
// children of a worksheet, a stylesheet, a workbook and a table stand in the order of their
// schema types in ECMA-376 (CT_Worksheet, CT_Stylesheet, CT_Workbook, CT_Table), and every
// count attribute of a list says how many items it holds.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace xlsx_structure {

inline const QMap<QString, QStringList>& Sequences() {
    static const QMap<QString, QStringList> sequences{
        {QStringLiteral("worksheet"),
         QStringLiteral(
             "sheetPr dimension sheetViews sheetFormatPr cols sheetData sheetCalcPr sheetProtection "
             "protectedRanges scenarios autoFilter sortState dataConsolidate customSheetViews mergeCells "
             "phoneticPr conditionalFormatting dataValidations hyperlinks printOptions pageMargins "
             "pageSetup headerFooter rowBreaks colBreaks customProperties cellWatches ignoredErrors "
             "smartTags drawing legacyDrawing legacyDrawingHF drawingHF picture oleObjects controls "
             "webPublishItems tableParts extLst")
             .split(u' ')},
        {QStringLiteral("styleSheet"),
         QStringLiteral(
             "numFmts fonts fills borders cellStyleXfs cellXfs cellStyles dxfs tableStyles colors extLst")
             .split(u' ')},
        {QStringLiteral("workbook"),
         QStringLiteral(
             "fileVersion fileSharing workbookPr workbookProtection bookViews sheets functionGroups "
             "externalReferences definedNames calcPr oleSize customWorkbookViews pivotCaches smartTagPr "
             "smartTagTypes webPublishing fileRecoveryPr webPublishObjects extLst")
             .split(u' ')},
        {QStringLiteral("table"),
         QStringLiteral("autoFilter sortState tableColumns tableStyleInfo extLst").split(u' ')},
    };
    return sequences;
}

// What is wrong with the part, one line per fault; empty when nothing is. Parts of other kinds
// (relationships, content types) are only checked to be well-formed.
inline QStringList Problems(const QString& part, const QByteArray& xml) {
    static const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    QStringList problems;
    QXmlStreamReader reader(xml);
    QStringList sequence;
    qsizetype reached = 0;
    int depth = 0;
    // The list being counted: its name, its count attribute, how many children it has.
    QString list;
    qint64 declared = -1, children = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            const QString name = reader.name().toString();
            if (depth == 1) sequence = Sequences().value(name);
            if (depth == 2 && reader.namespaceUri() == kMain && !sequence.isEmpty()) {
                const qsizetype at = sequence.indexOf(name);
                if (at < 0)
                    problems << part +
                                    QStringLiteral(": <%1> is no child of <%2>").arg(name, sequence.first());
                else if (at < reached)
                    problems << part + QStringLiteral(": <%1> after <%2>").arg(name, sequence[reached]);
                else
                    reached = at;
            }
            if (depth == 2 && reader.attributes().hasAttribute(QStringLiteral("count"))) {
                list = name;
                declared = reader.attributes().value(QStringLiteral("count")).toLongLong();
                children = 0;
            }
            if (depth == 3 && !list.isEmpty()) ++children;
        } else if (reader.isEndElement()) {
            if (depth == 2 && !list.isEmpty()) {
                if (declared != children)
                    problems << part + QStringLiteral(": <%1 count=\"%2\"> holds %3")
                                           .arg(list)
                                           .arg(declared)
                                           .arg(children);
                list.clear();
            }
            --depth;
        }
    }
    if (reader.hasError()) problems << part + QStringLiteral(": ") + reader.errorString();
    return problems;
}

} // namespace xlsx_structure
