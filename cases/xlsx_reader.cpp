/*
 * Reads one sheet of an .xlsx book row by row, with every size held to limits. The constructor
 * opens the file or takes a device, then Impl::Open turns away OLE files, opens the zip through
 * minizip callbacks on that device, indexes every entry while checking the declared sizes against
 * a budget, and follows the relationships to the workbook, its sheets, its styles and its shared
 * strings. Parts are read one at a time through BoundedPart, which counts inflated bytes and stops
 * at its bound; each closed part takes what it unpacked from the budget. The chosen sheet's part
 * stays open, and ReadRow parses one row per call from it, filling rows the sheet skips.
 */
#include "cases/xlsx_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace cases {

namespace {

// Bytes as mebibytes with one decimal, in the Russian locale's notation, for the messages.
QString Mib(qint64 bytes) {
    return QLocale(QLocale::Russian).toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1);
}

// Every structural fault is reported through here with its reason after a common prefix, so all
// such failures reach the caller as CaseFileError.
[[noreturn]] void Damaged(const QString& why) {
    throw CaseFileError(QStringLiteral("Книга .xlsx повреждена или собрана неправильно: %1.").arg(why));
}

// Built once and shared by the compound-file check and the zip entries' encryption check, which
// refuse a book for the same reason.
const QString& EncryptedMessage() {
    static const QString message = QStringLiteral(
        "Книга защищена паролем (зашифрована), и прочитать её нельзя. Откройте её в своей программе, "
        "снимите пароль и сохраните книгу заново.");
    return message;
}

// A book saved with a password is not a zip at all but an OLE compound file holding an
// "EncryptedPackage" stream; an old .xls is the same kind of file without that stream.
void RefuseCompoundFile(QIODevice& device) {
    static const QByteArray kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Where the device cannot seek or begins with other bytes, the function returns and the zip
    // signature check in Open decides.
    if (!device.seek(0) || device.peek(8) != kMagic) return;
    QByteArray name;
    // The stream name is searched for as the bytes this loop builds: each character's low byte
    // followed by a zero byte.
    for (QChar c : QStringLiteral("EncryptedPackage")) {
        name.append(static_cast<char>(c.unicode()));
        name.append('\0');
    }
    QByteArray tail;
    while (!device.atEnd()) {
        // Read in 1 MiB pieces; the last name.size() - 1 bytes of each piece are carried into the
        // next, so a name split across two pieces is still found.
        QByteArray chunk = tail + device.read(qint64{1} << 20);
        // A read that adds nothing ends the scan even where atEnd has not said so, so a failing
        // device cannot loop forever.
        if (chunk.size() == tail.size()) break;
        if (chunk.contains(name)) throw CaseFileError(EncryptedMessage());
        tail = chunk.right(name.size() - 1);
    }
    // A matched signature always ends in a throw: the encrypted message where the name was found,
    // this one otherwise.
    throw CaseFileError(QStringLiteral(
        "Файл — книга старого формата Excel (.xls) или другой документ OLE, а не .xlsx. Сохраните её "
        "в формате «Книга Excel (.xlsx)»."));
}

// minizip reads the archive from our device: the "file name" it is opened with is the device.
voidpf ZCALLBACK DeviceOpen(voidpf, const void* device, int) {
    // The device pointer passed to unzOpen2_64 comes back as the stream handle every other
    // callback receives.
    return const_cast<void*>(device);
}
uLong ZCALLBACK DeviceRead(voidpf, voidpf stream, void* buffer, uLong size) {
    const qint64 n =
        static_cast<QIODevice*>(stream)->read(static_cast<char*>(buffer), static_cast<qint64>(size));
    // A read error is handed to minizip as zero bytes read.
    return n < 0 ? 0 : static_cast<uLong>(n);
}
uLong ZCALLBACK DeviceWrite(voidpf, voidpf, const void*, uLong) {
    // The archive is only read; any write is refused.
    return 0;
}
ZPOS64_T ZCALLBACK DeviceTell(voidpf, voidpf stream) {
    return static_cast<ZPOS64_T>(static_cast<QIODevice*>(stream)->pos());
}
long ZCALLBACK DeviceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* device = static_cast<QIODevice*>(stream);
    // minizip hands an unsigned offset; one beyond what qint64 holds is refused before the cast.
    // With SEEK_SET the offset is taken as it is.
    if (offset > static_cast<ZPOS64_T>(LLONG_MAX)) return -1;
    qint64 to = static_cast<qint64>(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) to += device->pos();
    if (origin == ZLIB_FILEFUNC_SEEK_END) to += device->size();
    // minizip expects 0 for success and -1 for failure.
    return to >= 0 && device->seek(to) ? 0 : -1;
}
int ZCALLBACK DeviceClose(voidpf, voidpf) {
    // Nothing is closed here: the device belongs to the Impl that owns it, or to the caller that
    // handed it over.
    return 0;
}
int ZCALLBACK DeviceError(voidpf, voidpf) {
    return 0;
}

// One zip entry as CheckEntries found it; `position` lets OpenPart go straight to the entry, and
// `unpacked` is only what the archive declares, which BoundedPart does not rely on.
struct ZipEntry {
    QString name;
    unz64_file_pos position{};
    quint64 unpacked = 0;
    int method = 0;
    bool encrypted = false;
};

