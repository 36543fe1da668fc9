#include "book/xlsx_book_patcher.h"

#include "formats/system_error.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>

#include "book/xlsx_app_properties.h"
#include "book/xlsx_package.h"
#include "book/xlsx_package_patch.h"
#include "book/xlsx_reader.h"
#include "book/xlsx_sheet_patch.h"
#include "book/xlsx_sheet_reader.h"
#include "book/xlsx_styles_patch.h"
#include "formats/file_error.h"
#include "formats/zip_parts.h"

namespace book {

using formats::BoundedPart;
using formats::DeviceFileFunctions;
using formats::FileError;
using formats::FileErrorText;
using formats::LastSystemError;
using formats::Row;
using formats::ZipEntry;
using formats::ZipSink;
using priced::RowResult;
using priced::Summary;

namespace {

// The priced sheet is deflated once, as it is written, at level 2. On a Calc-made register of
// 10^5 rows (54 MB of sheet XML, bench/xlsx_patch_bench.cpp) level 1 took 154 ms for 7.2 MB,
// level 2 164 ms for 6.6 MB, level 3 239 ms for 6.1 MB, the default (6) 572 ms for 5.3 MB: past 2
// each step costs far more time than it saves room. The small parts we patch take the default.
constexpr int kSheetLevel = 2;
constexpr int kPartLevel = Z_DEFAULT_COMPRESSION;
// Bytes of the sheet gathered before they go to the deflater, so that it works on long runs.
constexpr qsizetype kFlushAt = qsizetype{1} << 18;
// A part we patch is held whole: none of them comes near this in a real book.
constexpr qint64 kPatchedPartLimit = qint64{64} << 20;
constexpr int kColumnLimit = 16384;

QString Key(const QString& part) {
    return part.toLower();
}

} // namespace

struct XlsxBookPatcher::Impl {
    const XlsxReader& reader;
    const XlsxPackage& package;
    QFile file;
    QString shownPath; // in messages: the file the user chose
    unzFile zip = nullptr;
    std::unique_ptr<ZipSink> sink;

    ResultPlace place;
    ResultStyles styles;
    std::unique_ptr<ResultCellWriter> cellWriter;
    QByteArray cells; // the row's own cells, made afresh for each row
    bool started = false;
    QByteArray pending;   // the rows before the header, and the sheet's bytes not yet deflated
    std::size_t next = 0; // the next entry of the input to write
    QHash<QString, QByteArray> replaced;
    std::vector<std::pair<QString, QByteArray>> added;
    QString summaryPart;

    Impl(const QString& path, const XlsxReader& input, const QString& shown)
        : reader(input), package(input.Package()), file(path), shownPath(shown.isEmpty() ? path : shown) {}
    ~Impl() {
        sink.reset();
        if (zip) unzClose(zip);
    }

