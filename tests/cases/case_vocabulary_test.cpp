// The words of a table of cases as people are shown them: the help of stavron-batch, the hints of
// the row errors and the README's table all say what the pricing reads, and nothing else.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "cases/case_pricer.h"
#include "cases/case_vocabulary.h"
#include "cases/case_words.h"
#include "formats/file_error.h"
#include "tariff/duty_params.h"
#include "tariff/regime_dates.h"
#include "tests/cases/batch_program.h"

namespace {

using cases::Column;
using formats::Cell;
using formats::Row;

// TextRow builds a row of cells from UTF-8 literals. A literal whose first byte is the terminating
// zero, that is "", becomes an Empty cell, and any other literal becomes a Text cell holding its
// characters. This lets a test write a header or data row as a plain list of strings.
Row TextRow(std::initializer_list<const char*> texts) {
    Row row;
    for (const char* t : texts) {
        Cell c;
        c.type = *t == '\0' ? Cell::Type::Empty : Cell::Type::Text;
        c.text = QString::fromUtf8(t);
        row.push_back(c);
    }
    return row;
}

// The whole help as a user reads it: its column and value lists are made from the vocabulary, and
// must come out as they always read.
const char kHelp[] = R"(Использование:
  stavron-batch ВХОД.csv|ВХОД.xlsx [-o ВЫХОД.csv|ВЫХОД.xlsx] [параметры]
  stavron-batch - [-o ВЫХОД] [--format csv|xlsx] [параметры] < ВХОД > ВЫХОД

Рассчитывает госпошлину для каждой строки таблицы дел и записывает ту же таблицу
с четырьмя столбцами: «Госпошлина» (точно, до копеек), «К уплате, руб.»
(в полных рублях, п. 6 ст. 52 НК РФ), «Основание» и «Ошибка». Если эти столбцы
в таблице уже есть (таблица рассчитана раньше), они заполняются заново.

«-» вместо входного файла: таблица читается из стандартного ввода (CSV или
книга .xlsx — вид определяется по содержимому), а результат без -o пишется
в стандартный вывод. Когда результат идет в стандартный вывод (так же -o -),
там только таблица, а отчет о расчете — в потоке ошибок.

Заголовок — первая из первых 20 строк, где есть столбец цены иска; строки над
ним переносятся как есть. Столбцы находятся по заголовку; регистр, пробелы,
знаки препинания и пояснение в скобках в конце — «(да/нет)», «(руб.)» — не важны:
  цена иска (обязательный) — «Цена иска», «Сумма иска», «Сумма требований»,
      «Сумма долга», «Сумма задолженности», «Сумма к взысканию»;
  суд — «Суд», «Вид суда», «Тип суда», «Подсудность»;
  инстанция — «Инстанция»;
  плательщик — «Плательщик», «Тип истца», «Категория истца», «Вид плательщика»;
  судебный приказ — «Судебный приказ», «Приказ», «Приказное производство»;
  защита прав потребителей — «Защита прав потребителей», «ЗПП», «Потребитель»;
  дата подачи — «Дата подачи», «Дата подачи иска», «Дата подачи заявления»,
      «Дата обращения в суд».
Остальные столбцы переносятся без изменений. Параметры ниже задают значения
для столбцов, которых в таблице нет, и для пустых ячеек суда, инстанции,
плательщика и даты. Не заданные параметры берутся такими, с какими открывается
окно программы: суд общей юрисдикции, первая инстанция, физическое лицо, без
судебного приказа и защиты прав потребителей, размеры с 09.09.2024. После
расчета программа пишет, откуда взят каждый параметр и какие взяты по умолчанию.

Параметры:
  -o ФАЙЛ, --output=ФАЙЛ  куда записать результат («-» — в стандартный вывод);
                          по умолчанию «ВХОД (госпошлина).csv» рядом с
                          входным файлом, а если такой файл уже есть —
                          «ВХОД (госпошлина 2).csv» и т. д.; для входа «-» —
                          стандартный вывод. Вид файла — по расширению: .csv
                          или .xlsx (книга Excel: числа остаются числами,
                          лист «Итого» с итогами); по умолчанию тот же, что
                          у входного. Входной файл не перезаписывается
                          никогда; файл, открытый в Excel или LibreOffice, тоже
  --format csv|xlsx       вид результата, которому имя не задано: в стандартном
                          выводе и в файле по умолчанию; по умолчанию тот же,
                          что у входной таблицы
  --sheet ИМЯ             лист книги .xlsx (регистр не важен); по умолчанию первый
  --column ПАРАМЕТР=ЗАГОЛОВОК
                          взять параметр из столбца с таким заголовком, например
                          --column суд="Наш суд". ПАРАМЕТР — цена, суд,
                          инстанция, плательщик, приказ, потребитель, дата
                          (или claim, court, instance, payer, order, consumer,
                          date); можно указать несколько раз
  --court СУД             общей юрисдикции (по умолчанию; также general, СОЮ,
                          мировой, районный) или арбитражный (arbitration, АС,
                          Суд по интеллектуальным правам, СИП)
  --instance ИНСТАНЦИЯ    первая (по умолчанию; first, 1), апелляционная
                          (appeal, 2), кассационная (cassation, 3) или ВС
                          (supreme) — те же слова и цифры, что в столбце
                          «Инстанция»
  --payer ПЛАТЕЛЬЩИК      физическое лицо (по умолчанию; individual, ФЛ, ИП)
                          или юридическое лицо (legal, ЮЛ)
  --court-order           судебный приказ (заявление о его вынесении,
                          в арбитражном суде — о выдаче); при цене свыше
                          500 000 руб. приказ невозможен и строка
                          рассчитывается как иск; по умолчанию — нет
  --consumer              иск о защите прав потребителей; по умолчанию — нет
  --regime current|previous
                          размеры с 09.09.2024 (по умолчанию) или прежние;
                          столбец «Дата подачи» выбирает их для каждой строки
  -h, --help              эта справка

Ход расчета долгого файла выводится в поток ошибок, если он выводится на экран.

Код завершения: 0 — рассчитаны все строки; 1 — в части строк ошибки (файл
записан, причины в столбце «Ошибка»); 2 — файл не прочитан или команда
неверна, ничего не записано.
)";

