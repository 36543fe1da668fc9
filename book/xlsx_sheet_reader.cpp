/*
 * Reads a worksheet part one row at a time. Step inflates chunks of the part into a sliding window
 * and feeds them to an event-driven XML scan. The scan's Start, End and Text callbacks rebuild
 * each row's cells and record where the row and its cells stand in the window. EndRow suspends the
 * scan, so Next returns one row per call, with views that hold until the following call. The bytes
 * before the first row and after the last, with their element outlines, go into the frame: the
 * head at the first row, the tail at the end of the part. The count of open elements, depth,
 * decides which handler runs.
 */
#include "book/xlsx_sheet_reader.h"

#include <QLocale>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "book/xlsx_cell_values.h"
#include "book/xlsx_part_errors.h"
#include "formats/xml_chars.h"
#include "formats/xml_scan.h"
#include "formats/zip_parts.h"

namespace book {

using formats::Attribute;
using formats::BoundedPart;
using formats::Cell;
using formats::IsSpace;
using formats::LocalName;
using formats::OutlineRecorder;
using formats::Row;
using formats::XmlElement;
using formats::XmlOutline;
using formats::XmlScan;

namespace {

// Bytes inflated per read: 256 KiB. The window grows by this much, then shrinks back to what was
// actually read.
constexpr qint64 kChunk = qint64{1} << 18;

// Which buffer a text event feeds: the cell's <v> value, the <t> of an inline string, or neither.
enum class Collect { None, Value, InlineText };

// A cell's style index as atoi reads it (blanks, a sign, digits), without the general number
// reading under atoi, for each of a sheet's million cells; past int's range it names no style we
// hold.
int StyleIndex(const char* s) {
    while (IsSpace(*s)) ++s;
    // Reading stops at the first non-digit after the sign, so "12x" gives 12 and " -3" gives -3.
    // ValueCell needs a non-negative index for its date lookup, so -3 names no date style.
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    long long n = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        n = n * 10 + (*s - '0');
        // The check runs after each digit, so n never grows past INT_MAX by more than one digit's
        // worth and the long long cannot overflow. A negative number that large also comes back as
        // INT_MAX.
        if (n > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(negative ? -n : n);
}

} // namespace

// The handler the scan calls back into, holding everything one read needs. row and xml point at
// the caller's objects for the Next call under way.
struct SheetReader::State final : XmlScan::Handler {
    BoundedPart& part;
    QString partName;
    SheetBook book;
    XmlScan scan{*this};
    // Outlines the elements outside sheetData down to depth 3; the head's and the tail's outlines
    // are taken from it.
    OutlineRecorder recorder{3};
    SheetFrame frame;

    QByteArray window; // the part's bytes from `windowBase` on
    // The part offset of the window's first byte. The scan reports offsets into the whole part, so
    // Bytes and View subtract this.
    qint64 windowBase = 0;
    // Set when the last Feed or Resume stopped at a row's end. The next Step then resumes the scan
    // over bytes already fed instead of reading more.
    bool suspended = false;
    bool done = false;

    int depth = 0;
    bool inSheetData = false;
    // Set at </sheetData>. A second sheetData later in the part is then only outlined, never read
    // as rows.
    bool afterSheetData = false;
    bool headKept = false;
    qint64 lastRowEnd = 0; // where the gap before the next row begins
    // The last accepted row number; each row's number must rise strictly above it.
    qint64 parsedNumber = 0;

    // The row being parsed.
    Row* row = nullptr;
    RowXml* xml = nullptr;
    qint64 rowStart = 0;
    // Zero while no row is open or the open one was refused. That row's cells and its end are then
    // ignored.
    qint64 number = 0;
    qsizetype chars = 0;
    int lastColumn = 0;
    bool rowReady = false;

    // The cell being parsed.
    int column = 0;
    int style = 0;
    // The cell's t attribute, cut to 11 characters. The last byte stays zero, so it always reads
    // as a C string.
    char type[12] = {};
    qint64 cellStart = 0;
    Collect collect = Collect::None;
    int skipDepth = 0; // inside a phonetic guide
    bool hasValue = false;
    bool inlineString = false; // inside <is>
    bool sawInline = false;
    std::string value, text;

