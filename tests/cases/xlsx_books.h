#pragma once
// Small workbooks made part by part, as a spreadsheet would pack them, for the .xlsx tests;
// and a row written as short strings, so that a table of cases can state what a row holds.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>

#include <minizip/zip.h>
#include <zlib.h>

#include <vector>

#include "cases/table.h"
#include "cases/xlsx_zip.h"

namespace xlsx_books {

struct Part {
    QString name;
    QByteArray data;
    bool stored = false;            // no compression
    const char* password = nullptr; // the zip's own (traditional) encryption
};

// Into a device open for reading and writing.
inline bool WriteZip(QIODevice& device, const std::vector<Part>& parts) {
    // minizip writes through the device as the library's own books are written (a file, so that a
    // name in any script opens on every system, or a buffer).
    zlib_filefunc64_def io = cases::DeviceFileFunctions();
    zipFile zip = zipOpen2_64(&device, APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip) return false;
    bool ok = true;
    for (const Part& p : parts) {
        const QByteArray name = p.name.toUtf8();
        zip_fileinfo info{};
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(p.data.constData()), static_cast<uInt>(p.data.size()));
        ok = ok && zipOpenNewFileInZip3_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                           p.stored ? 0 : Z_DEFLATED, p.stored ? 0 : Z_DEFAULT_COMPRESSION, 0,
                                           -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, p.password, crc, 0) == ZIP_OK;
        ok = ok &&
             zipWriteInFileInZip(zip, p.data.constData(), static_cast<unsigned>(p.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

inline bool WriteZip(const QString& path, const std::vector<Part>& parts) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::Truncate) && WriteZip(file, parts);
}

inline QByteArray SheetXml(const QByteArray& rows, const QByteArray& prolog = {}) {
    return prolog +
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           rows + "</sheetData></worksheet>";
}

struct Sheet {
    QByteArray name;
    QByteArray xml;
};

// A book of the given sheets, with shared strings and styles where given.
inline std::vector<Part> Book(const std::vector<Sheet>& sheets, const QByteArray& sharedStrings = {},
                              const QByteArray& styles = {}, bool date1904 = false) {
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray workbook = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"" +
                          rel + "\">";
    if (date1904) workbook += "<workbookPr date1904=\"1\"/>";
    workbook += "<sheets>";
    QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::vector<Part> parts;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(static_cast<qulonglong>(i + 1));
        workbook += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        parts.push_back({"xl/worksheets/sheet" + QString::fromLatin1(n) + ".xml", sheets[i].xml});
    }
    workbook += "</sheets></workbook>";
    if (!sharedStrings.isEmpty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.push_back({"xl/sharedStrings.xml", sharedStrings});
    }
    if (!styles.isEmpty()) {
        rels += "<Relationship Id=\"rIdT\" Type=\"" + rel + "/styles\" Target=\"/xl/styles.xml\"/>";
        parts.push_back({"xl/styles.xml", styles});
    }
    rels += "</Relationships>";
    parts.push_back({"xl/workbook.xml", workbook});
    parts.push_back({"xl/_rels/workbook.xml.rels", rels});
    parts.push_back({"_rels/.rels",
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"" +
                         rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    return parts;
}

inline std::vector<Part> OneSheet(const QByteArray& rows, const QByteArray& sharedStrings = {},
                                  const QByteArray& styles = {}, bool date1904 = false) {
    return Book({{"Лист1", SheetXml(rows)}}, sharedStrings, styles, date1904);
}

// "T:text", "N:1500000.5", "D:2024-10-01", "B:1", "" for an empty cell.
inline QStringList Describe(const cases::Row& row) {
    QStringList out;
    for (const cases::Cell& c : row) {
        switch (c.type) {
        case cases::Cell::Type::Empty:
            out << QString();
            break;
        case cases::Cell::Type::Text:
            out << QStringLiteral("T:") + c.text;
            break;
        case cases::Cell::Type::Number:
            out << QStringLiteral("N:") + c.text;
            break;
        case cases::Cell::Type::Date:
            out << QStringLiteral("D:") + c.date.toString(Qt::ISODate);
            break;
        case cases::Cell::Type::Boolean:
            out << QStringLiteral("B:") + c.text;
            break;
        }
    }
    return out;
}

inline QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

} // namespace xlsx_books
