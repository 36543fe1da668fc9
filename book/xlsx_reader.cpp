/*
 * Reads one sheet of an .xlsx book as rows. Open refuses compound files and non-zips, walks the
 * archive's directory against an unpack budget, follows relationships to the workbook, reads its
 * sheet list, its styles (which cell styles show dates) and its shared strings, then opens the
 * chosen sheet for a SheetReader. ReadRow hands rows out one by one, filling skipped row numbers
 * with empty rows and keeping the first rows' raw XML. The budget shrinks as each part is closed,
 * and XlsxPackage gathers what a patching writer needs of the book.
 */
#include "book/xlsx_reader.h"

#include "formats/system_error.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include "book/xlsx_cell_values.h"
#include "book/xlsx_package.h"
#include "book/xlsx_part_errors.h"
#include "book/xlsx_shared_strings.h"
#include "book/xlsx_sheet_reader.h"
#include "formats/file_error.h"
#include "formats/zip_parts.h"

#include <algorithm>
#include <utility>

namespace book {

using formats::BoundedPart;
using formats::DeviceFileFunctions;
using formats::FileError;
using formats::FileErrorText;
using formats::kHeaderSearchRows;
using formats::LastSystemError;
using formats::Row;
using formats::ZipEntry;

namespace {

// A part is inflated on a thread of its own from this size on, a block of the read-ahead: a
// smaller part is inflated in one read, and a thread would only cost its start.
constexpr quint64 kReadAheadFrom = quint64{1} << 18;

// One message for both ways a password shows: a compound file holding the encrypted stream, and a
// zip entry flagged as encrypted.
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
    // A file without the eight-byte signature returns here to be tried as a zip; peek does not
    // move the position.
    if (!device.seek(0) || device.peek(8) != kMagic) return;
    // The stream name as the compound file's directory holds it, each character followed by a zero
    // byte (UTF-16 little-endian).
    QByteArray name;
    for (QChar c : QStringLiteral("EncryptedPackage")) {
        name.append(static_cast<char>(c.unicode()));
        name.append('\0');
    }
    QByteArray tail;
    // Read in 1 MiB chunks, each starting with the last name.size() - 1 bytes of the one before,
    // so a name split over two chunks is still found; a read that adds nothing ends the loop, so a
    // failing read cannot spin.
    while (!device.atEnd()) {
        QByteArray chunk = tail + device.read(qint64{1} << 20);
        if (chunk.size() == tail.size()) break;
        if (chunk.contains(name)) throw FileError(EncryptedMessage());
        tail = chunk.right(name.size() - 1);
    }
    // A compound file without that stream is still no .xlsx.
    throw FileError(QStringLiteral(
        "Файл — книга старого формата Excel (.xls) или другой документ OLE, а не .xlsx. Сохраните её "
        "в формате «Книга Excel (.xlsx)»."));
}

struct Relationship {
    QString id;
    QString type; // the last segment of the type address: "worksheet", "styles", …
    QString target;
};

// worksheet stays false for a chart sheet and for a sheet whose id names no relationship; the part
// is then empty.
struct SheetEntry {
    QString name;
    QString part;
    bool worksheet = false;
};

} // namespace

// The opening state, the book's tables and the sheet being read; the tables go to SheetReader by
// pointer, so they live here as long as it does.
struct XlsxReader::Impl {
    XlsxLimits limits;
    std::unique_ptr<QIODevice> ownedDevice;
    XlsxPackage package;
    unzFile zip = nullptr;
    QHash<QString, ZipEntry> entries; // by lower-case name
    qint64 budget = 0;                // bytes all parts may still unpack to

    bool system1904 = false;
    std::vector<SheetEntry> sheets;
    std::vector<bool> dateStyles; // by cell style index
    QString strings;              // the shared strings one after another
    std::vector<quint32> stringEnds;

