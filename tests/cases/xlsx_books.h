#pragma once
// Small workbooks made part by part, as a spreadsheet would pack them, for the .xlsx tests;
// and a row written as short strings, so that a table of cases can state what a row holds.

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>

#include <minizip/zip.h>
#include <zlib.h>

#include <vector>

#include "formats/cells.h"
#include "formats/zip_parts.h"
#include "priced/priced_table.h"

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
    zlib_filefunc64_def io = formats::DeviceFileFunctions();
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
inline QStringList Describe(const formats::Row& row) {
    QStringList out;
    for (const formats::Cell& c : row) {
        switch (c.type) {
        case formats::Cell::Type::Empty:
            out << QString();
            break;
        case formats::Cell::Type::Text:
            out << QStringLiteral("T:") + c.text;
            break;
        case formats::Cell::Type::Number:
            out << QStringLiteral("N:") + c.text;
            break;
        case formats::Cell::Type::Date:
            out << QStringLiteral("D:") + c.date.toString(Qt::ISODate);
            break;
        case formats::Cell::Type::Boolean:
            out << QStringLiteral("B:") + c.text;
            break;
        }
    }
    return out;
}

// The rows of a register of `rows` cases under a header: case number, claim, court, as inline
// strings and numbers; a large one is big enough for the reader's threads and buffers to matter.
inline QByteArray RegisterRows(int rows) {
    QByteArray xml = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Номер дела</t></is></c>"
                     "<c r=\"B1\" t=\"inlineStr\"><is><t>Цена иска</t></is></c>"
                     "<c r=\"C1\" t=\"inlineStr\"><is><t>Суд</t></is></c></row>";
    for (int i = 2; i <= rows + 1; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>2-" + n +
               "/2025</t></is></c><c r=\"B" + n + "\"><v>" + QByteArray::number(i * 7919 % 5000000) +
               ".25</v></c><c r=\"C" + n + "\" t=\"inlineStr\"><is><t>" + (i % 3 ? "СОЮ" : "АС") +
               "</t></is></c></row>";
    }
    return xml;
}

// The book an input of the .xlsx reader's fuzzer stands for: after a first even byte, the book's
// file itself; after an odd one, the sheet, the shared strings, the styles and the workbook's
// properties, split at "\n--\n", packed into a sound zip (stored, not deflated, where the first
// byte's second bit is set).
inline QByteArray Packed(const QByteArray& input, bool stored) {
    const QList<QByteArray> pieces = input.split('\n');
    QByteArray parts[4];
    int at = 0;
    for (const QByteArray& piece : pieces) {
        if (piece == "--" && at < 3) {
            ++at;
            continue;
        }
        if (!parts[at].isEmpty()) parts[at] += '\n';
        parts[at] += piece;
    }
    std::vector<Part> book = Book({{"Лист1", parts[0]}}, parts[1].isEmpty() ? QByteArray("<sst/>") : parts[1],
                                  parts[2], parts[3].contains('4'));
    for (Part& part : book) part.stored = stored;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!WriteZip(buffer, book)) return {};
    return buffer.data();
}

inline QByteArray FuzzInputBook(unsigned char first, const QByteArray& rest) {
    return first % 2 == 0 ? rest : Packed(rest, (first & 2) != 0);
}

inline QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

} // namespace xlsx_books