// A zip part read through a bound: bytes are counted as they are inflated, and reading stops
// with an error at the bound, whatever the archive declared.
class BoundedPart final : public QIODevice {
public:
    // `limit` is the number of inflated bytes this part may yield before reading fails.
    BoundedPart(unzFile zip, qint64 limit) : zip_(zip), limit_(limit) {}
    ~BoundedPart() override {
        // Closes minizip's current file where CloseChecked was not reached, as when an exception
        // leaves a part half read.
        if (open_) unzCloseCurrentFile(zip_);
    }

    bool Open(const ZipEntry& entry) {
        unz64_file_pos position = entry.position;
        // minizip keeps one current file per handle, so opening a part moves that cursor; parts
        // are therefore read one after another, each closed before the next opens.
        if (unzGoToFilePos64(zip_, &position) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK) return false;
        open_ = true;
        // The XML reader keeps its own buffer; a second one here would only copy.
        return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Inflated bytes so far, including the piece that crossed the limit.
    qint64 Count() const { return count_; }
    bool OverLimit() const { return overLimit_; }
    bool Failed() const { return failed_; }
    // Closes the part; false when its checksum does not match what was unpacked.
    bool CloseChecked() {
        // The QIODevice side is closed first; a second call finds open_ false and returns true
        // without touching the archive.
        QIODevice::close();
        if (!open_) return true;
        open_ = false;
        return unzCloseCurrentFile(zip_) == UNZ_OK;
    }
    // An inflated stream cannot be sought in.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // The end of the part, an inflate error and the bound all return -1; the XML reader sees
        // only that data stopped, and CheckXml tells the cases apart from these flags.
        if (overLimit_ || failed_ || !open_) return -1;
        // At most 1 MiB per call, so the cast to unsigned fits and the bound is noticed within 1
        // MiB of being passed.
        const auto ask = static_cast<unsigned>(std::min<qint64>(maxSize, qint64{1} << 20));
        const int n = unzReadCurrentFile(zip_, data, ask);
        if (n < 0) {
            failed_ = true;
            return -1;
        }
        if (n == 0) return -1; // the end of the part
        count_ += n;
        // The piece that passes the bound is counted but not handed out, and every later read
        // fails at once.
        if (count_ > limit_) {
            overLimit_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile zip_;
    qint64 limit_;
    qint64 count_ = 0;
    bool open_ = false;
    bool overLimit_ = false;
    bool failed_ = false;
};

// Text of the book's strings: "_xHHHH_" stands for the UTF-16 unit HHHH (a carriage return or
// another control character a spreadsheet cannot put in XML as it is).
QString DecodeEscapes(const QString& text) {
    if (!text.contains(QLatin1String("_x"))) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'_' && i + 6 < n && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok && QStringView(text).mid(i + 2, 4).size() == 4) {
                out.append(QChar(static_cast<char16_t>(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

// A number as a sheet stores it: sign, digits, a point and digits, an exponent.
bool IsStoredNumber(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') ++i;
        return i - start;
    };
    // Only the whole text counts: "1.5e3" passes, while "1.5e" or "1,5" make it text.
    if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
    qsizetype mantissa = digits();
    if (i < n && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
        if (digits() == 0) return false;
    }
    return i == n;
}

// Whether a number format shows a date: the built-in date formats by their ids, and any other
// format whose codes, outside quoted text, escapes and brackets, hold a day, a month or a year.
// A time of day alone ("mm:ss", "h:mm") stays a number.
bool IsDateFormatId(int id) {
    // Only the built-in ids listed here show dates; a format the book defines itself is judged by
    // its code in ReadStyles.
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

bool IsDateFormatCode(const QString& code) {
    bool day = false, month = false, year = false, hour = false, second = false;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The first section of "d.mm.yyyy;@" decides: day, month and year set, so a date; "[h]:mm"
        // skips the bracket and has hour and month, so a number.
        const char16_t c = QChar(code[i]).toLower().unicode();
        if (c == u'"') {
            ++i;
            while (i < n && code[i] != u'"') ++i;
        } else if (c == u'[') {
            while (i < n && code[i] != u']') ++i;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u';') {
            break; // the first section decides
        } else if (c == u'd') {
            day = true;
        } else if (c == u'm') {
            month = true;
        } else if (c == u'y') {
            year = true;
        } else if (c == u'h') {
            hour = true;
        } else if (c == u's') {
            second = true;
        }
    }
    return day || year || (month && !hour && !second);
}

// The day a serial number of the 1900 or the 1904 system stands for; the time of day is
// dropped. Nothing for a serial that names no day: negative, past 9999, or 29.02.1900, which
// the 1900 system counts though it never was.
std::optional<QDate> SerialDate(QStringView text, bool system1904) {
    bool ok = false;
    const double serial = text.toDouble(&ok);
    if (!ok || !std::isfinite(serial) || serial < 0 || serial >= 2958466) return std::nullopt;
    const auto day = static_cast<qint64>(std::floor(serial));
    // In the 1904 system day 0 is 01.01.1904 itself, and no day is missing.
    if (system1904) return QDate(1904, 1, 1).addDays(day);
    if (day == 0 || day == 60) return std::nullopt;
    // Day 1 gives 01.01.1900 and day 59 gives 28.02.1900; from day 61 the base moves back one day,
    // so 61 gives 01.03.1900.
    if (day < 60) return QDate(1899, 12, 31).addDays(day);
    return QDate(1899, 12, 30).addDays(day);
}

// "AB12" → 28: the column of a cell reference, 0 where it has no letters, and past `limit`
// (which it never needs to exceed) for a column beyond the sheet.
int ReferenceColumn(QStringView ref, int limit) {
    int column = 0;
    for (QChar c : ref) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z') break;
        column = column * 26 + (u - u'A' + 1);
        // Stopping past `limit` keeps a reference like "ZZZZZZZZ" from overflowing the int; the
        // caller sees limit + 1 and reports too many columns.
        if (column > limit) return limit + 1;
    }
    return column;
}

QString ResolvePart(const QString& baseDir, const QString& target) {
    // A target beginning with "/" is counted from the package root: "/xl/styles.xml" gives
    // "xl/styles.xml".
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    // Otherwise it is relative to the part's directory, and cleanPath folds "..": "../media/a.png"
    // from "xl/worksheets" gives "xl/media/a.png".
    return QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + u'/' + target);
}

QString DirOf(const QString& part) {
    // "xl/workbook.xml" gives "xl"; a name with no slash gives an empty directory.
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; an empty part gives "_rels/.rels", the
// package's own relationships, which Open reads first.
QString RelsOf(const QString& part) {
    const QString dir = DirOf(part);
    const QString name = part.mid(dir.isEmpty() ? 0 : dir.size() + 1);
    return (dir.isEmpty() ? QString() : dir + u'/') + QStringLiteral("_rels/") + name +
           QStringLiteral(".rels");
}

struct Relationship {
    QString id;
    // Only the last segment is kept, so a type is matched the same whichever namespace address
    // precedes it.
    QString type; // the last segment of the type address: "worksheet", "styles", …
    QString target;
};

struct SheetEntry {
    QString name;
    // Resolved against the workbook's directory; empty where the sheet's relationship id was not
    // found.
    QString part;
    // False for a sheet whose relationship is not a worksheet (a chart sheet) or was not found;
    // such a sheet is named but never read.
    bool worksheet = false;
};

} // namespace

struct XlsxReader::Impl {
    XlsxLimits limits;
    // Set only by the constructor that opens a file by path; `device` is what is read either way.
    std::unique_ptr<QIODevice> ownedDevice;
    QIODevice* device = nullptr;
    unzFile zip = nullptr;
    // Keys are lower-cased so OpenPart finds a part whatever case the relationships spell it in;
    // of two entries differing only in case, the later replaces the earlier.
    QHash<QString, ZipEntry> entries; // by lower-case name
    // Set in Open from the file size; CheckEntries holds the declared sizes to it, OpenPart passes
    // what remains as each part's bound, and Spend takes off what each part really unpacked.
    qint64 budget = 0;                // bytes all parts may still unpack to

    bool system1904 = false;
    std::vector<SheetEntry> sheets;
    // One flag per <xf> of cellXfs in order, since a cell's "s" attribute is an index into that
    // list.
    std::vector<bool> dateStyles; // by cell style index
    QString strings;              // the shared strings one after another
    // stringEnds[i] is where item i ends in `strings`, so item i spans stringEnds[i - 1] (0 for
    // the first) up to stringEnds[i]; the items share one buffer.
    std::vector<quint32> stringEnds;

    // The sheet being read.
    QString sheetName;
    QString sheetPartName;
    qint64 sheetSize = 0;
    std::unique_ptr<BoundedPart> sheetPart;
    std::unique_ptr<QXmlStreamReader> xml;
    bool sheetDone = false;
    // The row parsed ahead of time, held while ReadRow hands out empty rows for the numbers before
    // it.
    Row pending;
    qint64 pendingNumber = 0; // the row number of `pending`, 0 when none waits
    qint64 emitted = 0;       // the row number last handed out
    qint64 parsedNumber = 0;  // the row number last parsed

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        // The parts and their reader go before the archive they read from.
        xml.reset();
        sheetPart.reset();
        if (zip) unzClose(zip);
    }

    // Opens the book and the sheet; with `namesOnly`, only as far as the names of the sheets.
    void Open(const QString& sheet, bool namesOnly = false);
    void CheckEntries();
    std::unique_ptr<BoundedPart> OpenPart(const QString& part, qint64 limit);
    std::unique_ptr<BoundedPart> OpenPart(const QString& part) { return OpenPart(part, budget); }
    void Spend(const BoundedPart& part) { budget -= part.Count(); }
    void CheckXml(QXmlStreamReader& reader, const BoundedPart& part, const QString& name, bool sharedStrings);
    void ClosePart(BoundedPart& part, const QString& name);

    std::vector<Relationship> ReadRelationships(const QString& part, bool required);
    void ReadWorkbook(const QString& part, bool namesOnly);
    void ReadStyles(const QString& part);
    void ReadSharedStrings(const QString& part);
    QString ReadStringItem(QXmlStreamReader& reader, const BoundedPart& part, const QString& name,
                           bool sharedStrings);

    bool ParseRow(Row& row, qint64& number);
    Cell ParseCell(qint64 rowNumber, QStringView type, int style);
};

namespace {

QString PartTitle(const QString& part) {
    return QStringLiteral("«%1»").arg(part);
}

} // namespace

// Walks the central directory once, filling `entries`; the declared sizes are summed here only to
// refuse a book early, the real bound being BoundedPart.
void XlsxReader::Impl::CheckEntries() {
    qint64 declared = 0;
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        // One byte more for the terminator minizip writes, chopped off after.
        QByteArray name(static_cast<qsizetype>(info.size_filename) + 1, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            break;
        name.chop(1);
        ZipEntry entry;
        entry.name = QString::fromUtf8(name);
        entry.unpacked = info.uncompressed_size;
        entry.method = static_cast<int>(info.compression_method);
        // Bit 0 of the flags and method 99 are the two ways a zip marks an encrypted entry.
        entry.encrypted = (info.flag & 1U) != 0 || info.compression_method == 99;
        if (unzGetFilePos64(zip, &entry.position) != UNZ_OK) break;
        if (entry.encrypted) throw CaseFileError(EncryptedMessage());
        // Each declared size is clamped at 2^60; since the check below throws as soon as the sum
        // passes the budget, the sum never gets past budget + 2^60 and cannot overflow.
        declared += static_cast<qint64>(std::min<quint64>(entry.unpacked, quint64{1} << 60));
        if (entries.size() >= 100000) Damaged(QStringLiteral("в архиве больше 100 000 частей"));
        entries.insert(entry.name.toLower(), entry);
        if (declared > budget)
            throw CaseFileError(
                QStringLiteral(
                    "Книга распаковывается больше чем в %1 МБ при размере файла %2 МБ — больше, чем "
                    "бывает у таблиц. Это похоже на zip-бомбу; файл не читается.")
                    .arg(Mib(budget), Mib(device->size())));
    }
    // A failing info call breaks out with status still UNZ_OK, so it lands here too; only a walk
    // that reached the end of the list passes.
    if (status != UNZ_END_OF_LIST_OF_FILE) Damaged(QStringLiteral("не читается оглавление zip-архива"));
}

std::unique_ptr<BoundedPart> XlsxReader::Impl::OpenPart(const QString& part, qint64 limit) {
    const auto found = entries.constFind(part.toLower());
    // No entry gives nullptr; each caller decides whether a missing part is a fault.
    if (found == entries.constEnd()) return nullptr;
    // Only stored (0) and deflated entries are read.
    if (found->method != 0 && found->method != Z_DEFLATED)
        Damaged(QStringLiteral("часть %1 сжата неизвестным способом (%2)")
                    .arg(PartTitle(part))
                    .arg(found->method));
    auto stream = std::make_unique<BoundedPart>(zip, limit);
    if (!stream->Open(*found)) Damaged(QStringLiteral("часть %1 не открывается").arg(PartTitle(part)));
    return stream;
}

void XlsxReader::Impl::CheckXml(QXmlStreamReader& reader, const BoundedPart& part, const QString& name,
                                bool sharedStrings) {
    // A DTD is refused as soon as it is read, before any entity in it could be used.
    if (reader.tokenType() == QXmlStreamReader::DTD)
        throw CaseFileError(QStringLiteral("Часть книги %1 объявляет DTD (сущности XML). Такие объявления "
                                           "в книгах не встречаются и служат для атак; файл не читается.")
                                .arg(PartTitle(name)));
    if (!reader.hasError()) return;
    // The bound is checked first: the XML reader reports it only as data ending too soon, which
    // would otherwise read as broken XML.
    if (part.OverLimit()) {
        if (sharedStrings)
            throw CaseFileError(QStringLiteral("Таблица общих строк книги больше %1 МБ — такой объём текста "
                                               "таблица дел не занимает; файл не читается.")
                                    .arg(Mib(limits.sharedStringsBytes)));
        throw CaseFileError(
            QStringLiteral("Книга распаковывается больше чем в %1 МБ при размере файла %2 МБ. "
                           "Это похоже на zip-бомбу; файл не читается.")
                .arg(Mib(part.Count()), Mib(device->size())));
    }
    // An inflate failure comes next, so a damaged archive is not reported as a fault of the XML.
    if (part.Failed()) Damaged(QStringLiteral("часть %1 не распаковывается").arg(PartTitle(name)));
    Damaged(QStringLiteral("в части %1 неверный XML (строка %2: %3)")
                .arg(PartTitle(name))
                .arg(reader.lineNumber())
                .arg(reader.errorString()));
}

void XlsxReader::Impl::ClosePart(BoundedPart& part, const QString& name) {
    // Spent before the checksum is checked, from the bytes really read.
    Spend(part);
    if (!part.CloseChecked())
        Damaged(QStringLiteral("контрольная сумма части %1 не сходится").arg(PartTitle(name)));
}

std::vector<Relationship> XlsxReader::Impl::ReadRelationships(const QString& part, bool required) {
    std::vector<Relationship> result;
    auto stream = OpenPart(RelsOf(part));
    // A book needs the workbook's relationships; the package's own ones may be missing, and then
    // Open falls back to the usual workbook path.
    if (!stream) {
        if (required) Damaged(QStringLiteral("нет части %1").arg(PartTitle(RelsOf(part))));
        return result;
    }
    QXmlStreamReader reader(stream.get());
    while (!reader.atEnd()) {
        reader.readNext();
        CheckXml(reader, *stream, RelsOf(part), false);
        if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = reader.attributes();
            // External targets point outside the package and are not parts.
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            const QString type = a.value(QLatin1String("Type")).toString();
            result.push_back({a.value(QLatin1String("Id")).toString(), type.mid(type.lastIndexOf(u'/') + 1),
                              a.value(QLatin1String("Target")).toString()});
        }
    }
    CheckXml(reader, *stream, RelsOf(part), false);
    ClosePart(*stream, RelsOf(part));
    return result;
}

void XlsxReader::Impl::ReadWorkbook(const QString& part, bool namesOnly) {
    const QString dir = DirOf(part);
    QHash<QString, Relationship> byId;
    QString stylesPart, stringsPart;
    // Targets become package paths here, before the sheets refer to them; where several
    // relationships have one type, the last wins.
    for (Relationship r : ReadRelationships(part, true)) {
        r.target = ResolvePart(dir, r.target);
        if (r.type == QLatin1String("styles")) stylesPart = r.target;
        if (r.type == QLatin1String("sharedStrings")) stringsPart = r.target;
        byId.insert(r.id, r);
    }

    auto stream = OpenPart(part);
    if (!stream) Damaged(QStringLiteral("нет части %1").arg(PartTitle(part)));
    QXmlStreamReader reader(stream.get());
    while (!reader.atEnd()) {
        reader.readNext();
        CheckXml(reader, *stream, part, false);
        if (!reader.isStartElement()) continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("workbookPr")) {
            const auto v = a.value(QLatin1String("date1904"));
            system1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (reader.name() == QLatin1String("sheet")) {
            SheetEntry sheet;
            sheet.name = a.value(QLatin1String("name")).toString();
            for (const QXmlStreamAttribute& attribute : a) {
                // The sheet's relationship id is an attribute named "id" in some namespace,
                // matched whatever its prefix.
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty()) {
                    const auto r = byId.constFind(attribute.value().toString());
                    if (r != byId.constEnd()) {
                        sheet.part = r->target;
                        sheet.worksheet = r->type == QLatin1String("worksheet");
                    }
                }
            }
            sheets.push_back(sheet);
        }
    }
    CheckXml(reader, *stream, part, false);
    ClosePart(*stream, part);
    // Closed before styles and strings are opened, since only one part can be current in the
    // archive.
    stream.reset();