    // The sheet being read.
    QString sheetName;
    qint64 sheetSize = 0;
    std::unique_ptr<BoundedPart> sheetPart;
    std::unique_ptr<SheetReader> sheetReader;
    bool sheetDone = false;
    // One row read ahead, held until the skipped numbers before it are handed out;
    // pendingXml.number 0 means none is held.
    Row pending;
    RowXml pendingXml;
    RowXml currentXml;
    bool currentSkipped = false; // the row last handed out is one the sheet skipped
    qint64 emitted = 0;          // the row number last handed out
    qint64 handedOut = 0;        // rows handed out, skipped ones included
    QByteArray rowsRead;         // the bytes of the first rows, while the header may be among them
    qsizetype beforeCurrent = 0; // how much of rowsRead came before the current row

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        // The parts and their reader go before the archive they read from.
        sheetReader.reset();
        sheetPart.reset();
        if (zip) unzClose(zip);
    }

    // Opens the book and the sheet; with `namesOnly`, only as far as the names of the sheets.
    void Open(const QString& sheet, bool namesOnly = false);
    // The sheet of that name, or of that name in another case where none has it as it is; the
    // first worksheet for an empty name. Null where there is none.
    const SheetEntry* ChosenSheet(const QString& sheet) const;
    void CheckEntries();
    std::unique_ptr<BoundedPart> OpenPart(const QString& part, qint64 limit);
    // A part read without a bound of its own may unpack only to what the budget has left.
    std::unique_ptr<BoundedPart> OpenPart(const QString& part) { return OpenPart(part, budget); }
    // Called once a part is done, so each later part's bound is what all earlier parts left over.
    void Spend(const BoundedPart& part) { budget -= part.Count(); }
    void CheckXml(QXmlStreamReader& reader, const BoundedPart& part, const QString& name);
    void ClosePart(BoundedPart& part, const QString& name);
    template <typename OnToken> void ReadXmlPart(BoundedPart& part, const QString& name, OnToken onToken);

    std::vector<Relationship> ReadRelationships(const QString& part, bool required);
    void ReadWorkbook(const QString& part, bool namesOnly);
    void ReadStyles(const QString& part);
    void ReadStrings(const QString& part);
    void OpenSheet(const QString& name);
};

void XlsxReader::Impl::CheckEntries() {
    // Sizes are summed as the directory declares them, each capped at 2^60 so the sum cannot wrap:
    // the walk throws once the sum passes the budget, so it never exceeds the budget by more than
    // one capped size.
    qint64 declared = 0;
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        // Asked twice: first for the name's length, then into a buffer one byte longer for the
        // terminator, which is chopped afterwards.
        QByteArray name(static_cast<qsizetype>(info.size_filename) + 1, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            break;
        name.chop(1);
        ZipEntry entry;
        entry.name = QString::fromUtf8(name);
        entry.unpacked = info.uncompressed_size;
        entry.method = static_cast<int>(info.compression_method);
        // An entry with flag bit 0 set or method 99 is refused with the password message.
        entry.encrypted = (info.flag & 1U) != 0 || info.compression_method == 99;
        if (unzGetFilePos64(zip, &entry.position) != UNZ_OK) break;
        if (entry.encrypted) throw FileError(EncryptedMessage());
        declared += static_cast<qint64>(std::min<quint64>(entry.unpacked, quint64{1} << 60));
        // Tested before the insert, so at most 100 000 entries are kept.
        if (entries.size() >= 100000) Damaged(QStringLiteral("в архиве больше 100 000 частей"));
        // The hash finds parts whatever their case; the vector keeps every entry in archive order,
        // even two names that differ only in case.
        entries.insert(entry.name.toLower(), entry);
        package.entries.push_back(entry);
        if (declared > budget)
            throw FileError(
                QStringLiteral(
                    "Книга распаковывается больше чем в %1 МБ при размере файла %2 МБ — больше, чем "
                    "бывает у таблиц. Это похоже на zip-бомбу; файл не читается.")
                    .arg(Mib(budget), Mib(package.size)));
    }
    // A break above leaves status at UNZ_OK, so a directory that stops being readable is refused
    // here too.
    if (status != UNZ_END_OF_LIST_OF_FILE) Damaged(QStringLiteral("не читается оглавление zip-архива"));
}

