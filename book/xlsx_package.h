#pragma once
// What a writer that patches a book needs to know of it, as the reader found it.

#include <QIODevice>
#include <QString>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "formats/zip_parts.h"

namespace book {

// The folder of a part ("xl" of "xl/workbook.xml"), and its relationships part
// ("xl/_rels/workbook.xml.rels"); a target named relative to a folder, resolved.
QString PartDir(const QString& part);
QString RelsOf(const QString& part);
QString ResolvePart(const QString& baseDir, const QString& target);

struct XlsxPackage {
    QIODevice* device = nullptr; // the book's file, open for reading
    qint64 size = 0;             // its size, read once before any thread reads it
    // Taken by every archive opened on `device`: the reader's, whose sheet a thread inflates
    // ahead, and the patching writer's, which copies the other parts meanwhile.
    std::unique_ptr<std::mutex> deviceLock = std::make_unique<std::mutex>();
    std::vector<formats::ZipEntry> entries; // in the archive's order
    QString workbookPart;
    QString stylesPart;                              // empty when the book has none
    qint64 cellStyles = 0;                           // the cell styles (cellXfs) the book has
    std::vector<std::pair<QString, QString>> sheets; // name, part
    QString sheetPart;                               // the sheet being read
    int sheetIndex = 0;                              // its place among the sheets
};

} // namespace book