    // Names alone need neither styles nor strings, so XlsxSheetNames stops here.
    if (namesOnly) return;
    if (!stylesPart.isEmpty()) ReadStyles(stylesPart);
    if (!stringsPart.isEmpty()) ReadSharedStrings(stringsPart);
}

void XlsxReader::Impl::ReadStyles(const QString& part) {
    auto stream = OpenPart(part);
    // No styles part: dateStyles stays empty and ParseCell treats every number as a number.
    if (!stream) return; // no styles: every number is a number
    QHash<int, bool> customDate;
    QXmlStreamReader reader(stream.get());
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        CheckXml(reader, *stream, part, false);
        // Leaving cellXfs ends the count, so <xf> elements of other lists are not taken as cell
        // styles.
        if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs")) inCellXfs = false;
        if (!reader.isStartElement()) continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("numFmt")) {
            // Custom formats are looked up as far as read, so the ones listed before cellXfs
            // count, as styles files list them.
            customDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              IsDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
        } else if (reader.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && reader.name() == QLatin1String("xf")) {
            if (dateStyles.size() >= std::size_t{1} << 20)
                Damaged(QStringLiteral("в книге больше миллиона стилей ячеек"));
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            const auto custom = customDate.constFind(id);
            // A custom format with a built-in id is judged by its code, not by the id.
            dateStyles.push_back(custom != customDate.constEnd() ? *custom : IsDateFormatId(id));
        }
    }
    CheckXml(reader, *stream, part, false);
    ClosePart(*stream, part);
}

