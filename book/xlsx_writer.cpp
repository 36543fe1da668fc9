#include "book/xlsx_writer.h"

#include "priced/run_summary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <xlsxwriter.h>

#include "book/xlsx_cell_values.h"
#include "formats/date_text.h"
#include "formats/file_error.h"
#include "tariff/written_amount.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#if !defined(_WIN32)
#include <clocale>
#include <locale.h>
#endif

namespace book {

using formats::Cell;
using formats::FileError;
using formats::ReadDate;
using formats::Row;
using priced::ResultColumnsAt;
using priced::ResultTitles;
using priced::RowResult;
using priced::Summary;
using priced::SummaryLine;
using priced::SummaryLines;

namespace {

// libxlsxwriter prints a number cell with printf's "%.16G", which writes the decimal mark of
// the C library's numeric locale. A Qt program runs with the user's locale, and a Russian one
// would put "1500000,5" into the file, which no spreadsheet reads as a number. While the
// library runs on this thread, the numeric locale is "C". (On Windows the C library keeps the
// "C" locale: Qt does not change it there.)
class CNumericLocale {
public:
    CNumericLocale() {
#if !defined(_WIN32)
        locale_t base = duplocale(LC_GLOBAL_LOCALE);
        locale_ = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
        if (!locale_ && base) freelocale(base);
#endif
    }
    ~CNumericLocale() {
#if !defined(_WIN32)
        if (locale_) freelocale(locale_);
#endif
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

    class Scope {
    public:
        explicit Scope(const CNumericLocale& owner) {
#if !defined(_WIN32)
            if (owner.locale_) previous_ = uselocale(owner.locale_);
#else
            Q_UNUSED(owner);
#endif
        }
        ~Scope() {
#if !defined(_WIN32)
            if (previous_) uselocale(previous_);
#endif
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
#if !defined(_WIN32)
        locale_t previous_ = nullptr;
#endif
    };

private:
#if !defined(_WIN32)
    locale_t locale_ = nullptr;
#endif
};

constexpr int kResultColumns = 4;
constexpr lxw_row_t kRowLimit = LXW_ROW_MAX;
constexpr int kColumnLimit = LXW_COL_MAX;
constexpr qsizetype kTextLimit = 32767; // characters in one cell
constexpr double kWidthMin = 8;
constexpr double kWidthMax = 60;

// A text as the book stores it: the library escapes control characters as "_xHHHH_" but not a
// text that already looks like such an escape, which a spreadsheet would then decode. Its
// underscore is escaped first, and a NUL, which the library's C string would cut off, becomes
// its escape.
QByteArray BookText(const QString& text) {
    return EncodeEscapes(text, [](char16_t c) { return c == 0; }).toUtf8();
}

// A text cell of a table that has no types (a CSV) that reads whole as a number: the amount, and
// whether it was written with a fraction or with digit groups (it then gets the amount's format).
// "007" keeps its zeros as text: it is a number of something, not a quantity. An amount with more
// than four decimals, or beyond the fifteen digits a sheet keeps, stays text rather than change.
struct TextNumber {
    tariff::Money amount = 0;
    bool fraction = false;
    bool grouped = false;
};

std::optional<TextNumber> NumberOfText(const QString& text) {
    if (text.isEmpty() || text.size() > 40) return std::nullopt;
    const std::optional<std::u16string> plain = tariff::PlainAmount(text.toStdU16String(), u',');
    if (!plain) return std::nullopt;
    const QString digits = QString::fromStdU16String(*plain);
    const qsizetype comma = digits.indexOf(u',');
    const QStringView whole = QStringView(digits).mid(
        digits.startsWith(u'-') ? 1 : 0, comma < 0 ? -1 : comma - (digits.startsWith(u'-') ? 1 : 0));
    if (whole.size() > 1 && whole.front() == u'0') return std::nullopt;
    if (comma >= 0 && digits.size() - comma - 1 > 4) return std::nullopt;
    const std::optional<tariff::Money> amount = tariff::ReadMoney(*plain, u',');
    constexpr tariff::Money kExact = tariff::Money{100000000000} * tariff::kCountsPerRuble;
    if (!amount || *amount >= kExact || *amount <= -kExact) return std::nullopt;
    return TextNumber{*amount, comma >= 0, text.trimmed() != digits};
}

// A text that is a day in any form the pricing reads a filing date in ("01.10.2024", "1.10.24",
// "2024-10-01", "01.10.2024 г.", with a time): the book's date cell then means what the table
// meant, whichever column it stands in. A time that is no time of day keeps the text as it is.
struct TextDate {
    QDate date;
    QTime time; // invalid where the text gives none
};

std::optional<TextDate> DateOfText(const QString& text) {
    if (text.size() < 6 || text.size() > 40) return std::nullopt;
    TextDate when;
    when.date = ReadDate(text, &when.time);
    if (!when.date.isValid() || when.date.year() < 1900 || when.date.year() > 9999) return std::nullopt;
    if (!when.time.isValid() && text.contains(u':')) return std::nullopt;
    return when;
}

QString Grouped(tariff::Money rubles) {
    return QLocale(QLocale::Russian).toString(static_cast<qlonglong>(rubles));
}

} // namespace

struct XlsxWriter::Impl {
    QString path;
    QString shownPath; // in messages: the file the user chose
    CNumericLocale numeric;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_worksheet* totals = nullptr;
    lxw_format* bold = nullptr;
    lxw_format* boldDate = nullptr;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;        // a day with its time to the minute
    lxw_format* dateTimeSeconds = nullptr; // and to the second
    lxw_format* kopecks = nullptr;
    lxw_format* rubles = nullptr;
    lxw_row_t row = 0;
    int headerWidth = 0;
    // Where our four columns go: after the header, or where a table we wrote already has them,
    // which are then filled anew rather than added a second time.
    int resultAt = 0;
    bool resultsInPlace = false;
    std::vector<double> widths; // characters, by column