    State(BoundedPart& p, const QString& name, const SheetBook& b) : part(p), partName(name), book(b) {}

    QByteArray Bytes(qint64 from, qint64 to) const { return window.mid(from - windowBase, to - from); }
    QByteArrayView View(qint64 from, qint64 to) const {
        return QByteArrayView(window).sliced(from - windowBase, to - from);
    }

    void Start(const char* name, const char** attributes) override;
    void End(const char* name) override;
    void Text(const char* data, int size) override;
    void StartRow(const char** attributes);
    void StartCell(const char** attributes);
    void EndCell();
    void EndRow();
    void EndSheetData();
    Cell MakeCell();
    Cell SharedStringCell();
    Cell ValueCell(std::string_view type, QString value);
    bool Fail(const QString& message) {
        scan.Abort(message);
        return false;
    }
    void Step();
    void Finish();
};

void SheetReader::State::Start(const char* name, const char** attributes) {
    ++depth;
    if (!inSheetData) {
        // The root element's prefix, as "x" for "x:worksheet", kept for the elements a writer
        // adds.
        if (depth == 1) {
            const char* colon = std::strrchr(name, ':');
            if (colon != nullptr) frame.prefix.assign(name, colon);
        }
        recorder.Start(depth, name, attributes, scan.Offset(), scan.Length());
        // Only the first sheetData directly under the root is read for rows.
        if (depth == 2 && !afterSheetData && LocalName(name) == "sheetData") inSheetData = true;
        return;
    }
    const std::string_view local = LocalName(name);
    // Inside sheetData, depth 3 is a row, 4 a cell, 5 a cell's <v> or <is>, and deeper are the
    // runs of an inline string.
    if (depth == 3) {
        if (local == "row") StartRow(attributes);
    } else if (depth == 4) {
        if (local == "c" && number != 0) StartCell(attributes);
    } else if (column != 0 && depth == 5) {
        if (local == "v") {
            collect = Collect::Value;
            hasValue = true;
        } else if (local == "is") {
            inlineString = sawInline = true;
        }
    } else if (inlineString && skipDepth == 0) {
        if (local == "rPh")
            skipDepth = depth;
        else if (local == "t")
            collect = Collect::InlineText;
    }
}

void SheetReader::State::End(const char* name) {
    // `ended` is the depth of the element now closing, the same depth its Start saw.
    const int ended = depth--;
    if (!inSheetData) {
        recorder.End(ended, scan.Offset(), scan.Length());
        return;
    }
    if (ended == 2) {
        inSheetData = false;
        recorder.End(ended, scan.Offset(), scan.Length());
        EndSheetData();
    } else if (ended == 3) {
        if (number != 0) EndRow();
    } else if (ended == 4) {
        if (column != 0) EndCell();
    } else {
        // Any element closing below a cell stops collecting, which is how a <v> or a <t> ends.
        if (ended == skipDepth) skipDepth = 0;
        if (LocalName(name) == "is") inlineString = false;
        collect = Collect::None;
    }
}

void SheetReader::State::Text(const char* data, int size) {
    if (collect == Collect::None) return;
    std::string& into = collect == Collect::Value ? value : text;
    into.append(data, static_cast<std::size_t>(size));
    // A UTF-16 unit takes at least one byte: past this many bytes the cell is surely too long.
    if (static_cast<qint64>(into.size()) > 4 * static_cast<qint64>(book.limits.cellChars))
        Fail(DamagedText(QStringLiteral("текст ячейки в строке %1 длиннее %2 знаков")
                             .arg(number)
                             .arg(book.limits.cellChars)));
}

void SheetReader::State::StartRow(const char** attributes) {
    rowStart = scan.Offset();
    const char* r = Attribute(attributes, "r");
    if (r == nullptr || *r == '\0') {
        // A row without r is the one after the last: rows 1 and 2 followed by a bare row make row
        // 3.
        number = parsedNumber + 1;
    } else {
        char* end = nullptr;
        number = std::strtoll(r, &end, 10);
        // The whole attribute must be digits and must rise above the last row. "3" after 5, "5"
        // after 5 and "4a" all refuse the sheet.
        if (*end != '\0' || number <= parsedNumber) {
            number = 0;
            Fail(DamagedText(QStringLiteral("строки листа идут не по порядку (строка %1 после %2)")
                                 .arg(QString::fromUtf8(r))
                                 .arg(parsedNumber)));
            return;
        }
    }
    if (number > book.limits.rows) {
        number = 0;
        Fail(QStringLiteral("На листе больше %1 строк — больше, чем вмещает лист Excel.")
                 .arg(QLocale(QLocale::Russian).toString(book.limits.rows)));
        return;
    }
    parsedNumber = number;
    // The head is everything before the first row's start tag and is cut only once. The window
    // still holds it, because Step trims nothing until headKept is set.
    if (!headKept) {
        frame.head = Bytes(0, rowStart);
        frame.headOutline = recorder.Outline();
        headKept = true;
    }
    // The caller's row and spans are refilled for each row. startTagEnd and every span are offsets
    // from rowStart, so they index into xml.
    row->clear();
    xml->cells.clear();
    xml->number = number;
    xml->startTagEnd = static_cast<qsizetype>(scan.Offset() + scan.Length() - rowStart);
    chars = 0;
    lastColumn = 0;
}

void SheetReader::State::StartCell(const char** attributes) {
    // One pass over the attributes for the three a cell may have: a sheet has millions of cells.
    const char* ref = nullptr;
    const char* t = nullptr;
    const char* s = nullptr;
    for (const char** a = attributes; *a != nullptr; a += 2) {
        const std::string_view local = LocalName(a[0]);
        if (local == "r" && ref == nullptr)
            ref = a[1];
        else if (local == "t" && t == nullptr)
            t = a[1];
        else if (local == "s" && s == nullptr)
            s = a[1];
    }
    // A cell without r follows the previous one. ReferenceColumn gives 0 for a reference it cannot
    // read.
    column = ref == nullptr || *ref == '\0' ? lastColumn + 1 : ReferenceColumn(ref, book.limits.columns);
    if (column == 0) {
        Fail(DamagedText(QStringLiteral("неверная ссылка на ячейку «%1»").arg(QString::fromUtf8(ref))));
    } else if (column > book.limits.columns) {
        Fail(QStringLiteral("В строке %1 листа больше %2 столбцов — больше, чем вмещает лист Excel "
                            "(последний столбец XFD).")
                 .arg(number)
                 .arg(QLocale(QLocale::Russian).toString(book.limits.columns)));
    } else if (column <= lastColumn) {
        Fail(DamagedText(QStringLiteral("ячейки строки %1 идут не по порядку (%2)")
                             .arg(number)
                             .arg(QString::fromUtf8(ref))));
    } else {
        std::strncpy(type, t != nullptr ? t : "", sizeof type - 1);
        // A cell without s takes style 0.
        style = s != nullptr ? StyleIndex(s) : 0;
        cellStart = scan.Offset();
        hasValue = inlineString = sawInline = false;
        value.clear();
        text.clear();
        return;
    }
    // Reached only on a refusal. A column of 0 makes the cell's children and its end be ignored.
    column = 0;
}

void SheetReader::State::EndCell() {
    Cell cell = MakeCell();
    // A cell whose value aborted the scan adds nothing to the row, but lastColumn still moves on.
    if (scan.Aborted().isEmpty()) {
        chars += cell.text.size();
        if (chars > book.limits.rowChars) {
            Fail(DamagedText(
                QStringLiteral("в строке %1 больше %2 знаков текста").arg(number).arg(book.limits.rowChars)));
        } else {
            // Columns only rise, so resize never drops a cell. With A then C, the row grows to two
            // cells, B is left empty, and C goes in third.
            row->resize(static_cast<std::size_t>(column - 1)); // a gap in the references: empty cells
            row->push_back(std::move(cell));
            xml->cells.push_back({column, static_cast<qsizetype>(cellStart - rowStart),
                                  static_cast<qsizetype>(scan.Offset() + scan.Length() - rowStart), style});
        }
    }
    lastColumn = column;
    column = 0;
    collect = Collect::None;
}

Cell SheetReader::State::MakeCell() {
    Cell cell;
    const std::string_view t(type);
    if (t == "inlineStr") {
        // An inline-string cell takes its text only from <is>. Without <is> the cell is empty,
        // whatever its <v> holds.
        if (sawInline) {
            cell.type = Cell::Type::Text;
            cell.text = DecodeEscapes(QString::fromUtf8(text));
        }
        return cell;
    }
    // A cell with no <v> is empty, whatever its type.
    if (!hasValue) return Cell{};
    if (t == "s") return SharedStringCell();
    QString v = QString::fromUtf8(value);
    if (v.size() > book.limits.cellChars) {
        Fail(DamagedText(QStringLiteral("текст ячейки в строке %1 длиннее %2 знаков")
                             .arg(number)
                             .arg(book.limits.cellChars)));
        return cell;
    }
    return ValueCell(t, std::move(v));
}

Cell SheetReader::State::SharedStringCell() {
    // The index as the number it is, blanks about it allowed, without a string made of it first:
    // half the cells of a sheet are shared strings.
    std::string_view digits(value);
    while (!digits.empty() && IsSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && IsSpace(digits.back())) digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    Cell cell;
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        index >= book.stringEnds->size()) {
        Fail(DamagedText(QStringLiteral("строка %1 ссылается на общую строку %2, которой нет")
                             .arg(number)
                             .arg(QString::fromUtf8(value))));
        return cell;
    }
    // strings holds all the shared strings end to end, and stringEnds holds their cumulative ends.
    // With "ab" and "cde" the ends are {2, 5}, so index 1 reads 3 characters starting at 2.
    const quint32 begin = index == 0 ? 0 : (*book.stringEnds)[index - 1];
    cell.type = Cell::Type::Text;
    cell.text = book.strings->mid(begin, (*book.stringEnds)[index] - begin);
    return cell;
}

Cell SheetReader::State::ValueCell(std::string_view t, QString v) {
    Cell cell;
    // A "str" text has its _xHHHH_ escapes decoded; an "e" value is kept exactly as written.
    if (t == "str" || t == "e") {
        cell.type = Cell::Type::Text;
        cell.text = t == "str" ? DecodeEscapes(v) : v;
        return cell;
    }
    if (t == "b") {
        cell.type = Cell::Type::Boolean;
        // Anything but "1" or "true" reads as false.
        cell.text =
            v == QLatin1String("1") || v == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
        return cell;
    }
    if (t == "d") {
        // Only the first ten characters count, so a time after the date is dropped. A date that
        // cannot be read stays as its text.
        const QDate date = QDate::fromString(v.left(10), Qt::ISODate);
        cell.type = date.isValid() ? Cell::Type::Date : Cell::Type::Text;
        if (date.isValid())
            cell.date = date;
        else
            cell.text = v;
        return cell;
    }
    // A number, or a date where its style shows one.
    v = v.trimmed();
    cell.type = Cell::Type::Text;
    cell.text = v;
    if (!IsStoredNumber(v)) return cell;
    const std::vector<bool>& dates = *book.dateStyles;
    // A style outside the date table, negative ones included, leaves the value read as a number.
    if (style >= 0 && static_cast<std::size_t>(style) < dates.size() &&
        dates[static_cast<std::size_t>(style)]) {
        if (const auto date = SerialDate(v, book.system1904)) {
            cell.type = Cell::Type::Date;
            cell.text.clear();
            cell.date = *date;
            return cell;
        }
    }
    cell.type = Cell::Type::Number;
    return cell;
}

void SheetReader::State::EndRow() {
    const qint64 end = scan.Offset() + scan.Length();
    // The first row's gap is empty. Each later gap runs from the previous row's end and holds
    // whatever stood between the two rows.
    xml->gap = View(lastRowEnd == 0 ? rowStart : lastRowEnd, rowStart);
    xml->xml = View(rowStart, end);
    // A scan length of zero at the end event means the row closed within its own start tag, so the
    // end tag begins where xml ends.
    xml->endTagBegin =
        scan.Length() == 0 ? xml->xml.size() : static_cast<qsizetype>(scan.Offset() - rowStart);
    lastRowEnd = end;
    while (!row->empty() && row->back().type == Cell::Type::Empty) row->pop_back();
    number = 0;
    rowReady = true;
    // Suspending hands the row to Next while its views still point into the window. The window
    // keeps those bytes until the next Step feeds more.
    scan.Suspend();
}

void SheetReader::State::EndSheetData() {
    afterSheetData = true;
    if (!headKept) {
        // A sheetData without rows: the head ends where the end event starts, and the tail starts
        // at the same place, so nothing falls between them.
        frame.head = Bytes(0, scan.Offset());
        frame.headOutline = recorder.Outline();
        headKept = true;
        lastRowEnd = scan.Offset();
    }
}

void SheetReader::State::Step() {
    const PartScanFailure failure{&scan, part, partName, false, book.limits, book.fileSize};
    XmlScan::Status status;
    if (suspended) {
        status = scan.Resume();
    } else {
        // Only what a row still to be handed out may need stays in the window.
        const qint64 keep = headKept ? std::min(lastRowEnd, number != 0 ? rowStart : lastRowEnd) : 0;
        if (keep > windowBase) {
            window.remove(0, keep - windowBase);
            windowBase = keep;
        }
        // The part is inflated straight into the window, which the scan then reads.
        const qsizetype had = window.size();
        // The window grows by a chunk and shrinks back to what was read, so a short read leaves no
        // stale bytes.
        window.resize(had + kChunk);
        const qint64 n = part.read(window.data() + had, kChunk);
        if (n < 0) RefuseStream(failure);
        const qsizetype got = n < 0 ? 0 : static_cast<qsizetype>(n);
        window.resize(had + got);
        // A read of zero bytes tells the scan that the part has ended.
        status = scan.Feed(window.constData() + had, got, got == 0);
    }
    // A scan that stopped at a row resumes on the next Step without reading. Refuse runs when the
    // scan fails, and Finish when it completes.
    suspended = status == XmlScan::Status::Suspended;
    if (status == XmlScan::Status::Failed) Refuse(failure);
    if (status == XmlScan::Status::Done) Finish();
}

void SheetReader::State::Finish() {
    done = true;
    if (!afterSheetData) Damaged(QStringLiteral("лист обрывается: нет конца его данных"));
    // The tail is the rest of the window past the last row, or past the head where no row stood.
    frame.tail = window.mid(lastRowEnd - windowBase);
    XmlOutline& outline = recorder.Outline();
    for (XmlElement& e : outline) {
        if (e.begin < lastRowEnd) continue;
        // Tail elements are shifted to offsets within the tail: with the last row ending at 5000,
        // an element at 5010 begins at 10.
        for (qint64* at : {&e.begin, &e.startEnd, &e.endBegin, &e.end}) *at -= lastRowEnd;
        frame.tailOutline.push_back(e);
    }
    // The checksum is checked only after the whole part is read, so rows already handed out may
    // come from a part that then fails it.
    if (!part.CloseChecked()) Damaged(QStringLiteral("контрольная сумма листа не сходится"));
}

SheetReader::SheetReader(BoundedPart& part, const QString& partName, const SheetBook& book)
    : state_(std::make_unique<State>(part, partName, book)) {}

SheetReader::~SheetReader() = default;

bool SheetReader::Next(Row& row, RowXml& xml) {
    State& s = *state_;
    s.row = &row;
    s.xml = &xml;
    s.rowReady = false;
    row.clear();
    while (!s.rowReady && !s.done) s.Step();
    if (!s.rowReady) row.clear();
    return s.rowReady;
}

// Zero until the first row ends.
qint64 SheetReader::Position() const {
    return state_->lastRowEnd;
}

const SheetFrame& SheetReader::Frame() const {
    return state_->frame;
}

} // namespace book