std::unique_ptr<BoundedPart> XlsxReader::Impl::OpenPart(const QString& part, qint64 limit) {
    const auto found = entries.constFind(part.toLower());
    if (found == entries.constEnd()) return nullptr;
    // Only stored (0) and deflate entries are inflated.
    if (found->method != 0 && found->method != Z_DEFLATED)
        Damaged(QStringLiteral("часть %1 сжата неизвестным способом (%2)")
                    .arg(PartTitle(part))
                    .arg(found->method));
    // The stream stops at `limit` unpacked bytes.
    auto stream = std::make_unique<BoundedPart>(zip, limit);
    if (!stream->Open(*found)) Damaged(QStringLiteral("часть %1 не открывается").arg(PartTitle(part)));
    return stream;
}

void XlsxReader::Impl::CheckXml(QXmlStreamReader& reader, const BoundedPart& part, const QString& name) {
    // A DTD is refused at its own token, before any entity it declares can be used.
    if (reader.tokenType() == QXmlStreamReader::DTD)
        throw FileError(QStringLiteral("Часть книги %1 объявляет DTD (сущности XML). Такие объявления "
                                       "в книгах не встречаются и служат для атак; файл не читается.")
                            .arg(PartTitle(name)));
    if (!reader.hasError()) return;
    // A parser error that the stream caused (bound or inflate) is refused for that cause; only
    // otherwise is it bad XML, with the parser's line.
    RefuseStream({nullptr, part, name, false, limits, package.size});
    Damaged(QStringLiteral("в части %1 неверный XML (строка %2: %3)")
                .arg(PartTitle(name))
                .arg(reader.lineNumber())
                .arg(reader.errorString()));
}

void XlsxReader::Impl::ClosePart(BoundedPart& part, const QString& name) {
    // Spent before the checksum test, by what was actually unpacked, not by the declared size.
    Spend(part);
    if (!part.CloseChecked())
        Damaged(QStringLiteral("контрольная сумма части %1 не сходится").arg(PartTitle(name)));
}

// A small part read to its end, each token checked before `onToken` sees it, and closed with its
// checksum checked.
template <typename OnToken>
void XlsxReader::Impl::ReadXmlPart(BoundedPart& part, const QString& name, OnToken onToken) {
    QXmlStreamReader reader(&part);
    while (!reader.atEnd()) {
        reader.readNext();
        CheckXml(reader, part, name);
        onToken(reader);
    }
    CheckXml(reader, part, name);
    ClosePart(part, name);
}

std::vector<Relationship> XlsxReader::Impl::ReadRelationships(const QString& part, bool required) {
    std::vector<Relationship> result;
    auto stream = OpenPart(RelsOf(part));
    if (!stream) {
        // The workbook's relationships are required; the package's root ones (the empty part,
        // "_rels/.rels") are not.
        if (required) Damaged(QStringLiteral("нет части %1").arg(PartTitle(RelsOf(part))));
        return result;
    }
    ReadXmlPart(*stream, RelsOf(part), [&result](const QXmlStreamReader& reader) {
        if (!reader.isStartElement() || reader.name() != QLatin1String("Relationship")) return;
        const QXmlStreamAttributes a = reader.attributes();
        // External targets are links outside the archive and are dropped.
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) return;
        const QString type = a.value(QLatin1String("Type")).toString();
        // Type keeps only its last segment: ".../relationships/worksheet" gives "worksheet".
        result.push_back({a.value(QLatin1String("Id")).toString(), type.mid(type.lastIndexOf(u'/') + 1),
                          a.value(QLatin1String("Target")).toString()});
    });
    return result;
}