    const ZipEntry* Entry(const QString& part) const {
        for (const ZipEntry& e : package.entries) {
            if (Key(e.name) == Key(part)) return &e;
        }
        return nullptr;
    }
    QByteArray Read(const QString& part) const;
    void Prepare();
    void PrepareSummary(QByteArray& workbookRels, QByteArray& types, QString& summaryName, QString& id);
    void PrepareTables();
    void CopyUntil(const QString& stop);
    void Emit(const QByteArray& bytes) {
        pending += bytes;
        if (pending.size() >= kFlushAt) Flush();
    }
    void Flush() {
        sink->Write(std::move(pending));
        pending = QByteArray();
        pending.reserve(kFlushAt + (kFlushAt >> 2));
    }
};

QByteArray XlsxBookPatcher::Impl::Read(const QString& part) const {
    const ZipEntry* entry = Entry(part);
    if (entry == nullptr) return {};
    BoundedPart stream(zip, kPatchedPartLimit);
    if (!stream.Open(*entry))
        throw FileError(QStringLiteral("Книга .xlsx повреждена: часть «%1» не открывается.").arg(part));
    QByteArray bytes = stream.readAll();
    if (stream.OverLimit() || stream.Failed() || !stream.CloseChecked())
        throw FileError(QStringLiteral("Книга .xlsx повреждена: часть «%1» не читается.").arg(part));
    return bytes;
}

void XlsxBookPatcher::Impl::PrepareSummary(QByteArray& workbookRels, QByteArray& types, QString& summaryName,
                                           QString& id) {
    const QString dir = PartDir(package.workbookPart);
    const QString prefix = dir.isEmpty() ? QString() : dir + u'/';
    for (int n = 1;; ++n) {
        const QString target =
            QStringLiteral("worksheets/duty_summary%1.xml").arg(n == 1 ? QString() : QString::number(n));
        const QString part = prefix + target;
        if (Key(part) == Key(package.sheetPart)) continue;
        bool ours = false;
        for (const auto& [name, sheetPart] : package.sheets) ours = ours || Key(sheetPart) == Key(part);
        if (ours) {
            summaryPart = part; // a book we priced before: its summary is written anew in place
            return;
        }
        if (Entry(part) != nullptr) continue;
        summaryPart = part;
        QStringList names;
        for (const auto& [name, sheetPart] : package.sheets) names << name;
        summaryName = SummarySheetName(names);
        // The document's properties list the sheets too (where the program that wrote it lists them).
        const QString properties = QStringLiteral("docProps/app.xml");
        if (Entry(properties) != nullptr)
            replaced.insert(Key(properties),
                            AddSheetToAppProperties(Read(properties), properties, names, summaryName));
        workbookRels = AddRelationship(workbookRels, RelsOf(package.workbookPart), "worksheet", target, id);
        types = AddContentType(types, part, kWorksheetType);
        return;
    }
}

void XlsxBookPatcher::Impl::PrepareTables() {
    const QString rels = RelsOf(package.sheetPart);
    const QByteArray relsXml = Read(rels);
    if (relsXml.isEmpty()) return;
    for (const QString& part : RelatedParts(relsXml, rels, PartDir(package.sheetPart), "table")) {
        const QByteArray table = Read(part);
        if (table.isEmpty()) continue;
        const QByteArray patched = PatchTable(table, part, place);
        if (patched != table) replaced.insert(Key(part), patched);
    }
}

void XlsxBookPatcher::Impl::Prepare() {
    const QString relsName = RelsOf(package.workbookPart);
    QByteArray workbookRels = Read(relsName);
    const QString typesName = QStringLiteral("[Content_Types].xml");
    QByteArray types = Read(typesName);
    const bool hadTypes = Entry(typesName) != nullptr;
    // A package without its list of types is read all the same; it gets one naming what we add.
    if (!hadTypes)
        types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" "
                "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    StylesPatch stylesPatch;
    if (!package.stylesPart.isEmpty() && Entry(package.stylesPart) != nullptr) {
        stylesPatch = PatchStyles(Read(package.stylesPart), package.stylesPart);
        replaced.insert(Key(package.stylesPart), stylesPatch.xml);
    } else {
        // A book without styles (some programs write none) gets a part of its own.
        stylesPatch = NewStyles();
        const QString dir = PartDir(package.workbookPart);
        const QString part = (dir.isEmpty() ? QString() : dir + u'/') + QStringLiteral("styles.xml");
        QString id;
        workbookRels = AddRelationship(workbookRels, relsName, "styles", QStringLiteral("styles.xml"), id);
        types = AddContentType(types, part, kStylesType);
        added.emplace_back(part, stylesPatch.xml);
    }
    styles.kopecks = stylesPatch.kopecks;
    styles.rubles = stylesPatch.rubles;

    QString summaryName, id;
    PrepareSummary(workbookRels, types, summaryName, id);
    replaced.insert(Key(package.workbookPart), PatchWorkbook(Read(package.workbookPart), package.workbookPart,
                                                             summaryName, id, package.sheetIndex, place));
    replaced.insert(Key(relsName), workbookRels);
    if (hadTypes)
        replaced.insert(Key(typesName), types);
    else
        added.emplace_back(typesName, types);
    PrepareTables();
}

void XlsxBookPatcher::Impl::CopyUntil(const QString& stop) {
    for (; next < package.entries.size(); ++next) {
        const ZipEntry& entry = package.entries[next];
        const QString key = Key(entry.name);
        if (key == Key(stop)) return;
        if (key == Key(summaryPart)) continue; // written at the end, with the run's figures
        const auto patched = replaced.constFind(key);
        if (patched != replaced.constEnd())
            sink->Put(entry.name, *patched, kPartLevel);
        else
            sink->CopyRaw(zip, entry);
    }
}

XlsxBookPatcher::XlsxBookPatcher(const QString& path, const XlsxReader& input, const QString& shownPath)
    : impl_(std::make_unique<Impl>(path, input, shownPath)) {}

XlsxBookPatcher::~XlsxBookPatcher() = default;

void XlsxBookPatcher::WriteHeader(const Row& header) {
    Impl& d = *impl_;
    const RowXml* xml = d.reader.CurrentRowXml();
    if (xml == nullptr) throw FileError(QStringLiteral("Книга .xlsx: строка заголовка не найдена на листе."));
    // Our bytes are UTF-8, as every spreadsheet writes its parts; a sheet in UTF-16 is not patched.
    const QByteArray& head = d.reader.Frame().head;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        throw FileError(
            QStringLiteral("Лист книги записан в кодировке UTF-16, и дописать в него столбцы нельзя. "
                           "Сохраните книгу заново в своей программе или выберите результат в CSV."));
    d.place = PlaceResults(d.reader.Frame(), header, *xml);
    if (d.place.first + 3 > kColumnLimit)
        throw FileError(QStringLiteral("В таблице больше %1 столбцов — больше, чем вмещает лист .xlsx.")
                            .arg(QLocale(QLocale::Russian).toString(kColumnLimit - 4)));
    d.styles.header = HeaderStyle(*xml, d.place);

    if (!d.file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        const int code = LastSystemError();
        throw FileError(QStringLiteral("Книга .xlsx «%1» не открывается для записи: %2.")
                            .arg(QDir::toNativeSeparators(d.shownPath), FileErrorText(d.file, code)));
    }
    // A reader of its own on the same file: the input's reader keeps the sheet open meanwhile.
    zlib_filefunc64_def io = DeviceFileFunctions(d.package.deviceLock.get());
    d.zip = unzOpen2_64(d.package.device, &io);
    if (!d.zip) throw FileError(QStringLiteral("Книга .xlsx повреждена: оглавление архива не читается."));
    d.sink = std::make_unique<ZipSink>(&d.file);
    d.Prepare();

    d.CopyUntil(d.package.sheetPart);
    const ZipEntry* sheet = d.Entry(d.package.sheetPart);
    // A small sheet is deflated as it is written: a thread would cost more than it saves.
    d.sink->Begin(sheet->name, kSheetLevel, sheet->unpacked > (quint64{3} << 30),
                  sheet->unpacked >= (quint64{1} << 18));
    d.next += 1;
    d.pending = PatchedHead(d.reader.Frame(), d.place);
    d.pending += d.reader.RowsBeforeCurrent();
    d.cellWriter = std::make_unique<ResultCellWriter>(d.place, d.styles);
    d.cells.clear();
    d.cellWriter->Header(xml->number, d.cells);
    AppendPatchedRow(*xml, d.place, d.cells, d.pending);
    d.started = true;
}

void XlsxBookPatcher::WriteRow(const Row&, const RowResult& result) {
    Impl& d = *impl_;
    const RowXml* xml = d.reader.CurrentRowXml();
    if (xml == nullptr) return; // a row the sheet skipped: it holds nothing, nor do we add anything
    if (!d.started) return;     // above the header: written with it, as the rows stood
    d.cells.clear();
    d.cellWriter->Results(xml->number, result, d.cells);
    AppendPatchedRow(*xml, d.place, d.cells, d.pending);
    if (d.pending.size() >= kFlushAt) d.Flush();
}

void XlsxBookPatcher::Finish(const Summary& summary) {
    Impl& d = *impl_;
    if (!d.started) throw FileError(QStringLiteral("Книга .xlsx: на листе нет заголовка."));
    d.Emit(PatchedTail(d.reader.Frame(), d.place));
    d.Flush();
    d.sink->End();
    d.CopyUntil(QString());
    d.sink->Put(d.summaryPart, SummarySheet(summary, d.styles), kPartLevel);
    for (const auto& [part, bytes] : d.added) d.sink->Put(part, bytes, kPartLevel);
    d.sink->Close();
    if (!d.file.flush() || d.file.error() != QFileDevice::NoError) {
        const int code = LastSystemError();
        throw FileError(QStringLiteral("Книга .xlsx «%1» не записывается: %2.")
                            .arg(QDir::toNativeSeparators(d.shownPath), FileErrorText(d.file, code)));
    }
    d.file.close();
}

} // namespace book