// Runs the batch program with --help and compares its entire standard output with kHelp, character
// for character. Any change to the vocabulary that alters a printed title or value list fails
// here, and so does an exit code other than 0.
TEST(Vocabulary, TheHelpReadsAsItAlwaysHas) {
    const BatchRun run = RunBatch({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    QString expected = QString::fromUtf8(kHelp);
#ifdef _WIN32
    // A console program on Windows ends its lines with CR LF.
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
#endif
    // The comparison is exact, line ends included, so the expected text is adjusted above before
    // it is compared.
    EXPECT_EQ(run.out, expected);
}

// Each case prices a two-column table: the claim is 100000 and the second column has the given
// title and value. Only the second column can fail, so the error must be the whole message for
// that column. For the title "ЗПП", the message names the column «Защита прав потребителей» rather
// than the title as written. A date before 29.01.2010 reads fine as a date but is refused with its
// own message.
TEST(Vocabulary, RowErrorsSayWhatIsExpected) {
    struct Case {
        const char* title;
        const char* value;
        const char* error;
    };
    const Case cases[] = {
        {"Суд", "налоговый",
         "«Суд» не распознано: «налоговый» (ожидается «общей юрисдикции», «СОЮ», «мировой», «районный», "
         "«арбитражный» или «АС»)"},
        {"Инстанция", "4",
         "«Инстанция» не распознано: «4» (ожидается «первая», «апелляционная», «кассационная», «ВС» или 1, "
         "2, 3)"},
        {"Плательщик", "самозанятый",
         "«Плательщик» не распознано: «самозанятый» (ожидается «физическое лицо», «ИП», «юридическое "
         "лицо»)"},
        {"Судебный приказ", "может быть",
         "«Судебный приказ» не распознано: «может быть» (ожидается да/нет, 1/0, +/−, ИСТИНА/ЛОЖЬ)"},
        {"ЗПП", "да, наверное",
         "«Защита прав потребителей» не распознано: «да, наверное» (ожидается да/нет, 1/0, +/−, "
         "ИСТИНА/ЛОЖЬ)"},
        {"Дата подачи", "10/10/2024", "«Дата подачи» не распознана: «10/10/2024» (ожидается ДД.ММ.ГГГГ)"},
        {"Дата подачи", "28.01.2010",
         "Дата подачи 28.01.2010 раньше 29.01.2010: госпошлина по размерам тех лет не рассчитывается"},
    };
    for (const Case& c : cases) {
        // The header row is taken at construction, where columns are matched to titles. The
        // default TDutyParams supply the options for columns the table lacks.
        const cases::CasePricer pricer(TextRow({"Цена иска", c.title}), tariff::TDutyParams{});
        // Tags a failure with the title, so the failing case can be told apart in the loop.
        EXPECT_EQ(pricer.Price(TextRow({"100000", c.value})).error, QString::fromUtf8(c.error)) << c.title;
    }
    // A header with no claim column must make the constructor throw FileError, so reaching
    // ADD_FAILURE means the header was accepted. The expected message lists four claim titles,
    // fewer than the six the help gives, and then quotes each cell of the header.
    try {
        const cases::CasePricer pricer(TextRow({"Суд", "Долг"}), tariff::TDutyParams{});
        ADD_FAILURE() << "a header without a claim column was taken";
    } catch (const formats::FileError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Не найден столбец «Цена иска» (или «Сумма иска», «Сумма "
                                                  "требований», «Сумма долга») в строке заголовка: «Суд», "
                                                  "«Долг»."));
    }
}

// The options the report gives for the missing columns, the regime's among them.
TEST(Vocabulary, TheReportNamesTheOptionsInTheirWords) {
    // Every option is set away from its default, so each source's option text differs from what a
    // default run would show.
    tariff::TDutyParams options;
    options.Court = tariff::Court::Arbitration;
    options.Instance = tariff::Instance::SupremeCourt;
    options.Payer = tariff::Payer::LegalEntity;
    options.CalcType = tariff::Regime::Previous;
    const cases::CasePricer previous(TextRow({"Цена иска"}), options);
    // Sources gives one entry per column, in the order of the help's list: claim, court, instance,
    // payer, order, consumer, date. Index 6, the filing date's column, carries the regime's words,
    // because the regime stands in for a missing date.
    const std::vector<priced::ColumnSource> sources = previous.Sources();
    ASSERT_EQ(sources.size(), cases::kColumnCount);
    EXPECT_EQ(sources[1].option, QStringLiteral("арбитражный"));
    EXPECT_EQ(sources[2].option, QStringLiteral("Верховный Суд"));
    EXPECT_EQ(sources[3].option, QStringLiteral("юридическое лицо"));
    EXPECT_EQ(sources[6].option, QStringLiteral("размеры до 09.09.2024"));
    // A default TDutyParams gives the current regime, which the report words as "размеры с
    // 09.09.2024".
    const cases::CasePricer current(TextRow({"Цена иска"}), tariff::TDutyParams{});
    EXPECT_EQ(current.Sources()[6].option, QStringLiteral("размеры с 09.09.2024"));
}

// The README's table of columns, row by row: the parameter, its titles and its values' words as
// the page gives them.
struct ReadmeRow {
    // The parameter cell holds the column's name, with " — обязательный" added for the claim. The
    // titles and values cells hold words in guillemets, or plain text for the flag columns.
    QString parameter;
    QString titles;
    QString values;
};

// Reads README.md from the source directory named by STAVRON_SOURCE_DIR. An unreadable file, a
// missing table header, or a row that does not split into three cells all give an empty vector,
// which the caller's size check then reports as a failure. Reading starts two lines below the
// header, past the separator line, and stops at the first line that does not start with '|'.
std::vector<ReadmeRow> ReadmeColumnTable() {
    QFile file(QStringLiteral(STAVRON_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    std::vector<ReadmeRow> rows;
    const qsizetype header = lines.indexOf(QStringLiteral("| Параметр | Заголовки | Значения |"));
    if (header < 0) return rows;
    for (qsizetype i = header + 2; i < lines.size() && lines[i].startsWith(u'|'); ++i) {
        // Strips the leading "| " and trailing " |" before splitting on " | ". For example, "| a |
        // b | c |" (13 characters) gives mid(2, 9), which is "a | b | c", which splits into three
        // cells.
        const QStringList cells = lines[i].mid(2, lines[i].size() - 4).split(QStringLiteral(" | "));
        if (cells.size() != 3) return {};
        rows.push_back({cells[0], cells[1], cells[2]});
    }
    return rows;
}

// The words of a cell in guillemets, in order.
QStringList QuotedWords(const QString& cell) {
    // For each «, finds the next » and takes the text between them. For example, "«Суд», «Вид
    // суда»" gives ["Суд", "Вид суда"]. An opening mark with no closing one ends the scan, and
    // whatever follows it is dropped.
    QStringList words;
    for (qsizetype open = cell.indexOf(u'«'); open >= 0; open = cell.indexOf(u'«', open + 1)) {
        const qsizetype close = cell.indexOf(u'»', open);
        if (close < 0) break;
        words << cell.mid(open + 1, close - open - 1);
    }
    return words;
}

// Keeps only the words whose shown bits include kInReadme, converting each UTF-16 view to a
// QString. It works with any word list whose elements have shown and text members.
template <typename Words> QStringList ReadmeWords(Words words) {
    QStringList shown;
    for (const auto& w : words)
        if ((w.shown & cases::kInReadme) != 0)
            shown << QString::fromUtf16(w.text.data(), qsizetype(w.text.size()));
    return shown;
}

// A set of words as a message lists them.
std::string Listed(QStringList words) {
    // Sorting a copy makes the comparison ignore order. Joining into a std::string lets gtest
    // print both sides of a mismatch readably.
    words.sort();
    return words.join(QStringLiteral(" | ")).toStdString();
}

// Each group of a values cell (the groups part at ";") names one value, and no two groups the same
// one: every word of a group reads as that value.
template <typename T, typename Read> void ExpectOneValuePerGroup(const QString& cell, Read read) {
    // The first word of a group must read as some value, and every other word in that group must
    // read as the same one. The list seen holds the values of earlier groups, so two groups naming
    // one value fail. An ASSERT here returns only from this helper, and the test goes on with the
    // next column.
    std::vector<T> seen;
    for (const QString& group : cell.split(u';')) {
        const QStringList words = QuotedWords(group);
        ASSERT_FALSE(words.isEmpty()) << group.toStdString();
        const std::optional<T> value = read(words.front());
        ASSERT_TRUE(value) << words.front().toStdString();
        for (const QString& word : words) EXPECT_EQ(read(word), value) << word.toStdString();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), *value), seen.end()) << group.toStdString();
        seen.push_back(*value);
    }
}