void XlsxReader::Impl::ReadWorkbook(const QString& part, bool namesOnly) {
    const QString dir = PartDir(part);
    QHash<QString, Relationship> byId;
    QString stylesPart, stringsPart;
    for (Relationship r : ReadRelationships(part, true)) {
        // Targets are relative to the workbook's folder: "worksheets/sheet1.xml" beside
        // "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml".
        r.target = ResolvePart(dir, r.target);
        if (r.type == QLatin1String("styles")) stylesPart = package.stylesPart = r.target;
        if (r.type == QLatin1String("sharedStrings")) stringsPart = r.target;
        byId.insert(r.id, r);
    }

    auto stream = OpenPart(part);
    if (!stream) Damaged(QStringLiteral("нет части %1").arg(PartTitle(part)));
    ReadXmlPart(*stream, part, [this, &byId](const QXmlStreamReader& reader) {
        if (!reader.isStartElement()) return;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("workbookPr")) {
            const auto v = a.value(QLatin1String("date1904"));
            system1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (reader.name() == QLatin1String("sheet")) {
            SheetEntry sheet;
            sheet.name = a.value(QLatin1String("name")).toString();
            for (const QXmlStreamAttribute& attribute : a) {
                // The relationship id is the attribute named "id" in any namespace, whatever
                // prefix the book gives it; an unprefixed id is not it.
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
    });
    // The workbook's stream is released before styles and strings are opened.
    stream.reset();

    if (namesOnly) return;
    // cellStyles is set from the styles just read; with no styles part it is 0.
    if (!stylesPart.isEmpty()) ReadStyles(stylesPart);
    package.cellStyles = static_cast<qint64>(dateStyles.size());
    if (!stringsPart.isEmpty()) ReadStrings(stringsPart);
}

void XlsxReader::Impl::ReadStyles(const QString& part) {
    auto stream = OpenPart(part);
    if (!stream) return; // no styles: every number is a number
    QHash<int, bool> customDate;
    bool inCellXfs = false;
    ReadXmlPart(*stream, part, [this, &customDate, &inCellXfs](const QXmlStreamReader& reader) {
        // The end of cellXfs is tested before the start-element filter, which would pass it by.
        if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs")) inCellXfs = false;
        if (!reader.isStartElement()) return;
        const QXmlStreamAttributes a = reader.attributes();
        // Custom formats come before cellXfs in a styles part, so each xf finds its format already
        // known; a custom id overrides the built-in meaning of that id.
        if (reader.name() == QLatin1String("numFmt")) {
            customDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              IsDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
        } else if (reader.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && reader.name() == QLatin1String("xf")) {
            if (dateStyles.size() >= std::size_t{1} << 20)
                Damaged(QStringLiteral("в книге больше миллиона стилей ячеек"));
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            const auto custom = customDate.constFind(id);
            dateStyles.push_back(custom != customDate.constEnd() ? *custom : IsDateFormatId(id));
        }
    });
}

void XlsxReader::Impl::ReadStrings(const QString& part) {
    const auto found = entries.constFind(part.toLower());
    // Refused first by the declared size, then read under the smaller of the budget and the bound,
    // since the declared size need not be true.
    if (found != entries.constEnd() && found->unpacked > static_cast<quint64>(limits.sharedStringsBytes))
        throw FileError(
            QStringLiteral("Таблица общих строк книги занимает %1 МБ — больше предела в %2 МБ: "
                           "такой объём текста таблица дел не занимает; файл не читается.")
                .arg(Mib(static_cast<qint64>(std::min<quint64>(found->unpacked, quint64{1} << 60))),
                     Mib(limits.sharedStringsBytes)));
    auto stream = OpenPart(part, std::min(budget, limits.sharedStringsBytes));
    if (!stream) return;
    // From 256 KiB on, the part is inflated ahead on a thread of its own.
    if (found != entries.constEnd() && found->unpacked >= kReadAheadFrom) stream->ReadAhead();
    ReadSharedStrings(*stream, part, limits, package.size, strings, stringEnds);
    ClosePart(*stream, part);
}

const SheetEntry* XlsxReader::Impl::ChosenSheet(const QString& sheet) const {
    const SheetEntry* chosen = nullptr;
    for (const SheetEntry& s : sheets) {
        // An exact name returns at once; otherwise the last sheet equal to it without case is
        // chosen. An empty name takes the first worksheet, passing over chart sheets.
        if (sheet.isEmpty() ? s.worksheet : s.name == sheet) return &s;
        // The sheet as the user typed it, whatever its case: "реестр" is the sheet "Реестр".
        if (!sheet.isEmpty() && s.name.compare(sheet, Qt::CaseInsensitive) == 0) chosen = &s;
    }
    return chosen;
}

void XlsxReader::Impl::Open(const QString& sheet, bool namesOnly) {
    // A device already open is used as it is.
    if (!package.device->isOpen() && !package.device->open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Файл книги не открывается для чтения."));
    package.size = package.device->size();
    // The compound-file check reads through the file, so the position goes back to 0 before the
    // zip's head is looked at.
    RefuseCompoundFile(*package.device);
    package.device->seek(0);
    const QByteArray head = package.device->peek(4);
    if (head != QByteArray("PK\x03\x04", 4) && head != QByteArray("PK\x05\x06", 4))
        throw FileError(
            QStringLiteral("Файл не является книгой .xlsx: в нём нет zip-архива, которым хранится книга. "
                           "Сохраните таблицу в формате «Книга Excel (.xlsx)» или CSV."));
    // With the default limits, a 1 MiB file may unpack to 64 + 100 × 1 = 164 MiB.
    budget = limits.unpackedFloor + limits.unpackedRatio * package.size;

    // Every read of the archive goes through the device under package.deviceLock, which a writer's
    // archive on the same device also takes.
    zlib_filefunc64_def io = DeviceFileFunctions(package.deviceLock.get());
    zip = unzOpen2_64(package.device, &io);
    if (!zip) Damaged(QStringLiteral("не находится оглавление zip-архива"));
    CheckEntries();

    QString workbook = QStringLiteral("xl/workbook.xml");
    // The root relationships may name the workbook elsewhere; without them "xl/workbook.xml" is
    // assumed.
    for (const Relationship& r : ReadRelationships(QString(), false)) {
        if (r.type == QLatin1String("officeDocument")) workbook = ResolvePart(QString(), r.target);
    }
    if (!entries.contains(workbook.toLower()))
        throw FileError(QStringLiteral("Файл — zip-архив, но не книга .xlsx: в нём нет части %1.")
                            .arg(PartTitle(workbook)));
    package.workbookPart = workbook;
    ReadWorkbook(workbook, namesOnly);
    for (const SheetEntry& s : sheets) package.sheets.push_back({s.name, s.part});
    // A names-only open stops before a sheet is chosen.
    if (namesOnly) return;

    const SheetEntry* chosen = ChosenSheet(sheet);
    if (chosen == nullptr) {
        if (sheet.isEmpty()) throw FileError(QStringLiteral("В книге нет ни одного листа с таблицей."));
        QStringList names;
        for (const SheetEntry& s : sheets) names << QStringLiteral("«%1»").arg(s.name);
        throw FileError(
            QStringLiteral("В книге нет листа «%1». Листы книги: %2.").arg(sheet, names.join(u", ")));
    }
    if (!chosen->worksheet)
        throw FileError(QStringLiteral("Лист «%1» — диаграмма, а не таблица.").arg(chosen->name));
    sheetName = chosen->name;
    package.sheetIndex = static_cast<int>(chosen - sheets.data());
    OpenSheet(chosen->part);
}

void XlsxReader::Impl::OpenSheet(const QString& name) {
    package.sheetPart = name;
    const auto entry = entries.constFind(name.toLower());
    if (entry == entries.constEnd()) Damaged(QStringLiteral("нет части листа %1").arg(PartTitle(name)));
    // The declared size, capped as in CheckEntries, is what Permille divides by.
    sheetSize = static_cast<qint64>(std::min<quint64>(entry->unpacked, quint64{1} << 60));
    sheetPart = OpenPart(name);
    if (entry->unpacked >= kReadAheadFrom) sheetPart->ReadAhead();
    // The reader keeps pointers to Impl's strings, their ends and the date styles.
    SheetBook book{&strings, &stringEnds, &dateStyles, system1904, limits, package.size};
    sheetReader = std::make_unique<SheetReader>(*sheetPart, name, book);
}

XlsxReader::XlsxReader(const QString& path, const QString& sheet, const XlsxLimits& limits)
    : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    // The file is kept in ownedDevice so it lives as long as the reader; a device the caller gives
    // is not owned.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        const int code = LastSystemError();
        throw FileError(QStringLiteral("Файл «%1» не открывается для чтения: %2.")
                            .arg(QDir::toNativeSeparators(path), FileErrorText(*file, code)));
    }
    impl_->package.device = file.get();
    impl_->ownedDevice = std::move(file);
    impl_->Open(sheet);
}

XlsxReader::XlsxReader(QIODevice* device, const QString& sheet, const XlsxLimits& limits)
    : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    impl_->package.device = device;
    impl_->Open(sheet);
}