QString XlsxReader::Impl::ReadStringItem(QXmlStreamReader& reader, const BoundedPart& part,
                                         const QString& name, bool sharedStrings) {
    // Inside <si> or <is>: the text of <t> directly inside, or of the runs <r><t>; phonetic
    // guides (<rPh>) are not part of the text.
    QString text;
    // Depth starts at 1 for the <si> or <is> itself; the loop ends at its end tag.
    int depth = 1;
    int skipDepth = 0;
    while (depth > 0) {
        reader.readNext();
        CheckXml(reader, part, name, sharedStrings);
        if (reader.atEnd()) Damaged(QStringLiteral("часть %1 обрывается").arg(PartTitle(name)));
        if (reader.isStartElement()) {
            ++depth;
            // skipDepth marks the open <rPh>; every <t> below it is left out until its end tag
            // clears the mark at 862.
            if (skipDepth == 0 && reader.name() == QLatin1String("rPh")) skipDepth = depth;
            if (skipDepth == 0 && reader.name() == QLatin1String("t")) {
                text += reader.readElementText();
                CheckXml(reader, part, name, sharedStrings);
                // readElementText consumed the end of <t>, so the depth it added is taken back
                // here.
                --depth;
                // Checked after each <t>, so a long run of runs is refused before it piles up.
                if (text.size() > limits.cellChars)
                    Damaged(QStringLiteral("текст ячейки длиннее %1 знаков").arg(limits.cellChars));
            }
        } else if (reader.isEndElement()) {
            if (depth == skipDepth) skipDepth = 0;
            --depth;
        }
    }
    return DecodeEscapes(text);
}