    void Check(lxw_error error, const QString& what) const {
        if (error == LXW_NO_ERROR) return;
        throw FileError(QStringLiteral("Книга .xlsx не записывается (%1): %2.")
                            .arg(what, QString::fromUtf8(lxw_strerror(error))));
    }

    void Fit(int column, double chars) {
        if (column >= 256) return; // past the columns anyone reads, the default width does
        const auto c = static_cast<std::size_t>(column);
        if (widths.size() <= c) widths.resize(c + 1, 0);
        widths[c] = std::max(widths[c], chars);
    }

    // The column an input cell goes to: its own under the header, and past the four results
    // for cells beyond the header, so that the results stand under their titles.
    int InputColumn(std::size_t index) const {
        const int i = static_cast<int>(index);
        if (resultsInPlace) return i;
        return i < headerWidth ? i : i + kResultColumns;
    }

    // An input cell that stands in one of our own columns: our figure replaces it.
    bool Replaced(std::size_t index) const {
        const auto i = static_cast<int>(index);
        return resultsInPlace && i >= resultAt && i < resultAt + kResultColumns;
    }

    void WriteText(int column, const QString& text, lxw_format* format) {
        if (text.size() > kTextLimit)
            throw FileError(
                QStringLiteral("В строке %1 ячейка длиннее %2 знаков — больше, чем вмещает ячейка .xlsx.")
                    .arg(row + 1)
                    .arg(QLocale(QLocale::Russian).toString(kTextLimit)));
        const QByteArray utf8 = BookText(text);
        Check(worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column), utf8.constData(), format),
              QStringLiteral("строка %1").arg(row + 1));
        Fit(column, static_cast<double>(std::min<qsizetype>(text.size(), 200)));
    }

    void WriteNumber(int column, double value, lxw_format* format, double chars) {
        Check(worksheet_write_number(sheet, row, static_cast<lxw_col_t>(column), value, format),
              QStringLiteral("строка %1").arg(row + 1));
        Fit(column, chars);
    }

    // A text of a table without types that reads whole as a number or a day, written as one.
    bool WriteTyped(int column, const QString& text) {
        if (const std::optional<TextNumber> number = NumberOfText(text)) {
            lxw_format* format = number->fraction ? kopecks : number->grouped ? rubles : nullptr;
            WriteNumber(column, MoneyToSheetNumber(number->amount), format,
                        static_cast<double>(std::min<qsizetype>(text.size(), 20)));
            return true;
        }
        const std::optional<TextDate> when = DateOfText(text);
        if (!when) return false;
        if (!when->time.isValid()) {
            WriteCell(column, Cell{Cell::Type::Date, {}, when->date, {}}, false);
            return true;
        }
        const QTime t = when->time;
        lxw_datetime stamp{when->date.year(), when->date.month(), when->date.day(),
                           t.hour(),          t.minute(),         t.second() + t.msec() / 1000.0};
        const bool seconds = t.second() != 0 || t.msec() != 0;
        Check(worksheet_write_datetime(sheet, row, static_cast<lxw_col_t>(column), &stamp,
                                       seconds ? dateTimeSeconds : dateTime),
              QStringLiteral("строка %1").arg(row + 1));
        Fit(column, seconds ? 19 : 16);
        return true;
    }