XlsxReader::~XlsxReader() = default;

bool XlsxReader::ReadRow(Row& row) {
    Impl& d = *impl_;
    row.clear();
    // Nothing held: read the next row, or report the end, spending the sheet part's unpacked bytes
    // only once, as sheetDone stops any later call here.
    if (d.pendingXml.number == 0) {
        if (d.sheetDone) return false;
        if (!d.sheetReader->Next(d.pending, d.pendingXml)) {
            d.sheetDone = true;
            d.Spend(*d.sheetPart);
            return false;
        }
    }
    ++d.handedOut;
    // Row numbers the sheet skips come out as empty rows: after row 2 with row 5 held, the next
    // two calls give empty rows 3 and 4, and the third gives row 5.
    if (d.emitted + 1 < d.pendingXml.number) {
        ++d.emitted; // a row the sheet skipped: empty
        d.currentSkipped = true;
        return true;
    }
    row.swap(d.pending);
    std::swap(d.currentXml, d.pendingXml);
    d.pendingXml.number = 0;
    d.currentSkipped = false;
    d.emitted = d.currentXml.number;
    // The raw text of the first kHeaderSearchRows + 1 rows handed out, with the text between them,
    // is kept; beforeCurrent marks where the current row's gap begins. Skipped rows add nothing.
    // Past those rows the text is freed once.
    if (d.handedOut <= kHeaderSearchRows + 1) {
        d.beforeCurrent = d.rowsRead.size();
        d.rowsRead += d.currentXml.gap;
        d.rowsRead += d.currentXml.xml;
    } else if (!d.rowsRead.isEmpty()) {
        d.rowsRead = QByteArray();
        d.beforeCurrent = 0;
    }
    return true;
}