void XlsxReader::Impl::ReadSharedStrings(const QString& part) {
    const auto found = entries.constFind(part.toLower());
    // The declared size is checked first only for a clear message; the read below is bounded
    // whatever the archive declared.
    if (found != entries.constEnd() && found->unpacked > static_cast<quint64>(limits.sharedStringsBytes))
        throw CaseFileError(
            QStringLiteral("Таблица общих строк книги занимает %1 МБ — больше предела в %2 МБ: "
                           "такой объём текста таблица дел не занимает; файл не читается.")
                .arg(Mib(static_cast<qint64>(std::min<quint64>(found->unpacked, quint64{1} << 60))),
                     Mib(limits.sharedStringsBytes)));
    // Bounded by the smaller of the shared-strings limit and the remaining budget.
    auto stream = OpenPart(part, std::min(budget, limits.sharedStringsBytes));
    if (!stream) return;
    QXmlStreamReader reader(stream.get());
    while (!reader.atEnd()) {
        reader.readNext();
        CheckXml(reader, *stream, part, true);
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            strings += ReadStringItem(reader, *stream, part, true);
            // The part is bounded in bytes; its text in UTF-16 units is at most as long, but an
            // empty item costs an index entry for five bytes, so the count is bounded as well.
            if (stringEnds.size() >= std::size_t{1} << 24)
                Damaged(QStringLiteral("в таблице общих строк больше 16 миллионов строк"));
            // The cumulative length after each item marks its end, including for empty items.
            stringEnds.push_back(static_cast<quint32>(strings.size()));
        }
    }
    CheckXml(reader, *stream, part, true);
    ClosePart(*stream, part);
    // The buffer grew piece by piece; squeezing frees its spare capacity, since it is kept for the
    // whole sheet.
    strings.squeeze();
}