// The README table must have exactly one row per column, in Column order. Its titles must equal,
// in order, the TitleWords of that column marked for the README. Unmarked titles may be read by
// the program without being listed.
TEST(Vocabulary, TheReadmeTableShowsTheWordsTheProgramReads) {
    const std::vector<ReadmeRow> rows = ReadmeColumnTable();
    ASSERT_EQ(rows.size(), cases::kColumnCount);
    for (std::size_t c = 0; c < cases::kColumnCount; ++c) {
        const auto column = static_cast<Column>(c);
        const ReadmeRow& row = rows[c];
        SCOPED_TRACE(row.parameter.toStdString());
        EXPECT_EQ(row.parameter,
                  cases::ColumnName(column) +
                      (column == Column::Claim ? QStringLiteral(" — обязательный") : QString()));
        QStringList titles;
        for (const cases::TitleWord& t : cases::TitleWords())
            if (t.column == column && (t.shown & cases::kInReadme) != 0)
                titles << QString::fromUtf16(t.text.data(), qsizetype(t.text.size()));
        EXPECT_EQ(QuotedWords(row.titles).join(u'|').toStdString(), titles.join(u'|').toStdString());
    }
    // The court's value words must match the vocabulary's README words as a set, and each group
    // must name exactly one court. The instance and payer checks below follow the same pattern.
    EXPECT_EQ(Listed(QuotedWords(rows[1].values)), Listed(ReadmeWords(cases::CourtWords())));
    ExpectOneValuePerGroup<tariff::Court>(rows[1].values,
                                          [](const QString& t) { return cases::ReadCourt(t); });
    EXPECT_EQ(Listed(QuotedWords(rows[2].values)), Listed(ReadmeWords(cases::InstanceWords())));
    ExpectOneValuePerGroup<tariff::Instance>(rows[2].values,
                                             [](const QString& t) { return cases::ReadInstance(t); });
    EXPECT_EQ(Listed(QuotedWords(rows[3].values)), Listed(ReadmeWords(cases::PayerWords())));
    ExpectOneValuePerGroup<tariff::Payer>(rows[3].values,
                                          [](const QString& t) { return cases::ReadPayer(t); });

    // Yes and no, unquoted: "да/нет, д/н, …, x или ✓ — да; пусто — нет". The consumer's column
    // reads them as the court order's does.
    const QString flags = rows[4].values;
    // The flag values are unquoted. The text before " — да;" lists the pairs separated by ", "
    // with a final " или ". Turning " или " into ", " lets a single split give every pair, so
    // "да/нет, 1/0 или x — да; пусто — нет" yields ["да/нет", "1/0", "x"]. The marker must be
    // found and must not start the cell.
    const qsizetype yes = flags.indexOf(QStringLiteral(" — да;"));
    ASSERT_GT(yes, 0) << flags.toStdString();
    QStringList pairs =
        flags.left(yes).replace(QStringLiteral(" или "), QStringLiteral(", ")).split(QStringLiteral(", "));
    QStringList expected;
    // Each pair shown in the README is expected as "yes/no". A yes word whose no word is empty
    // stands alone.
    for (const cases::FlagWords& f : cases::FlagWordPairs()) {
        if ((f.shown & cases::kInReadme) == 0) continue;
        const auto text = [](std::u16string_view t) {
            return QString::fromUtf16(t.data(), qsizetype(t.size()));
        };
        expected << (f.no.empty() ? text(f.yes) : text(f.yes) + u'/' + text(f.no));
    }
    EXPECT_EQ(Listed(pairs), Listed(expected));
    // The consumer column's row only refers to the court order's words, matching how the consumer
    // column is read.
    EXPECT_EQ(rows[5].values, QStringLiteral("как у судебного приказа"));

    // The filing date names the first day of every regime.
    for (const tariff::RegimeDates& r : tariff::kRegimeDates)
        EXPECT_TRUE(rows[6].values.contains(QStringLiteral("с ") +
                                            QString::fromStdU16String(tariff::DayText(r.firstDay))))
            << rows[6].values.toStdString();
}