    void WriteCell(int column, const Cell& cell, bool header) {
        lxw_format* plain = header ? bold : nullptr;
        switch (cell.type) {
        case Cell::Type::Empty:
            return;
        case Cell::Type::Text:
            if (!header && WriteTyped(column, cell.text)) return;
            WriteText(column, cell.text, plain);
            return;
        case Cell::Type::Number: {
            // The stored decimal as the double a spreadsheet makes of it (see MoneyToSheetNumber).
            const QByteArray text = cell.text.toLatin1();
            double value = 0;
            const auto [end, error] =
                std::from_chars(text.constData(), text.constData() + text.size(), value);
            if (error != std::errc() || end != text.constData() + text.size()) {
                WriteText(column, cell.text, plain);
                return;
            }
            WriteNumber(column, value, plain, static_cast<double>(std::min<qsizetype>(cell.text.size(), 20)));
            return;
        }
        case Cell::Type::Date: {
            if (!cell.date.isValid() || cell.date.year() < 1900 || cell.date.year() > 9999) {
                WriteText(column, cell.date.toString(QStringLiteral("dd.MM.yyyy")), plain);
                return;
            }
            lxw_datetime when{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0.0};
            Check(worksheet_write_datetime(sheet, row, static_cast<lxw_col_t>(column), &when,
                                           header ? boldDate : date),
                  QStringLiteral("строка %1").arg(row + 1));
            Fit(column, 10);
            return;
        }
        case Cell::Type::Boolean:
            Check(worksheet_write_boolean(sheet, row, static_cast<lxw_col_t>(column),
                                          cell.text == QLatin1String("1") ? 1 : 0, plain),
                  QStringLiteral("строка %1").arg(row + 1));
            Fit(column, 6);
            return;
        }
    }

    void CheckRoom(std::size_t cells) const {
        if (row >= kRowLimit)
            throw FileError(QStringLiteral("В таблице больше %1 строк — больше, чем вмещает лист .xlsx. "
                                           "Сохраните результат в CSV.")
                                .arg(QLocale(QLocale::Russian).toString(kRowLimit)));
        if (static_cast<qint64>(std::max<std::size_t>(cells, static_cast<std::size_t>(headerWidth))) +
                kResultColumns >
            kColumnLimit)
            throw FileError(QStringLiteral("В таблице больше %1 столбцов — больше, чем вмещает лист .xlsx.")
                                .arg(QLocale(QLocale::Russian).toString(kColumnLimit - kResultColumns)));
    }
};

XlsxWriter::XlsxWriter(const QString& path, const QString& shownPath) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.path = path;
    d.shownPath = shownPath.isEmpty() ? path : shownPath;
    CNumericLocale::Scope scope(d.numeric);
#if defined(_WIN32)
    // The library, built with its own Windows branch (scripts/windows-toolchain), opens the book by
    // the wide name it makes from UTF-8; its temporary files go where the program's do (the root of
    // the disk may not be writable), named in the ANSI code page as it opens them.
    const QByteArray name = path.toUtf8();
    static const QByteArray tmp = QDir::toNativeSeparators(QDir::tempPath()).toLocal8Bit();
    lxw_workbook_options options{LXW_TRUE, const_cast<char*>(tmp.constData()), LXW_FALSE};
#else
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook_options options{LXW_TRUE, nullptr, LXW_FALSE};
#endif
    d.book = workbook_new_opt(name.constData(), &options);
    if (!d.book) throw FileError(QStringLiteral("Книга .xlsx не создаётся: не хватает памяти."));
    d.sheet = workbook_add_worksheet(d.book, "Расчет");
    d.totals = workbook_add_worksheet(d.book, "Итого");
    d.bold = workbook_add_format(d.book);
    d.boldDate = workbook_add_format(d.book);
    d.date = workbook_add_format(d.book);
    d.dateTime = workbook_add_format(d.book);
    d.dateTimeSeconds = workbook_add_format(d.book);
    d.kopecks = workbook_add_format(d.book);
    d.rubles = workbook_add_format(d.book);
    if (!d.sheet || !d.totals || !d.bold || !d.boldDate || !d.date || !d.dateTime || !d.dateTimeSeconds ||
        !d.kopecks || !d.rubles) {
        lxw_workbook_free(d.book);
        d.book = nullptr;
        throw FileError(QStringLiteral("Книга .xlsx не создаётся: не хватает памяти."));
    }
    format_set_bold(d.bold);
    format_set_bold(d.boldDate);
    // Format codes are stored in their neutral form; the spreadsheet shows them with the
    // user's separators: "DD.MM.YYYY" as ДД.ММ.ГГГГ, "#,##0.00" as # ##0,00 under a Russian locale.
    format_set_num_format(d.boldDate, "DD.MM.YYYY");
    format_set_num_format(d.date, "DD.MM.YYYY");
    format_set_num_format(d.dateTime, "DD.MM.YYYY HH:MM");
    format_set_num_format(d.dateTimeSeconds, "DD.MM.YYYY HH:MM:SS");
    format_set_num_format(d.kopecks, "#,##0.00");
    format_set_num_format(d.rubles, "#,##0");
}