void XlsxReader::Impl::Open(const QString& sheet, bool namesOnly) {
    // A device already open, such as a caller's buffer, is read as it is.
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        throw CaseFileError(
            QStringLiteral("Файл книги не открывается для чтения: %1.").arg(device->errorString()));
    RefuseCompoundFile(*device);
    // The compound-file scan may leave the position anywhere; the signature is peeked from the
    // start without consuming it.
    device->seek(0);
    const QByteArray head = device->peek(4);
    // A zip begins with one of these two signatures; anything else is not a book.
    if (head != QByteArray("PK\x03\x04", 4) && head != QByteArray("PK\x05\x06", 4))
        throw CaseFileError(
            QStringLiteral("Файл не является книгой .xlsx: в нём нет zip-архива, которым хранится книга. "
                           "Сохраните таблицу в формате «Книга Excel (.xlsx)» или CSV."));
    // The bound on all inflated bytes grows with the file: unpackedFloor plus unpackedRatio times
    // the size on disk.
    budget = limits.unpackedFloor + limits.unpackedRatio * device->size();

    zlib_filefunc64_def io{DeviceOpen, DeviceRead,  DeviceWrite, DeviceTell,
                           DeviceSeek, DeviceClose, DeviceError, nullptr};
    zip = unzOpen2_64(device, &io);
    if (!zip) Damaged(QStringLiteral("не находится оглавление zip-архива"));
    CheckEntries();

    QString workbook = QStringLiteral("xl/workbook.xml");
    // The package's own relationships are optional; without an officeDocument target the workbook
    // is taken at xl/workbook.xml.
    for (const Relationship& r : ReadRelationships(QString(), false)) {
        if (r.type == QLatin1String("officeDocument")) workbook = ResolvePart(QString(), r.target);
    }
    if (!entries.contains(workbook.toLower()))
        throw CaseFileError(QStringLiteral("Файл — zip-архив, но не книга .xlsx: в нём нет части %1.")
                                .arg(PartTitle(workbook)));
    ReadWorkbook(workbook, namesOnly);
    if (namesOnly) return;

    const SheetEntry* chosen = nullptr;
    for (const SheetEntry& s : sheets) {
        // With no sheet asked for, the first worksheet is taken, passing over chart sheets; an
        // asked name must match exactly, case included.
        if (sheet.isEmpty() ? s.worksheet : s.name == sheet) {
            chosen = &s;
            break;
        }
    }
    if (chosen == nullptr) {
        if (sheet.isEmpty()) throw CaseFileError(QStringLiteral("В книге нет ни одного листа с таблицей."));
        QStringList names;
        for (const SheetEntry& s : sheets) names << QStringLiteral("«%1»").arg(s.name);
        throw CaseFileError(
            QStringLiteral("В книге нет листа «%1». Листы книги: %2.").arg(sheet, names.join(u", ")));
    }
    if (!chosen->worksheet)
        throw CaseFileError(QStringLiteral("Лист «%1» — диаграмма, а не таблица.").arg(chosen->name));
    sheetName = chosen->name;
    sheetPartName = chosen->part;
    const auto entry = entries.constFind(chosen->part.toLower());
    if (entry == entries.constEnd())
        Damaged(QStringLiteral("нет части листа %1").arg(PartTitle(chosen->part)));
    // The declared size, used only by Permille to tell progress.
    sheetSize = static_cast<qint64>(std::min<quint64>(entry->unpacked, quint64{1} << 60));
    // Opened with the remaining budget and kept open across ReadRow calls until the sheet data
    // ends.
    sheetPart = OpenPart(chosen->part);
    xml = std::make_unique<QXmlStreamReader>(sheetPart.get());
}

