#pragma once
// A book's parts read back whole, with how each is stored, so that a test can say which parts a
// run left byte for byte and rebuild a book a spreadsheet made with a part added by hand.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <minizip/unzip.h>

#include <vector>

#include "formats/zip_parts.h"
#include "tests/cases/xlsx_books.h"

namespace xlsx_parts {

struct StoredPart {
    QString name;
    QByteArray data;
    quint64 packed = 0; // compressed size
    quint32 crc = 0;
};

inline std::vector<StoredPart> ReadZip(const QString& path) {
    std::vector<StoredPart> parts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return parts;
    zlib_filefunc64_def io = formats::DeviceFileFunctions();
    unzFile zip = unzOpen2_64(&file, &io);
    if (!zip) return parts;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        StoredPart part{QString::fromUtf8(name), {}, info.compressed_size, static_cast<quint32>(info.crc)};
        if (unzOpenCurrentFile(zip) == UNZ_OK) {
            char buffer[65536];
            for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
                part.data.append(buffer, n);
            unzCloseCurrentFile(zip);
        }
        parts.push_back(part);
    }
    unzClose(zip);
    return parts;
}

inline const StoredPart* Find(const std::vector<StoredPart>& parts, const QString& name) {
    for (const StoredPart& p : parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

inline bool WriteZip(const QString& path, const std::vector<StoredPart>& parts) {
    std::vector<xlsx_books::Part> out;
    for (const StoredPart& p : parts) out.push_back({p.name, p.data});
    return xlsx_books::WriteZip(path, out);
}

} // namespace xlsx_parts