XlsxWriter::~XlsxWriter() {
    if (impl_->book) lxw_workbook_free(impl_->book);
}

void XlsxWriter::WriteHeader(const Row& header) {
    Impl& d = *impl_;
    CNumericLocale::Scope scope(d.numeric);
    d.headerWidth = static_cast<int>(std::min<std::size_t>(header.size(), kColumnLimit));
    const std::optional<std::size_t> ours = ResultColumnsAt(header);
    d.resultsInPlace = ours.has_value();
    d.resultAt = ours ? static_cast<int>(*ours) : d.headerWidth;
    d.CheckRoom(header.size());
    for (std::size_t i = 0; i < header.size(); ++i)
        if (!d.Replaced(i)) d.WriteCell(d.InputColumn(i), header[i], true);
    const QStringList titles = ResultTitles();
    for (int i = 0; i < kResultColumns; ++i) d.WriteText(d.resultAt + i, titles[i], d.bold);
    // The header row (and any empty rows above it) stays in view while the rows scroll.
    worksheet_freeze_panes(d.sheet, d.row + 1, 0);
    ++d.row;
}

void XlsxWriter::WriteRow(const Row& input, const RowResult& result) {
    Impl& d = *impl_;
    CNumericLocale::Scope scope(d.numeric);
    d.CheckRoom(input.size());
    for (std::size_t i = 0; i < input.size(); ++i)
        if (!d.Replaced(i)) d.WriteCell(d.InputColumn(i), input[i], false);
    const int at = d.resultAt;
    if (result.duty) {
        d.WriteNumber(at, MoneyToSheetNumber(*result.duty), d.kopecks,
                      static_cast<double>(Grouped(*result.duty / tariff::kCountsPerRuble).size() + 3));
    }
    if (result.toPay) {
        d.WriteNumber(at + 1, MoneyToSheetNumber(*result.toPay), d.rubles,
                      static_cast<double>(Grouped(*result.toPay / tariff::kCountsPerRuble).size()));
    }
    if (!result.basis.isEmpty()) d.WriteText(at + 2, result.basis, nullptr);
    if (!result.error.isEmpty()) d.WriteText(at + 3, result.error, nullptr);
    ++d.row;
}

void XlsxWriter::Finish(const Summary& summary) {
    Impl& d = *impl_;
    CNumericLocale::Scope scope(d.numeric);
    // In constant-memory mode the rows are already on disk, but the columns' widths go into the
    // sheet's head only when the book is closed: they are fitted to every row written.
    for (std::size_t c = 0; c < d.widths.size(); ++c) {
        if (d.widths[c] <= 0) continue;
        const double width = std::clamp(d.widths[c] + 2, kWidthMin, kWidthMax);
        d.Check(worksheet_set_column(d.sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                                     nullptr),
                QStringLiteral("ширина столбцов"));
    }

    lxw_row_t r = 0;
    for (const SummaryLine& line : SummaryLines(summary)) {
        const bool count = line.kind == SummaryLine::Kind::Count;
        // The amounts stand as numbers in the cell beside, so the unit goes with the title.
        const QByteArray title = (count ? line.title : line.title + QStringLiteral(", руб.")).toUtf8();
        d.Check(worksheet_write_string(d.totals, r, 0, title.constData(), d.bold),
                QStringLiteral("лист «Итого»"));
        const double value = count ? static_cast<double>(line.count) : MoneyToSheetNumber(line.amount);
        lxw_format* format = count ? nullptr : line.kind == SummaryLine::Kind::Kopecks ? d.kopecks : d.rubles;
        d.Check(worksheet_write_number(d.totals, r, 1, value, format), QStringLiteral("лист «Итого»"));
        ++r;
    }
    d.Check(worksheet_set_column(d.totals, 0, 0, 24, nullptr), QStringLiteral("лист «Итого»"));
    d.Check(worksheet_set_column(d.totals, 1, 1, 20, nullptr), QStringLiteral("лист «Итого»"));

    lxw_workbook* book = d.book;
    d.book = nullptr; // closed here, whatever it returns
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(d.path);
        throw FileError(
            QStringLiteral("Книга .xlsx «%1» не записывается: %2.")
                .arg(QDir::toNativeSeparators(d.shownPath), QString::fromUtf8(lxw_strerror(error))));
    }
    // The library is given the name as bytes: had it reached the disk as some other name, the file
    // we were given would still be the empty one the run made beside the target, and the run would
    // report a book it never wrote.
    if (QFileInfo(d.path).size() == 0)
        throw FileError(QStringLiteral("Книга .xlsx «%1» не записалась: файл остался пустым.")
                            .arg(QDir::toNativeSeparators(d.shownPath)));
}

} // namespace book
