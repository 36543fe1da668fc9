// The .xlsx writer: what it writes comes back with the same types and texts, the results are
// numbers with their number formats, and an amount shows in a spreadsheet as exactly its decimal.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <minizip/unzip.h>

#include "book/xlsx_cell_values.h"
#include "book/xlsx_reader.h"
#include "book/xlsx_writer.h"
#include "formats/cells.h"
#include "formats/file_error.h"
#include "formats/zip_parts.h"
#include "priced/priced_table.h"
#include "tariff/money.h"
#include "tests/cases/xlsx_books.h"
#include "tests/cases/xlsx_print.h"

namespace {

using formats::Cell;
using formats::Row;
using tariff::Money;
using xlsx_books::Describe;

Cell Text(const QString& t) {
    return {Cell::Type::Text, t, {}, {}};
}
Cell Number(const char* t) {
    return {Cell::Type::Number, QString::fromLatin1(t), {}, {}};
}
Cell Day(int y, int m, int d) {
    return {Cell::Type::Date, {}, QDate(y, m, d), {}};
}
Cell Flag(bool on) {
    return {Cell::Type::Boolean, on ? QStringLiteral("1") : QStringLiteral("0"), {}, {}};
}

// A part of a written book, unpacked with minizip.
QByteArray PartText(const QString& book, const QString& part) {
    QFile file(book);
    if (!file.open(QIODevice::ReadOnly)) return {};
    zlib_filefunc64_def io = formats::DeviceFileFunctions();
    unzFile zip = unzOpen2_64(&file, &io);
    if (!zip) return {};
    QByteArray text;
    if (unzLocateFile(zip, part.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return text;
}

std::vector<QStringList> ReadSheet(const QString& path, const QString& sheet) {
    book::XlsxReader reader(path, sheet);
    std::vector<QStringList> rows;
    Row row;
    while (reader.ReadRow(row)) rows.push_back(Describe(row));
    return rows;
}

// The number format of the cell at `ref` in the first sheet.
QString FormatOf(const QString& book, const QByteArray& ref) {
    const QByteArray sheet = PartText(book, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray styles = PartText(book, QStringLiteral("xl/styles.xml"));
    const auto cell =
        QRegularExpression(QStringLiteral("<c r=\"%1\" s=\"(\\d+)\"").arg(QString::fromLatin1(ref)))
            .match(QString::fromUtf8(sheet));
    if (!cell.hasMatch()) return {};
    const QString xfs = QString::fromUtf8(styles)
                            .section(QStringLiteral("<cellXfs"), 1)
                            .section(QStringLiteral("</cellXfs>"), 0, 0);
    const auto xf = QRegularExpression(QStringLiteral("<xf numFmtId=\"(\\d+)\"")).globalMatch(xfs);
    QStringList ids;
    for (auto it = xf; it.hasNext();) ids << it.next().captured(1);
    const int index = cell.captured(1).toInt();
    if (index >= ids.size()) return {};
    const auto code =
        QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(ids[index]))
            .match(QString::fromUtf8(styles));
    return code.hasMatch() ? code.captured(1) : QStringLiteral("id ") + ids[index];
}

struct Written {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("итог.xlsx"));
};

void WriteSample(const QString& path) {
    book::XlsxWriter writer(path);
    writer.WriteHeader({Text(QStringLiteral("Должник")), Text(QStringLiteral("Цена иска")),
                        Text(QStringLiteral("Дата подачи")), Text(QStringLiteral("Судебный приказ"))});
    writer.WriteRow(
        {Text(QStringLiteral("=HYPERLINK(\"http://x\")")), Number("1500000.5"), Day(2024, 10, 1), Flag(true)},
        {Money{1951000000}, Money{19510000}, QStringLiteral("пп. 1 п. 1 ст. 333.19 НК РФ"), {}});
    writer.WriteRow({Text(QStringLiteral("_x0041_ и \x01 и ") + QChar(u'\0')),
                     Text(QStringLiteral("1 000,5")),
                     {},
                     Flag(false)},
                    {{}, {}, {}, QStringLiteral("Цена иска «1 000,5» не читается")});
    writer.WriteRow({}, {});
    writer.WriteRow(
        {Text(
             QStringLiteral("Очень длинное наименование должника, общество с ограниченной ответственностью")),
         Number("1.5E-3"), Day(2025, 2, 14), Flag(false), Text(QStringLiteral("сверх заголовка"))},
        {Money{40000000}, Money{40000000}, QStringLiteral("основание"), {}});
    writer.Finish(
        {.rows = 3, .priced = 2, .errors = 1, .totalDuty = Money{1991000000}, .totalToPay = Money{59510000}});
}

TEST(XlsxWriter, CellsComeBackWithTheirTypesAndTheResultsAsNumbers) {
    Written w;
    WriteSample(w.path);
    const std::vector<QStringList> rows = ReadSheet(w.path, QStringLiteral("Расчет"));
    const std::vector<QStringList> expected{
        {"T:Должник", "T:Цена иска", "T:Дата подачи", "T:Судебный приказ", "T:Госпошлина", "T:К уплате, руб.",
         "T:Основание", "T:Ошибка"},
        {"T:=HYPERLINK(\"http://x\")", "N:1500000.5", "D:2024-10-01", "B:1", "N:195100", "N:1951",
         "T:пп. 1 п. 1 ст. 333.19 НК РФ"},
        {QStringLiteral("T:_x0041_ и \x01 и ") + QChar(u'\0'), "N:1000.5", "", "B:0", "", "", "",
         "T:Цена иска «1 000,5» не читается"},
        {},
        {"T:Очень длинное наименование должника, общество с ограниченной ответственностью", "N:0.0015",
         "D:2025-02-14", "B:0", "N:4000", "N:4000", "T:основание", "", "T:сверх заголовка"},
    };
    EXPECT_EQ(rows, expected);

    const QByteArray sheet = PartText(w.path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(sheet.contains("<f>")) << "a text became a formula";
    EXPECT_TRUE(sheet.contains("state=\"frozen\"")) << "the header row is not frozen";
    EXPECT_EQ(FormatOf(w.path, "E2"), QStringLiteral("#,##0.00"));
    EXPECT_EQ(FormatOf(w.path, "F2"), QStringLiteral("#,##0"));
    EXPECT_EQ(FormatOf(w.path, "C2"), QStringLiteral("DD.MM.YYYY"));
    const QString header = FormatOf(w.path, "A1");
    const QByteArray styles = PartText(w.path, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("<b/>")) << "no bold font for the header";

    // Widths fitted to what the columns hold: the long name's column is the widest.
    QMap<int, double> widths;
    auto it = QRegularExpression(QStringLiteral("<col min=\"(\\d+)\" max=\"\\d+\" width=\"([0-9.]+)\""))
                  .globalMatch(QString::fromUtf8(sheet));
    while (it.hasNext()) {
        const auto m = it.next();
        widths[m.captured(1).toInt()] = m.captured(2).toDouble();
    }
    ASSERT_TRUE(widths.contains(1) && widths.contains(2));
    EXPECT_GT(widths[1], 60.0);
    EXPECT_LT(widths[2], widths[1]);
}

TEST(XlsxWriter, TotalsSheetHoldsCountsAndTotals) {
    Written w;
    WriteSample(w.path);
    EXPECT_EQ(book::XlsxSheetNames(w.path), (QStringList{QStringLiteral("Расчет"), QStringLiteral("Итого")}));
    const std::vector<QStringList> expected{{"T:Строк с делами", "N:3"},
                                            {"T:Рассчитано", "N:2"},
                                            {"T:С ошибками", "N:1"},
                                            {"T:Госпошлина всего, руб.", "N:199100"},
                                            {"T:К уплате всего, руб.", "N:5951"}};
    EXPECT_EQ(ReadSheet(w.path, QStringLiteral("Итого")), expected);
}

// A table we wrote, priced again into a book: our four columns are filled where they stand, the
// old figures replaced, and the column after them keeps its place.
TEST(XlsxWriter, OurColumnsAlreadyThereAreFilledInPlace) {
    Written w;
    {
        book::XlsxWriter writer(w.path);
        Row header{Text(QStringLiteral("Цена иска"))};
        for (const QString& title : priced::ResultTitles()) header.push_back(Text(title));
        header.push_back(Text(QStringLiteral("Примечание")));
        writer.WriteHeader(header);
        writer.WriteRow({Number("100000"), Text(QStringLiteral("1,00")), Text(QStringLiteral("1")),
                         Text(QStringLiteral("старое")), Text(QStringLiteral("старая ошибка")),
                         Text(QStringLiteral("к делу"))},
                        {Money{40000000}, Money{40000000}, QStringLiteral("основание"), {}});
        writer.Finish({.rows = 1, .priced = 1, .totalDuty = Money{40000000}, .totalToPay = Money{40000000}});
    }
    const std::vector<QStringList> rows = ReadSheet(w.path, QStringLiteral("Расчет"));
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0], (QStringList{"T:Цена иска", "T:Госпошлина", "T:К уплате, руб.", "T:Основание",
                                    "T:Ошибка", "T:Примечание"}));
    EXPECT_EQ(rows[1], (QStringList{"N:100000", "N:4000", "N:4000", "T:основание", "", "T:к делу"}));
}

TEST(XlsxWriter, WithoutFinishNothingIsWritten) {
    Written w;
    {
        book::XlsxWriter writer(w.path);
        writer.WriteHeader({Text(QStringLiteral("Цена иска"))});
        writer.WriteRow({Number("1")}, {});
    }
    EXPECT_FALSE(QFile::exists(w.path));
}

TEST(XlsxWriter, RefusesWhatASheetCannotHold) {
    Written w;
    book::XlsxWriter writer(w.path);
    writer.WriteHeader({Text(QStringLiteral("Должник"))});
    EXPECT_THROW(writer.WriteRow({Text(QString(40000, u'я'))}, {}), formats::FileError);
    EXPECT_THROW(writer.WriteRow(Row(16381, Number("1")), {}), formats::FileError);
}

// What a spreadsheet shows of an amount: it reads the text the library writes ("%.16G" of the
// double), takes the nearest double and shows at most fifteen significant digits. For every
// amount of at most fifteen digits that is exactly its decimal, and our own reader brings the
// text back to the same Money.
TEST(XlsxWriter, AmountsShowAsExactlyTheirDecimal) {
    std::mt19937_64 random(20241001);
    std::vector<Money> amounts{0, 1, 100, 1951000000, 40000000, 99999999999999, 999999999999999, -1234567};
    for (int i = 0; i < 200000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 15);
        Money limit = 1;
        for (int d = 0; d < digits; ++d) limit *= 10;
        amounts.push_back(static_cast<Money>(random() % static_cast<std::uint64_t>(limit)));
    }
    tariff::SetDecimalSeparator(u'.');
    for (const Money m : amounts) {
        const double value = book::MoneyToSheetNumber(m);
        char written[64];
        std::snprintf(written, sizeof written, "%.16G", value);
        const double read = std::strtod(written, nullptr);
        char shown[64];
        std::snprintf(shown, sizeof shown, "%.15G", read);
        // The decimal of m, without trailing zeros, as %G writes it when it needs no exponent.
        const QString decimal = QString::fromStdU16String(tariff::MoneyToStr(m));
        const QString shownText = QString::fromLatin1(shown);
        if (!shownText.contains(u'E')) {
            ASSERT_EQ(shownText, decimal) << "written " << written;
        } else {
            ASSERT_EQ(std::strtod(shown, nullptr), std::strtod(decimal.toLatin1().constData(), nullptr));
        }
        const QString writtenText = QString::fromLatin1(written);
        ASSERT_EQ(tariff::ReadMoney(writtenText.toStdU16String(), u'.'), m) << written;
    }
    tariff::SetDecimalSeparator(u',');
}