// A word is shown as people write it, and the program reads it as what it says; so does every
// example of a court's full name.
TEST(Vocabulary, EveryWordReadsAsItsValue) {
    // Checks every word of the vocabulary, not just those shown in the README. A column title must
    // resolve to its column both as a title and as a name. A --column parameter name must resolve
    // only as a name. A court, instance or payer word must read back as its own value.
    const auto text = [](std::u16string_view t) { return QString::fromUtf16(t.data(), qsizetype(t.size())); };
    for (const cases::TitleWord& t : cases::TitleWords()) {
        EXPECT_EQ(cases::ColumnOfTitle(text(t.text)), t.column) << text(t.text).toStdString();
        EXPECT_EQ(cases::ColumnOfName(text(t.text)), t.column) << text(t.text).toStdString();
    }
    for (const cases::TitleWord& t : cases::ParameterNames())
        EXPECT_EQ(cases::ColumnOfName(text(t.text)), t.column) << text(t.text).toStdString();
    for (const cases::CourtWord& w : cases::CourtWords())
        EXPECT_EQ(cases::ReadCourt(text(w.text)), w.value) << text(w.text).toStdString();
    for (const auto& w : cases::InstanceWords())
        EXPECT_EQ(cases::ReadInstance(text(w.text)), w.value) << text(w.text).toStdString();
    for (const auto& w : cases::PayerWords())
        EXPECT_EQ(cases::ReadPayer(text(w.text)), w.value) << text(w.text).toStdString();
    for (const cases::FlagWords& f : cases::FlagWordPairs()) {
        // An empty yes or no word stands for no word at all, so it is skipped rather than required
        // to read as a flag.
        if (!f.yes.empty()) {
            EXPECT_EQ(cases::ReadFlag(text(f.yes)), true) << text(f.yes).toStdString();
        }
        if (!f.no.empty()) {
            EXPECT_EQ(cases::ReadFlag(text(f.no)), false) << text(f.no).toStdString();
        }
    }
}

} // namespace