const XlsxPackage& XlsxReader::Package() const {
    return impl_->package;
}

const RowXml* XlsxReader::CurrentRowXml() const {
    // Null before any row and for a skipped, empty row.
    return impl_->currentSkipped || impl_->emitted == 0 ? nullptr : &impl_->currentXml;
}

QByteArrayView XlsxReader::RowsBeforeCurrent() const {
    return QByteArrayView(impl_->rowsRead).first(impl_->beforeCurrent);
}

const SheetFrame& XlsxReader::Frame() const {
    return impl_->sheetReader->Frame();
}

int XlsxReader::Permille() const {
    const Impl& d = *impl_;
    // The SheetReader's position over the sheet's declared size, clamped to 0–1000, so a size that
    // understates still gives at most 1000.
    if (d.sheetDone || d.sheetSize <= 0) return 1000;
    const qint64 done = d.sheetReader ? d.sheetReader->Position() : 0;
    return static_cast<int>(std::clamp<qint64>(done * 1000 / d.sheetSize, 0, 1000));
}

QString XlsxReader::SheetName() const {
    return impl_->sheetName;
}

QStringList XlsxReader::SheetNames() const {
    QStringList names;
    for (const SheetEntry& s : impl_->sheets) names << s.name;
    return names;
}

QStringList XlsxSheetNames(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = LastSystemError();
        throw FileError(QStringLiteral("Файл «%1» не открывается для чтения: %2.")
                            .arg(QDir::toNativeSeparators(path), FileErrorText(file, code)));
    }
    // Only the sheet list is read, with no styles, strings or sheet; declared after the file, the
    // Impl closes its archive before the file closes.
    XlsxReader::Impl book;
    book.package.device = &file;
    book.Open(QString(), true);
    QStringList names;
    for (const SheetEntry& s : book.sheets) names << s.name;
    return names;
}

} // namespace book