// <v> and <is> are read to their ends inside the loop, so the first end tag it meets is that of
// <c>.
Cell XlsxReader::Impl::ParseCell(qint64 rowNumber, QStringView type, int style) {
    // At the start of <c>; reads to its end.
    Cell cell;
    QString value;
    bool hasValue = false;
    const QString& part = sheetPartName;
    while (true) {
        xml->readNext();
        CheckXml(*xml, *sheetPart, part, false);
        if (xml->atEnd()) Damaged(QStringLiteral("лист обрывается на строке %1").arg(rowNumber));
        if (xml->isEndElement()) break; // </c>
        if (!xml->isStartElement()) continue;
        if (xml->name() == QLatin1String("v")) {
            value = xml->readElementText();
            CheckXml(*xml, *sheetPart, part, false);
            hasValue = true;
        } else if (xml->name() == QLatin1String("is")) {
            cell.type = Cell::Type::Text;
            cell.text = ReadStringItem(*xml, *sheetPart, part, false);
        } else {
            xml->skipCurrentElement(); // a formula: its cached value stands in <v>
            CheckXml(*xml, *sheetPart, part, false);
        }
    }
    // The raw value is bounded like the text of <is>, whatever type the cell turns out to have.
    if (value.size() > limits.cellChars)
        Damaged(QStringLiteral("текст ячейки в строке %1 длиннее %2 знаков")
                    .arg(rowNumber)
                    .arg(limits.cellChars));
    if (type == QLatin1String("inlineStr")) return cell;
    // A cell with no value is empty, whatever its style.
    if (!hasValue) return Cell{};
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qulonglong index = value.trimmed().toULongLong(&ok);
        // A shared index past the items read is a fault of the book, not an empty cell.
        if (!ok || index >= stringEnds.size())
            Damaged(QStringLiteral("строка %1 ссылается на общую строку %2, которой нет")
                        .arg(rowNumber)
                        .arg(value));
        const quint32 begin = index == 0 ? 0 : stringEnds[index - 1];
        cell.type = Cell::Type::Text;
        // With ends {3, 3, 8}, index 2 spans 3 to 8 and index 1 is empty.
        cell.text = strings.mid(begin, stringEnds[index] - begin);
        return cell;
    }
    if (type == QLatin1String("str") || type == QLatin1String("e")) {
        cell.type = Cell::Type::Text;
        // A formula's text result carries the same escapes as shared strings; an error code is
        // kept as written.
        cell.text = type == QLatin1String("str") ? DecodeEscapes(value) : value;
        return cell;
    }
    if (type == QLatin1String("b")) {
        cell.type = Cell::Type::Boolean;
        // Only "1" or "true" make true; any other value is stored as "0".
        cell.text = value == QLatin1String("1") || value == QLatin1String("true") ? QStringLiteral("1")
                                                                                  : QStringLiteral("0");
        return cell;
    }
    if (type == QLatin1String("d")) {
        // Only the date part of an ISO date-time is kept; a value that is not such a date stays as
        // text.
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        if (date.isValid()) {
            cell.type = Cell::Type::Date;
            cell.date = date;
        } else {
            cell.type = Cell::Type::Text;
            cell.text = value;
        }
        return cell;
    }
    // A number, or a date where its style shows one.
    value = value.trimmed();
    // Text in a cell with no type, or with "n", that does not have the shape of a number stays
    // text.
    if (!IsStoredNumber(value)) {
        cell.type = Cell::Type::Text;
        cell.text = value;
        return cell;
    }
    // A style index outside the list, as when no styles were read, leaves the number a number.
    if (style >= 0 && static_cast<std::size_t>(style) < dateStyles.size() &&
        dateStyles[static_cast<std::size_t>(style)]) {
        // A serial naming no day keeps the value a number rather than losing it.
        if (const auto date = SerialDate(value, system1904)) {
            cell.type = Cell::Type::Date;
            cell.date = *date;
            return cell;
        }
    }
    cell.type = Cell::Type::Number;
    // The number is kept as its text, so its digits reach the caller as the sheet stored them.
    cell.text = value;
    return cell;
}