// A Russian numeric locale in the C library (a Qt program runs with the user's) must not turn
// the decimal point of a number cell into a comma.
TEST(XlsxWriter, NumbersKeepTheirPointUnderACommaLocale) {
    QTemporaryDir locales;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty()) GTEST_SKIP() << "localedef is not installed; no comma locale to try";
    QProcess make;
    make.start(localedef, {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("ru_RU.UTF-8"))});
    make.waitForFinished(60000);
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    const bool made = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    // Only loading the locale needs it; glibc's newlocale, which the writer calls, loses its copy
    // of the path.
    qunsetenv("LOCPATH");
    if (!made) GTEST_SKIP() << "the ru_RU locale could not be made";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale does not write a decimal comma";

    Written w;
    {
        book::XlsxWriter writer(w.path);
        writer.WriteHeader({Text(QStringLiteral("Цена иска"))});
        writer.WriteRow({Number("1500000.5")}, {Money{1951000500}, Money{19510000}, {}, {}});
        writer.Finish(
            {.rows = 1, .priced = 1, .totalDuty = Money{1951000500}, .totalToPay = Money{19510000}});
    }
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(ReadSheet(w.path, QStringLiteral("Расчет"))[1],
              (QStringList{"N:1500000.5", "N:195100.05", "N:1951"}));
}

} // namespace