bool XlsxReader::Impl::ParseRow(Row& row, qint64& number) {
    row.clear();
    // Once the sheet data has ended, every further call gives false with the row emptied.
    if (sheetDone) return false;
    // To the next <row>, or the end of the sheet's data.
    while (true) {
        xml->readNext();
        CheckXml(*xml, *sheetPart, sheetPartName, false);
        // The end of sheetData ends the rows; the part is closed and its checksum checked, and
        // what follows it in the sheet is not read.
        if (xml->atEnd() || (xml->isEndElement() && xml->name() == QLatin1String("sheetData"))) {
            sheetDone = true;
            Spend(*sheetPart);
            if (!sheetPart->CloseChecked()) Damaged(QStringLiteral("контрольная сумма листа не сходится"));
            return false;
        }
        if (xml->isStartElement() && xml->name() == QLatin1String("row")) break;
    }
    const QString r = xml->attributes().value(QLatin1String("r")).toString();
    // A row with no number follows the one before; a numbered row must come strictly after it.
    if (r.isEmpty()) {
        number = parsedNumber + 1;
    } else {
        bool ok = false;
        number = r.toLongLong(&ok);
        if (!ok || number <= parsedNumber)
            Damaged(QStringLiteral("строки листа идут не по порядку (строка %1 после %2)")
                        .arg(r)
                        .arg(parsedNumber));
    }
    // Refused by row number, so a sheet that jumps far ahead is caught without reading the rows
    // between.
    if (number > limits.rows)
        throw CaseFileError(QStringLiteral("На листе больше %1 строк — больше, чем вмещает лист Excel.")
                                .arg(QLocale(QLocale::Russian).toString(limits.rows)));
    parsedNumber = number;

    qsizetype chars = 0;
    int lastColumn = 0;
    while (true) {
        xml->readNext();
        CheckXml(*xml, *sheetPart, sheetPartName, false);
        if (xml->atEnd()) Damaged(QStringLiteral("лист обрывается на строке %1").arg(number));
        if (xml->isEndElement()) break; // </row>
        if (!xml->isStartElement()) continue;
        if (xml->name() != QLatin1String("c")) {
            xml->skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes a = xml->attributes();
        const QStringView ref = a.value(QLatin1String("r"));
        // A cell with no reference takes the next column; only a reference's letters are read, its
        // row digits are not checked.
        int column = ref.isEmpty() ? lastColumn + 1 : ReferenceColumn(ref, limits.columns);
        // A reference that begins with no letter gives column 0.
        if (column == 0) Damaged(QStringLiteral("неверная ссылка на ячейку «%1»").arg(ref.toString()));
        if (column > limits.columns)
            throw CaseFileError(
                QStringLiteral("В строке %1 листа больше %2 столбцов — больше, чем вмещает лист Excel "
                               "(последний столбец XFD).")
                    .arg(number)
                    .arg(QLocale(QLocale::Russian).toString(limits.columns)));
        // Columns must rise strictly, so the resize below only ever grows the row.
        if (column <= lastColumn)
            Damaged(
                QStringLiteral("ячейки строки %1 идут не по порядку (%2)").arg(number).arg(ref.toString()));
        const QString type = a.value(QLatin1String("t")).toString();
        const QStringView s = a.value(QLatin1String("s"));
        // No style, or one that does not parse, is style 0.
        const int style = s.isEmpty() ? 0 : s.toInt();
        Cell cell = ParseCell(number, type, style);
        chars += cell.text.size();
        // Counted over the whole row, so many cells each under cellChars cannot add up without
        // bound.
        if (chars > limits.rowChars)
            Damaged(QStringLiteral("в строке %1 больше %2 знаков текста").arg(number).arg(limits.rowChars));
        // Cells at A and D: after A the row holds one cell, the resize to 3 adds two empty ones,
        // and D becomes the fourth.
        row.resize(static_cast<std::size_t>(column - 1)); // a gap in the references: empty cells
        row.push_back(std::move(cell));
        lastColumn = column;
    }
    while (!row.empty() && row.back().type == Cell::Type::Empty) row.pop_back();
    return true;
}

// Owns the file it opens; any failure to open, or in Open, throws from the constructor.
XlsxReader::XlsxReader(const QString& path, const QString& sheet, const XlsxLimits& limits)
    : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw CaseFileError(QStringLiteral("Файл «%1» не открывается для чтения: %2.")
                                .arg(QDir::toNativeSeparators(path), file->errorString()));
    impl_->device = file.get();
    impl_->ownedDevice = std::move(file);
    impl_->Open(sheet);
}

// The caller keeps the device alive as long as the reader, as OpenStreamedTable does with its
// buffer.
XlsxReader::XlsxReader(QIODevice* device, const QString& sheet, const XlsxLimits& limits)
    : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    impl_->device = device;
    impl_->Open(sheet);
}

XlsxReader::~XlsxReader() = default;

bool XlsxReader::ReadRow(Row& row) {
    Impl& d = *impl_;
    row.clear();
    // Sheet rows 1 and 4 give four calls: row 1, an empty row, an empty row, then row 4; where the
    // first row is numbered 3, two empty rows come first.
    if (d.pendingNumber == 0 && !d.ParseRow(d.pending, d.pendingNumber)) return false;
    if (d.emitted + 1 < d.pendingNumber) {
        ++d.emitted; // a row the sheet skipped: empty
        return true;
    }
    row.swap(d.pending);
    d.emitted = d.pendingNumber;
    d.pendingNumber = 0;
    return true;
}

int XlsxReader::Permille() const {
    const Impl& d = *impl_;
    // Done, or a sheet declared empty, counts as complete.
    if (d.sheetDone || d.sheetSize <= 0) return 1000;
    const qint64 done = d.sheetPart ? d.sheetPart->Count() : 0;
    // The declared size may be false, so the ratio of inflated bytes to it is clamped to 0..1000.
    return static_cast<int>(std::clamp<qint64>(done * 1000 / d.sheetSize, 0, 1000));
}

QString XlsxReader::SheetName() const {
    return impl_->sheetName;
}

QStringList XlsxReader::SheetNames() const {
    QStringList names;
    // Every sheet the workbook lists, chart sheets included, in the workbook's order.
    for (const SheetEntry& s : impl_->sheets) names << s.name;
    return names;
}

QStringList XlsxSheetNames(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CaseFileError(QStringLiteral("Файл «%1» не открывается для чтения: %2.")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Declared after the file, so it is destroyed first and closes the archive before the file
    // goes; the limits are XlsxLimits' defaults.
    XlsxReader::Impl book;
    book.device = &file;
    book.Open(QString(), true);
    QStringList names;
    for (const SheetEntry& s : book.sheets) names << s.name;
    return names;
}

} // namespace cases