namespace {

// A table without types (a CSV) priced into a book: a text that reads whole as an amount, as
// people write one, becomes a number; one that reads as a day becomes a date; anything else, and
// whatever a number would change (leading zeros, digits past the fourth decimal, more digits than
// a sheet keeps), stays the text it was.
struct TypedCase {
    const char* text;
    const char* back;
};

// A day written with its time keeps the time in the cell and on the screen.
TEST(XlsxWriter, ADayWithItsTimeKeepsTheTime) {
    Written w;
    {
        book::XlsxWriter writer(w.path);
        writer.WriteHeader({Text(QStringLiteral("Когда"))});
        for (const char* text : {"15.03.2025 10:30", "2025-03-15T10:30:15", "15.03.2025"})
            writer.WriteRow({Text(QString::fromUtf8(text))}, {});
        writer.Finish({});
    }
    EXPECT_EQ(FormatOf(w.path, "A2"), QStringLiteral("DD.MM.YYYY HH:MM"));
    EXPECT_EQ(FormatOf(w.path, "A3"), QStringLiteral("DD.MM.YYYY HH:MM:SS"));
    EXPECT_EQ(FormatOf(w.path, "A4"), QStringLiteral("DD.MM.YYYY"));
    // 15.03.2025 is the day 45731 of a spreadsheet; 10:30 is 0.4375 of it.
    const QByteArray sheet = PartText(w.path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("<v>45731.4375</v>")) << sheet.toStdString();
}

TEST(XlsxWriter, TextsThatReadWholeAsNumbersOrDaysAreWrittenAsThem) {
    const std::vector<TypedCase> cases{
        {"1 500 000,50", "N:1500000.5"},
        {"100000", "N:100000"},
        {"-12,5", "N:-12.5"},
        {"0,5", "N:0.5"},
        {"1 500 000,50 ₽", "N:1500000.5"},
        {"007", "T:007"},
        {"1,23456", "T:1,23456"},
        {"100000000000", "T:100000000000"},
        {"01.10.2024", "D:2024-10-01"},
        {"2024-10-01", "D:2024-10-01"},
        {"32.13.2024", "T:32.13.2024"},
        // Every form a filing date is read in.
        {"05.03.25", "D:2025-03-05"},
        {"1.3.2025", "D:2025-03-01"},
        {"2025-3-15", "D:2025-03-15"},
        {"15.03.2025 г.", "D:2025-03-15"},
        {"15.03.2025года", "D:2025-03-15"},
        {"15.03.2025 10:30", "D:2025-03-15"},
        {"2025-03-15T10:30:15", "D:2025-03-15"},
        {"15.03.2025 25:70", "T:15.03.2025 25:70"},
        {"1.3.202", "T:1.3.202"},
        {"=1+1", "T:=1+1"},
        {"12 апреля", "T:12 апреля"},
        {"1 2", "T:1 2"},
    };
    Written w;
    {
        book::XlsxWriter writer(w.path);
        writer.WriteHeader({Text(QStringLiteral("2024"))});
        for (const TypedCase& c : cases) writer.WriteRow({Text(QString::fromUtf8(c.text))}, {});
        writer.Finish({});
    }
    const std::vector<QStringList> rows = ReadSheet(w.path, QStringLiteral("Расчет"));
    ASSERT_EQ(rows.size(), cases.size() + 1);
    EXPECT_EQ(rows[0][0], QStringLiteral("T:2024")) << "the header stays text";
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(rows[i + 1].value(0), QString::fromUtf8(cases[i].back)) << cases[i].text;
}

} // namespace
