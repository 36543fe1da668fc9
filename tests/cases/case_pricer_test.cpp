// Columns found by their titles and cells read as people fill them in; every row that cannot be
// read says why, quoting the cell, and gets no duty.

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "cases/case_pricer.h"
#include "cases/case_words.h"
#include "formats/cells.h"
#include "formats/file_error.h"
#include "priced/priced_table.h"
#include "tariff/tariff.h"
#include "tests/cases/duty_params.h"

namespace {

using cases::Column;
using formats::Cell;
using formats::Row;
using tariff::Court;
using tariff::Instance;
using tariff::Money;
using tariff::Payer;
using tariff::Regime;
using tariff::TDutyParams;

// Text builds a text cell as a reader would: an empty string becomes an Empty cell, so a blank
// literal in a row stands for a cell left unfilled, while whitespace such as " " stays Text and
// tests the pricer's own trimming.
Cell Text(const QString& text) {
    Cell c;
    c.type = text.isEmpty() ? Cell::Type::Empty : Cell::Type::Text;
    c.text = text;
    return c;
}

// Typed carries a workbook's number or boolean in its text, so "1.5E6" or "1" reaches the pricer
// exactly as spelled and the pricer, not the test, parses it.
Cell Typed(Cell::Type type, const QString& text) {
    Cell c;
    c.type = type;
    c.text = text;
    return c;
}

// A date cell carries only its date and leaves the text empty, so an error that quotes it must
// format the date itself.
Cell DateCell(QDate date) {
    Cell c;
    c.type = Cell::Type::Date;
    c.date = date;
    return c;
}

// Each literal is decoded as UTF-8, so the Cyrillic titles and values written in this source
// arrive as proper QString text; an empty literal becomes an Empty cell through Text.
Row TextRow(std::initializer_list<const char*> texts) {
    Row row;
    for (const char* t : texts) row.push_back(Text(QString::fromUtf8(t)));
    return row;
}

// Money counts fractions of a ruble: ClaimsAsPeopleWriteThem expects "150000,5" as 1500005000,
// that is 150000 × 10000 plus 5000, so one ruble here is 10000 counts.
constexpr Money kRub = tariff::kCountsPerRuble;

// ColumnOfTitle ignores letter case and the run and kind of blanks, down to none at all, so
// "СУММАТРЕБОВАНИЙ" is still a claim; a trailing unit, parenthesis or colon is also tolerated.
TEST(CaseColumns, TitlesAreFoundWhateverTheirCaseAndBlanks) {
    struct Case {
        const char* title;
        std::optional<Column> column;
    };
    // The last group shares a word with some parameter yet maps to no column: a bare "Цена",
    // "Дата" or "Истец", a court that merely names one kind, and an empty title.
    const Case cases[] = {
        {"Цена иска", Column::Claim},
        {"ЦЕНА ИСКА", Column::Claim},
        {"  цена   иска ", Column::Claim},
        {"Цена\u00A0иска", Column::Claim},
        {"Сумма иска", Column::Claim},
        {"сумма требований", Column::Claim},
        {"СУММАТРЕБОВАНИЙ", Column::Claim},
        {"Суд", Column::Court},
        {"Инстанция", Column::Instance},
        {"плательщик", Column::Payer},
        {"Судебный приказ", Column::CourtOrder},
        {"Защита прав потребителей", Column::Consumer},
        {"Защита прав потребителЕЙ", Column::Consumer},
        {"Дата подачи", Column::FilingDate},
        {"ДАТА  ПОДАЧИ", Column::FilingDate},
        // As offices title them: other words, punctuation, a trailing parenthesis or unit.
        {"Сумма долга", Column::Claim},
        {"Сумма задолженности, руб.", Column::Claim},
        {"Сумма к взысканию (руб.)", Column::Claim},
        {"Вид суда", Column::Court},
        {"Тип суда", Column::Court},
        {"Подсудность", Column::Court},
        {"Тип истца", Column::Payer},
        {"Категория истца", Column::Payer},
        {"Вид плательщика", Column::Payer},
        {"Судебный приказ (да/нет)", Column::CourtOrder},
        {"Приказ", Column::CourtOrder},
        {"Приказное производство", Column::CourtOrder},
        {"ЗПП", Column::Consumer},
        {"Потребитель", Column::Consumer},
        {"Дата подачи иска", Column::FilingDate},
        {"Дата подачи заявления", Column::FilingDate},
        {"Дата обращения в суд", Column::FilingDate},
        {"Дата подачи:", Column::FilingDate},
        {"Наш суд", std::nullopt},
        {"Истец", std::nullopt},
        {"Цена", std::nullopt},
        {"Госпошлина", std::nullopt},
        {"Суд общей юрисдикции", std::nullopt},
        {"Дата", std::nullopt},
        {"", std::nullopt},
    };
    // The raw title is streamed on failure so the failing spelling is named.
    for (const Case& c : cases)
        EXPECT_EQ(cases::ColumnOfTitle(QString::fromUtf8(c.title)), c.column) << c.title;
}

// The parameter columns sit among unrelated ones and in no fixed order, so the pricer must locate
// each by title rather than by position.
TEST(CaseColumns, ColumnsInAnyOrderAmongOthers) {
    const Row header = TextRow({"Должник", "Плательщик", "Комментарий", "СУД", "сумма иска", "Инстанция"});
    const cases::CasePricer pricer(header, TDutyParams{});
    const priced::RowResult r =
        pricer.Price(TextRow({"ООО Ромашка", "физ", "-", "АС", "250000", "апелляция"}));
    // Asserting first keeps *r.duty from being read when the row failed, and the row's error is
    // printed instead.
    ASSERT_TRUE(r.duty) << r.error.toStdString();
    EXPECT_EQ(*r.duty, tariff::CalcStateDuty(Params(Court::Arbitration, Instance::Appeal, Payer::Individual,
                                                    0, 0, Regime::Current, 250000 * kRub)));
    EXPECT_TRUE(r.error.isEmpty());
}

// Three headers are refused at construction: one without any claim column, one with two titles
// that both mean the claim, and one naming the court twice in different case.
TEST(CaseColumns, AHeaderWithoutAClaimOrWithOneColumnTwiceIsRefused) {
    EXPECT_THROW(cases::CasePricer(TextRow({"Суд", "Инстанция"}), TDutyParams{}), formats::FileError);
    EXPECT_THROW(cases::CasePricer(TextRow({"Цена иска", "Сумма иска"}), TDutyParams{}), formats::FileError);
    EXPECT_THROW(cases::CasePricer(TextRow({"Цена иска", "Суд", "суд"}), TDutyParams{}), formats::FileError);
}

// Each spelling against options that say the opposite, so that the cell is what decided.
TEST(CaseValues, EverySpellingOfEveryColumn) {
    // Within the court order's limit, so that the order is one.
    const Money claim = 400000 * kRub;
    // Each set differs from general in exactly one parameter, so a case that starts from one set
    // and expects the other proves the cell, not the run's options, changed that parameter.
    const TDutyParams general =
        Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 0);
    const TDutyParams arbitration =
        Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 0);
    const TDutyParams appeal =
        Params(Court::General, Instance::Appeal, Payer::LegalEntity, 0, 0, Regime::Current, 0);
    const TDutyParams appealIndividual =
        Params(Court::General, Instance::Appeal, Payer::Individual, 0, 0, Regime::Current, 0);
    const TDutyParams withOrder =
        Params(Court::General, Instance::First, Payer::LegalEntity, 1, 0, Regime::Current, 0);
    const TDutyParams withConsumer =
        Params(Court::General, Instance::First, Payer::LegalEntity, 0, 1, Regime::Current, 0);
    const TDutyParams previous =
        Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Previous, 0);
    // options go to the pricer as the run's settings; meant is what the cell should turn them into
    // once the claim is added.
    struct Case {
        const char* title;
        const char* value;
        TDutyParams options;
        TDutyParams meant; // claim added below
    };
    // Values written as offices write them include full court names, digits for instances, "ИП"
    // counted as an individual, spreadsheet words for true and false, two-digit years, and dates
    // followed by "г.", "года" or a time of day.
    const Case cases[] = {
        {"Суд", "общей юрисдикции", arbitration, general},
        {"Суд", "Общей  юрисдикции", arbitration, general},
        {"Суд", "СОЮ", arbitration, general},
        {"Суд", "сою", arbitration, general},
        {"Суд", "мировой", arbitration, general},
        {"Суд", "Мировой суд", arbitration, general},
        {"Суд", "арбитражный", general, arbitration},
        {"Суд", "Арбитражный суд", general, arbitration},
        {"Суд", "АС", general, arbitration},
        {"Инстанция", "первая", appeal, general},
        {"Инстанция", "1", appeal, general},
        {"Инстанция", "Первая инстанция", appeal, general},
        {"Инстанция", "апелляционная", general, appeal},
        {"Инстанция", "апелляция", general, appeal},
        {"Инстанция", "кассационная", general,
         Params(Court::General, Instance::Cassation, Payer::LegalEntity, 0, 0, Regime::Current, 0)},
        {"Инстанция", "Кассация", general,
         Params(Court::General, Instance::Cassation, Payer::LegalEntity, 0, 0, Regime::Current, 0)},
        {"Инстанция", "ВС", general,
         Params(Court::General, Instance::SupremeCourt, Payer::LegalEntity, 0, 0, Regime::Current, 0)},
        {"Инстанция", "Верховный Суд", general,
         Params(Court::General, Instance::SupremeCourt, Payer::LegalEntity, 0, 0, Regime::Current, 0)},
        {"Плательщик", "физическое лицо", appeal, appealIndividual},
        {"Плательщик", "физ", appeal, appealIndividual},
        {"Плательщик", "Физ.", appeal, appealIndividual},
        {"Плательщик", "юридическое лицо", appealIndividual, appeal},
        {"Плательщик", "юр", appealIndividual, appeal},
        {"Судебный приказ", "да", general, withOrder},
        {"Судебный приказ", "1", general, withOrder},
        {"Судебный приказ", "+", general, withOrder},
        {"Судебный приказ", "нет", withOrder, general},
        {"Судебный приказ", "0", withOrder, general},
        {"Судебный приказ", "-", withOrder, general},
        {"Судебный приказ", "\u2212", withOrder, general},
        {"Судебный приказ", "", withOrder, general},
        {"Защита прав потребителей", "Да", general, withConsumer},
        {"Защита прав потребителей", "+", general, withConsumer},
        {"Защита прав потребителей", "НЕТ", withConsumer, general},
        {"Защита прав потребителей", "", withConsumer, general},
        {"Дата подачи", "09.09.2024", previous, general},
        {"Дата подачи", "1.3.2025", previous, general},
        {"Дата подачи", "08.09.2024", general, previous},
        {"Дата подачи", "29.01.2010", general, previous},
        // As offices write them.
        {"Суд", "мировой судья", arbitration, general},
        {"Суд", "Районный суд", arbitration, general},
        {"Суд", "Пресненский районный суд г. Москвы", arbitration, general},
        {"Суд", "Московский городской суд", arbitration, general},
        {"Суд", "Судебный участок № 5", arbitration, general},
        {"Суд", "Арбитражный суд города Москвы", general, arbitration},
        {"Суд", "Арбитражный суд Московского округа", general, arbitration},
        {"Суд", "АС г. Москвы", general, arbitration},
        {"Суд", "Суд по интеллектуальным правам", general, arbitration},
        {"Суд", "СИП", general, arbitration},
        {"Суд", "сип", general, arbitration},
        {"Инстанция", "2", general, appeal},
        {"Инстанция", "3", general,
         Params(Court::General, Instance::Cassation, Payer::LegalEntity, 0, 0, Regime::Current, 0)},
        {"Инстанция", "appeal", general, appeal},
        {"Инстанция", "ВС РФ", general,
         Params(Court::General, Instance::SupremeCourt, Payer::LegalEntity, 0, 0, Regime::Current, 0)},
        {"Плательщик", "ФЛ", appeal, appealIndividual},
        {"Плательщик", "физ. лицо", appeal, appealIndividual},
        {"Плательщик", "гражданин", appeal, appealIndividual},
        {"Плательщик", "ИП", appeal, appealIndividual},
        {"Плательщик", "ЮЛ", appealIndividual, appeal},
        {"Плательщик", "юр. лицо", appealIndividual, appeal},
        {"Плательщик", "организация", appealIndividual, appeal},
        {"Судебный приказ", "ИСТИНА", general, withOrder},
        {"Судебный приказ", "TRUE", general, withOrder},
        {"Судебный приказ", "д", general, withOrder},
        {"Судебный приказ", "x", general, withOrder},
        {"Судебный приказ", "\u2713", general, withOrder},
        {"Судебный приказ", "ЛОЖЬ", withOrder, general},
        {"Судебный приказ", "FALSE", withOrder, general},
        {"Судебный приказ", "н", withOrder, general},
        {"Судебный приказ", " ", withOrder, general},
        {"Дата подачи", "15.03.25", previous, general},
        {"Дата подачи", "08.09.24", general, previous},
        {"Дата подачи", "2025-03-15", previous, general},
        {"Дата подачи", "2024-9-8", general, previous},
        {"Дата подачи", "15.03.2025 г.", previous, general},
        {"Дата подачи", "15.03.2025г", previous, general},
        {"Дата подачи", "15.03.2025 года", previous, general},
        {"Дата подачи", "15.03.2025 10:30", previous, general},
        {"Дата подачи", "15.03.2025 10:30:15", previous, general},
        {"Дата подачи", "2025-03-15T10:30:00", previous, general},
        {"Дата подачи", "08.09.2024 23:59", general, previous},
    };
    // The header holds only the claim and the column under test, so every other parameter comes
    // from c.options.
    for (const Case& c : cases) {
        const cases::CasePricer pricer(TextRow({"Цена иска", c.title}), c.options);
        const priced::RowResult r = pricer.Price(TextRow({"400000", c.value}));
        // Both sets receive the same 400000-ruble claim, within the court-order limit, so an order
        // flag really changes the figure.
        TDutyParams meant = c.meant;
        meant.Claim = claim;
        TDutyParams options = c.options;
        options.Claim = claim;
        // If the intended and the default figures were equal, the row would pass even with its
        // cell ignored; this guard turns such a case into a failure of the table itself.
        ASSERT_NE(tariff::CalcStateDuty(meant), tariff::CalcStateDuty(options)) << c.title << " " << c.value;
        ASSERT_TRUE(r.duty) << c.title << " " << c.value << ": " << r.error.toStdString();
        EXPECT_EQ(*r.duty, tariff::CalcStateDuty(meant)) << c.title << " " << c.value;
        // Every priced row must also explain its figure.
        EXPECT_FALSE(r.basis.isEmpty());
    }
}

// Decimal comma or point, spaces or no-break spaces between thousands, and a trailing "руб." or
// ruble sign are all read; "150 000,50" gives 150000.5 × 10000 = 1500005000 counts.
TEST(CaseValues, ClaimsAsPeopleWriteThem) {
    struct Case {
        const char* text;
        Money claim;
    };
    const Case cases[] = {
        {"150000", 150000 * kRub},
        {"150000,5", 1500005000},
        {"150000.50", 1500005000},
        {"150 000,50", 1500005000},
        {"150\u00A0000 руб.", 150000 * kRub},
        {"1 500 000,00 \u20BD", 1500000 * kRub},
    };
    // With only the claim column and default options, each row's duty must match CalcStateDuty on
    // a default parameter set that differs only in its claim.
    const cases::CasePricer pricer(TextRow({"Цена иска"}), TDutyParams{});
    for (const Case& c : cases) {
        const priced::RowResult r = pricer.Price(TextRow({c.text}));
        TDutyParams p;
        p.Claim = c.claim;
        ASSERT_TRUE(r.duty) << c.text << ": " << r.error.toStdString();
        EXPECT_EQ(*r.duty, tariff::CalcStateDuty(p)) << c.text;
    }
}

// The cells of a workbook: a number as its decimal text with a point, a date, a boolean.
TEST(CaseValues, TypedCellsOfASpreadsheet) {
    // Each case gives the three typed cells of a row and the full parameter set they should
    // produce.
    struct Case {
        Cell claim;
        Cell date;
        Cell order;
        TDutyParams meant;
    };
    // 1 March 2025 falls on or after 09.09.2024, which EverySpellingOfEveryColumn shows selects
    // the current regime, so this date leaves the default regime in place.
    const Cell noDate = DateCell(QDate(2025, 3, 1));
    // A boolean cell whose text is "0" is false, so the court order stays off.
    const Cell no = Typed(Cell::Type::Boolean, QStringLiteral("0"));
    // Numbers read with a point as stored: "1500000.5" gives 1500000.5 × 10000 = 15000005000
    // counts and "1.5E6" gives 15000000000; a 2015 date selects the previous regime; a boolean or
    // a number 1 in the order column turns the order on.
    const Case cases[] = {
        {Typed(Cell::Type::Number, QStringLiteral("1500000.5")), noDate, no,
         Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 15000005000)},
        // A binary artefact of the stored decimal: past the fourth decimal the engine's rule decides.
        {Typed(Cell::Type::Number, QStringLiteral("1500000.1000000001")), noDate, no,
         Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 15000001000)},
        {Typed(Cell::Type::Number, QStringLiteral("1.5E6")), noDate, no,
         Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 15000000000)},
        {Typed(Cell::Type::Number, QStringLiteral("250000")), DateCell(QDate(2015, 6, 1)), no,
         Params(Court::General, Instance::First, Payer::LegalEntity, 0, 0, Regime::Previous, 250000 * kRub)},
        {Typed(Cell::Type::Number, QStringLiteral("250000")), noDate,
         Typed(Cell::Type::Boolean, QStringLiteral("1")),
         Params(Court::General, Instance::First, Payer::LegalEntity, 1, 0, Regime::Current, 250000 * kRub)},
        {Typed(Cell::Type::Number, QStringLiteral("250000")), noDate,
         Typed(Cell::Type::Number, QStringLiteral("1")),
         Params(Court::General, Instance::First, Payer::LegalEntity, 1, 0, Regime::Current, 250000 * kRub)},
    };
    // One pricer serves every case, so a result cannot depend on leftovers from an earlier row.
    const cases::CasePricer pricer(TextRow({"Цена иска", "Дата подачи", "Судебный приказ"}), TDutyParams{});
    for (const Case& c : cases) {
        const priced::RowResult r = pricer.Price(Row{c.claim, c.date, c.order});
        ASSERT_TRUE(r.duty) << c.claim.text.toStdString() << ": " << r.error.toStdString();
        EXPECT_EQ(*r.duty, tariff::CalcStateDuty(c.meant)) << c.claim.text.toStdString();
    }
}

// Each cell that cannot be read: no duty, no sum, and the message quotes the cell.
TEST(CaseValues, UnreadableCellsAreRowErrorsNeverDefaults) {
    // quoted is a fragment the error text must contain, usually the cell in guillemets.
    struct Case {
        const char* title;
        const char* value;
        const char* quoted; // what the message must contain
    };
    // "ВС" is valid as an instance but not as a court; "0" and "4" fall outside instances one to
    // three; a date before 29.01.2010 is refused, and the message quotes the date as read, so
    // "28.01.10" is quoted as 28.01.2010 without guillemets.
    const Case cases[] = {
        {"Суд", "налоговый", "«налоговый»"},
        {"Суд", "ВС", "«ВС»"},
        {"Инстанция", "4", "«4»"},
        {"Инстанция", "0", "«0»"},
        {"Инстанция", "надзорная", "«надзорная»"},
        {"Плательщик", "самозанятый", "«самозанятый»"},
        {"Судебный приказ", "может быть", "«может быть»"},
        {"Защита прав потребителей", "да, наверное", "«да, наверное»"},
        {"Дата подачи", "10/10/2024", "«10/10/2024»"},
        {"Дата подачи", "31.02.2024", "«31.02.2024»"},
        {"Дата подачи", "15.03.2025 завтра", "«15.03.2025 завтра»"},
        {"Дата подачи", "15.03.202", "«15.03.202»"},
        {"Дата подачи", "28.01.2010", "28.01.2010"},
        {"Дата подачи", "01.01.2005", "01.01.2005"},
        {"Дата подачи", "28.01.10", "28.01.2010"},
    };
    // Each case gets a fresh header so the column under test is the only one that can fail.
    for (const Case& c : cases) {
        const cases::CasePricer pricer(TextRow({"Цена иска", c.title}), TDutyParams{});
        const priced::RowResult r = pricer.Price(TextRow({"100000", c.value}));
        EXPECT_FALSE(r.duty) << c.title << " " << c.value;
        // No sum to pay may appear either: a failing row never falls back to a default.
        EXPECT_FALSE(r.toPay) << c.title << " " << c.value;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.quoted))) << r.error.toStdString();
    }
    struct Claim {
        Cell cell;
        const char* quoted;
    };
    // The claim column refuses words, misplaced group spaces, two amounts, negatives and formula
    // text; empty or blank cells read as not given, zeros as zero, and 1e300, a date or a boolean
    // are quoted as they stand.
    const Claim claims[] = {
        {Text(QStringLiteral("сто тысяч")), "«сто тысяч»"},
        {Text(QStringLiteral("1 50 000")), "«1 50 000»"},
        {Text(QStringLiteral("100 000; 200 000")), "«100 000; 200 000»"},
        {Text(QStringLiteral("-5000")), "«-5000»"},
        {Text(QStringLiteral("=A1*2")), "«=A1*2»"},
        {Text(QString()), "не указана"},
        {Text(QStringLiteral("   ")), "не указана"},
        {Text(QStringLiteral("0")), "равна нулю: «0»"},
        {Text(QStringLiteral("0,00 \u20BD")), "равна нулю"},
        {Typed(Cell::Type::Number, QStringLiteral("0")), "равна нулю"},
        // Outside a Windows-1251 file a "?" is no ruble sign.
        {Text(QStringLiteral("875 791,45 ?")), "«875 791,45 ?»"},
        {Typed(Cell::Type::Number, QStringLiteral("1e300")), "«1e300»"},
        {DateCell(QDate(2024, 1, 1)), "«01.01.2024»"},
        {Typed(Cell::Type::Boolean, QStringLiteral("1")), "«1»"},
    };
    // "Должник" is not a parameter column, so the second cell is carried along and ignored.
    const cases::CasePricer pricer(TextRow({"Цена иска", "Должник"}), TDutyParams{});
    for (const Claim& c : claims) {
        const priced::RowResult r = pricer.Price(Row{c.cell, Text(QStringLiteral("Иванов"))});
        EXPECT_FALSE(r.duty) << c.quoted;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.quoted)))
            << c.quoted << ": " << r.error.toStdString();
    }
}

// A consumer flag from the cell in an arbitration court is an error naming that court, but the
// same flag given as the run's option is silently dropped for such rows.
TEST(CaseValues, AConsumerClaimInAnArbitrationCourtContradictsItself) {
    const cases::CasePricer pricer(TextRow({"Цена иска", "Суд", "Защита прав потребителей"}), TDutyParams{});
    const priced::RowResult r = pricer.Price(TextRow({"2000000", "АС", "да"}));
    EXPECT_FALSE(r.duty);
    EXPECT_TRUE(r.error.contains(QStringLiteral("арбитражном"))) << r.error.toStdString();
    // The run's own option does not apply there, as the window clears it for that court.
    TDutyParams consumer;
    consumer.ConsumerProtection = 1;
    const cases::CasePricer byOption(TextRow({"Цена иска", "Суд"}), consumer);
    const priced::RowResult o = byOption.Price(TextRow({"2000000", "АС"}));
    // Only the court and claim are set, so the expected figure has the consumer flag off, which
    // shows the option was dropped.
    TDutyParams meant;
    meant.Court = Court::Arbitration;
    meant.Claim = 2000000 * kRub;
    ASSERT_TRUE(o.duty);
    EXPECT_EQ(*o.duty, tariff::CalcStateDuty(meant));
}

// Without their columns, court, instance, payer and regime all come from the options passed to the
// constructor.
TEST(CaseValues, MissingColumnsTakeTheRunsOptions) {
    const TDutyParams options =
        Params(Court::Arbitration, Instance::Cassation, Payer::Individual, 0, 0, Regime::Previous, 0);
    const cases::CasePricer pricer(TextRow({"Цена иска"}), options);
    const priced::RowResult r = pricer.Price(TextRow({"100000"}));
    TDutyParams meant = options;
    meant.Claim = 100000 * kRub;
    ASSERT_TRUE(r.duty);
    EXPECT_EQ(*r.duty, tariff::CalcStateDuty(meant));
}

// The sum to pay is the exact amount rounded once to whole rubles: a duty of 4000,495 is
// 4000,50 to the kopeck, yet 4000 rubles to pay, not the 4001 that rounding twice would give.
TEST(CaseValues, TheSumToPayRoundsTheExactAmountOnce) {
    // Worked through: a claim of 100016,50 rubles gives a duty of 40005000 counts, 4000.50 rubles,
    // yet 40000000 counts, 4000 rubles, to pay; the basis cites article 333.19.
    const cases::CasePricer pricer(TextRow({"Цена иска"}), TDutyParams{});
    const priced::RowResult r = pricer.Price(TextRow({"100016,50"}));
    ASSERT_TRUE(r.duty);
    EXPECT_EQ(*r.duty, 40005000);
    EXPECT_EQ(*r.toPay, 40000000);
    EXPECT_TRUE(r.basis.contains(QStringLiteral("333.19"))) << r.basis.toStdString();
}

// The consumer row's basis must cite 333.36 besides 333.19, while the plain row's basis must not
// mention 333.36.
TEST(CaseValues, TheBasisCitesEveryRuleThatShapedTheFigure) {
    const cases::CasePricer pricer(TextRow({"Цена иска", "Защита прав потребителей", "Судебный приказ"}),
                                   TDutyParams{});
    const priced::RowResult consumer = pricer.Price(TextRow({"2000000", "да", "нет"}));
    EXPECT_TRUE(consumer.basis.contains(QStringLiteral("333.19"))) << consumer.basis.toStdString();
    EXPECT_TRUE(consumer.basis.contains(QStringLiteral("333.36"))) << consumer.basis.toStdString();
    const priced::RowResult plain = pricer.Price(TextRow({"2000000", "нет", "нет"}));
    EXPECT_FALSE(plain.basis.contains(QStringLiteral("333.36"))) << plain.basis.toStdString();
}

// A row priced among many gets what it gets priced alone: its basis is worked out once for each
// way of pricing, whatever the claim of the row that came first, so claims that meet a bound (the
// previous minimum, a cap, the court-order floor, the consumer exemption) and claims that do not
// must share it, in either order.
TEST(CaseValues, ARowPricedAmongOthersGetsWhatItGetsAlone) {
    // All seven parameter columns are present, so every row sets each parameter itself.
    const Row header = TextRow({"Цена иска", "Суд", "Инстанция", "Плательщик", "Судебный приказ",
                                "Защита прав потребителей", "Дата подачи"});
    // The claims reach below, at and above the thresholds the comment above names; "0" is refused
    // as zero, so those rows come back with an error.
    const char* claims[] = {"0",       "1",       "5000",    "20000",    "100000",      "999999",
                            "1000000", "1000001", "2000000", "25000000", "100000000000"};
    // Seven nested loops give 2 × 2 × 4 × 2 × 2 × 2 × 11 = 1408 rows; arbitration rows marked as
    // consumer claims are errors, as the earlier test shows.
    std::vector<Row> rows;
    for (const char* date : {"01.03.2025", "01.06.2015"})
        for (const char* court : {"общей юрисдикции", "арбитражный"})
            for (const char* instance : {"первая", "апелляционная", "кассационная", "ВС"})
                for (const char* payer : {"физ", "юр"})
                    for (const char* order : {"нет", "да"})
                        for (const char* consumer : {"нет", "да"})
                            for (const char* claim : claims)
                                rows.push_back(
                                    TextRow({claim, court, instance, payer, order, consumer, date}));

    // Every bound is met somewhere among the rows, or the test proves nothing about it.
    bool minimum = false, cap = false, floor = false, exempt = false, deducted = false;
    // Each row is priced alone, then its parameters are rebuilt from the cells and ExplainDuty
    // reports which bounds shaped the figure, to prove the rows cover every bound.
    for (const Row& row : rows) {
        const cases::CasePricer alone(header, TDutyParams{});
        const priced::RowResult r = alone.Price(row);
        if (!r.duty) continue;
        TDutyParams p;
        // ReadMoney is told the comma is the decimal separator; the claims here are plain digits,
        // so it reads them whole.
        p.Claim = *tariff::ReadMoney(row[0].text.toStdU16String(), u',');
        p.Court = row[1].text == QStringLiteral("арбитражный") ? Court::Arbitration : Court::General;
        p.Payer = row[3].text == QStringLiteral("физ") ? Payer::Individual : Payer::LegalEntity;
        p.CourtOrder = row[4].text == QStringLiteral("да") ? 1 : 0;
        p.ConsumerProtection = row[5].text == QStringLiteral("да") ? 1 : 0;
        p.CalcType = row[6].text == QStringLiteral("01.06.2015") ? Regime::Previous : Regime::Current;
        const tariff::DutyExplanation e = tariff::ExplainDuty(p);
        minimum = minimum || e.minimum.has_value();
        cap = cap || e.cap.has_value();
        floor = floor || e.courtOrderFloor.has_value();
        exempt = exempt || (e.consumer && e.consumer->exempt);
        deducted = deducted || (e.consumer && !e.consumer->exempt);
    }
    // Without every one of these the order check below could not catch a basis shared wrongly
    // across a bound.
    EXPECT_TRUE(minimum && cap && floor && exempt && deducted);

    // forward prices rows in order and backward in reverse, so each row follows a different
    // predecessor in the two pricers.
    const cases::CasePricer forward(header, TDutyParams{});
    const cases::CasePricer backward(header, TDutyParams{});
    std::vector<priced::RowResult> backwardResults(rows.size());
    // The decrement in the condition runs i from rows.size() − 1 down to 0 and stops without
    // wrapping the unsigned index.
    for (std::size_t i = rows.size(); i-- > 0;) backwardResults[i] = backward.Price(rows[i]);
    int priced = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A fresh pricer per row gives the reference result, free of anything an earlier row left
        // behind.
        const cases::CasePricer alone(header, TDutyParams{});
        const priced::RowResult expected = alone.Price(rows[i]);
        // The failure label joins the claim, court, instance, order, consumer and date cells; the
        // payer cell is left out of it.
        const std::string row =
            (rows[i][0].text + QStringLiteral(" ") + rows[i][1].text + QStringLiteral(" ") + rows[i][2].text +
             QStringLiteral(" ") + rows[i][4].text + QStringLiteral(" ") + rows[i][5].text +
             QStringLiteral(" ") + rows[i][6].text)
                .toStdString();
        // Both the in-order and the reverse-order results must equal the lone result in duty, sum
        // to pay, basis and error.
        for (const priced::RowResult& r : {forward.Price(rows[i]), backwardResults[i]}) {
            EXPECT_EQ(r.duty, expected.duty) << row;
            EXPECT_EQ(r.toPay, expected.toPay) << row;
            EXPECT_EQ(r.basis, expected.basis) << row;
            EXPECT_EQ(r.error, expected.error) << row;
        }
        if (expected.duty) ++priced;
    }
    // More than half of the rows must be priced, so errors cannot make up most of the comparison.
    EXPECT_GT(priced, static_cast<int>(rows.size()) / 2);
}

// A row of empty cells is skipped rather than reported: no duty, no error and no basis.
TEST(CaseValues, ARowOfEmptyCellsHoldsNoCase) {
    const cases::CasePricer pricer(TextRow({"Цена иска", "Суд"}), TDutyParams{});
    const priced::RowResult r = pricer.Price(TextRow({"", ""}));
    EXPECT_FALSE(r.duty);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(r.basis.isEmpty());
}

// An empty (or blank) cell of a court, instance, payer or date column takes the run's option, as
// a missing column does, and the column report counts the rows that did.
TEST(CaseValues, EmptyCellsTakeTheRunsOptionsAndAreCounted) {
    // The options differ from the defaults in court, instance, payer and regime, so each parameter
    // taken from them is visible in the figure.
    const TDutyParams options =
        Params(Court::Arbitration, Instance::Appeal, Payer::Individual, 0, 0, Regime::Previous, 0);
    // The titles are alternative spellings that the rules still map to court, payer and filing
    // date.
    const cases::CasePricer pricer(
        TextRow({"Цена иска", "Вид суда", "Инстанция", "Тип истца", "Дата подачи иска"}), options);
    struct Case {
        std::initializer_list<const char*> cells;
        TDutyParams meant; // claim added below
    };
    // Blank cells, including a no-break space, take the options just like empty ones; a filled
    // cell overrides only its own parameter; a row of one cell lacks the other four.
    const Case rows[] = {
        {{"100000", "", "", "", ""}, options},
        {{"100000", " ", "\u00A0", "  ", " "}, options},
        {{"100000", "СОЮ", "", "", ""},
         Params(Court::General, Instance::Appeal, Payer::Individual, 0, 0, Regime::Previous, 0)},
        {{"100000", "", "первая", "ЮЛ", "01.03.2025"},
         Params(Court::Arbitration, Instance::First, Payer::LegalEntity, 0, 0, Regime::Current, 0)},
        {{"100000"}, options}, // a short row lacks its last cells
    };
    for (const Case& c : rows) {
        const priced::RowResult r = pricer.Price(TextRow(c.cells));
        TDutyParams meant = c.meant;
        meant.Claim = 100000 * kRub;
        ASSERT_TRUE(r.duty) << r.error.toStdString();
        EXPECT_EQ(*r.duty, tariff::CalcStateDuty(meant));
    }
    // Sources holds one entry per Column, indexed by the enum's value.
    const std::vector<priced::ColumnSource> sources = pricer.Sources();
    ASSERT_EQ(sources.size(), cases::kColumnCount);
    struct Source {
        Column column;
        const char* title;
        const char* option;
        qint64 empty;
    };
    // Worked through: court takes the option in rows one, two, four and five, the third having
    // "СОЮ"; instance, payer and date in rows one, two, three and five, so four each; absent
    // columns have no title and count nothing.
    const Source expected[] = {
        {Column::Claim, "Цена иска", "", 0},
        {Column::Court, "Вид суда", "арбитражный", 4},
        {Column::Instance, "Инстанция", "апелляционная", 4},
        {Column::Payer, "Тип истца", "физическое лицо", 4},
        {Column::CourtOrder, "", "нет", 0},
        {Column::Consumer, "", "нет", 0},
        {Column::FilingDate, "Дата подачи иска", "размеры до 09.09.2024", 4},
    };
    // Each column's report gives the header's own title, the option in words and how many rows
    // took it.
    for (const Source& e : expected) {
        const priced::ColumnSource& s = sources[static_cast<std::size_t>(e.column)];
        EXPECT_EQ(s.title, QString::fromUtf8(e.title)) << e.title;
        EXPECT_EQ(s.option, QString::fromUtf8(e.option)) << e.title;
        EXPECT_EQ(s.emptyTaken, e.empty) << e.title;
    }
}

// A court order is for 500 000 rubles at most (ГПК РФ ч. 1 ст. 121, АПК РФ п. 1 ст. 229.2): a row
// marked so above it is priced as the claim it must be, and says why.
TEST(CaseValues, ACourtOrderOverTheLimitIsPricedAsAClaim) {
    // raw is the claim in counts; over says whether it exceeds the 500000-ruble limit.
    struct Case {
        const char* claim;
        Money raw;
        bool over;
    };
    // 500000,00 is still within the limit, while one kopeck more, 500 000,01, is over it.
    const Case claims[] = {
        {"500000,00", 5000000000, false}, {"500 000,01", 5000000100, true}, {"750000", 7500000000, true},
        {"750000,01", 7500000100, true},  {"499999,99", 4999999900, false},
    };
    // Both courts, and the order asked for either by the run's option or by a "Приказ" cell.
    for (const Court court : {Court::General, Court::Arbitration}) {
        for (const bool byOption : {false, true}) {
            TDutyParams options;
            options.Court = court;
            options.CourtOrder = byOption ? 1 : 0;
            const cases::CasePricer pricer(
                byOption ? TextRow({"Цена иска"}) : TextRow({"Цена иска", "Приказ"}), options);
            for (const Case& c : claims) {
                SCOPED_TRACE(std::string(c.claim) + (court == Court::Arbitration ? " АС" : " СОЮ") +
                             (byOption ? " option" : " column"));
                const priced::RowResult r =
                    byOption ? pricer.Price(TextRow({c.claim})) : pricer.Price(TextRow({c.claim, "да"}));
                // Over the limit the order flag is cleared, so the duty is that of an ordinary
                // claim.
                TDutyParams meant = Params(court, Instance::First, Payer::LegalEntity, c.over ? 0 : 1, 0,
                                           Regime::Current, c.raw);
                ASSERT_TRUE(r.duty) << r.error.toStdString();
                EXPECT_EQ(*r.duty, tariff::CalcStateDuty(meant));
                // The sum to pay rounds the unrounded duty to whole rubles, not the duty rounded
                // to kopecks.
                EXPECT_EQ(*r.toPay, tariff::WholeRublesToPay(tariff::CalcStateDutyBeforeRounding(meant)));
                EXPECT_EQ(r.courtOrderOverLimit, c.over);
                // The basis must open with the refusal and the article of the court's own code
                // exactly when the claim is over.
                const QString why = court == Court::Arbitration ? QStringLiteral("п. 1 ст. 229.2 АПК РФ")
                                                                : QStringLiteral("ч. 1 ст. 121 ГПК РФ");
                EXPECT_EQ(r.basis.startsWith(
                              QStringLiteral("судебный приказ невозможен: сумма свыше 500 000 руб., ") + why +
                              QStringLiteral(" — госпошлина как за исковое заявление; ")),
                          c.over)
                    << r.basis.toStdString();
            }
        }
    }
}

TEST(CaseColumns, ColumnsTheUserNamesAndTitlesThatLookLikeOurs) {
    // Only "Суд" would be found by the rules; "Наш суд" and "Приказ по делу" are read only because
    // they are named.
    const Row header = TextRow({"Должник", "Наш суд", "Сумма", "Приказ по делу", "Суд"});
    // Named, they are read; the column "Суд" that a rule finds gives way to the named one.
    const cases::CasePricer named(header, TDutyParams{},
                                  {{Column::Court, QStringLiteral("наш  СУД")},
                                   {Column::Claim, QStringLiteral("Сумма")},
                                   {Column::CourtOrder, QStringLiteral("Приказ по делу")}});
    // The named court cell "АС" decides the court even though the rule-found "Суд" cell says
    // "СОЮ".
    const priced::RowResult r = named.Price(TextRow({"Иванов", "АС", "300000", "да", "СОЮ"}));
    ASSERT_TRUE(r.duty) << r.error.toStdString();
    EXPECT_EQ(*r.duty, tariff::CalcStateDuty(Params(Court::Arbitration, Instance::First, Payer::LegalEntity,
                                                    1, 0, Regime::Current, 300000 * kRub)));
    const std::vector<priced::ColumnSource> sources = named.Sources();
    EXPECT_TRUE(sources[static_cast<std::size_t>(Column::Court)].named);
    // The report gives the header's spelling, not the name as passed in.
    EXPECT_EQ(sources[static_cast<std::size_t>(Column::Court)].title, QStringLiteral("Наш суд"));

    // Not named, a title that seems to mean a parameter the table lacks is reported beside it.
    const cases::CasePricer found(TextRow({"Цена иска", "Наш суд", "Приказ по делу"}), TDutyParams{});
    const std::vector<priced::ColumnSource> s = found.Sources();
    EXPECT_TRUE(s[static_cast<std::size_t>(Column::Court)].title.isEmpty());
    EXPECT_EQ(s[static_cast<std::size_t>(Column::Court)].lookalikes, QStringList{QStringLiteral("Наш суд")});
    EXPECT_EQ(s[static_cast<std::size_t>(Column::CourtOrder)].lookalikes,
              QStringList{QStringLiteral("Приказ по делу")});

    // A named column the header lacks, and two columns of one parameter, are refused by name.
    const auto message = [](const Row& h, const cases::NamedColumns& n) {
        try {
            const cases::CasePricer p(h, TDutyParams{}, n);
        } catch (const formats::FileError& e) {
            return e.Message();
        }
        return QString();
    };
    // A named title the header lacks is quoted in the refusal.
    EXPECT_TRUE(
        message(header, {{Column::Court, QStringLiteral("Их суд")}}).contains(QStringLiteral("«Их суд»")));
    // Two columns found by rules for the court are refused, and both titles are quoted.
    const QString twice = message(TextRow({"Цена иска", "Вид суда", "Подсудность"}), {});
    EXPECT_TRUE(twice.contains(QStringLiteral("«Вид суда»")) &&
                twice.contains(QStringLiteral("«Подсудность»")))
        << twice.toStdString();
    // Our own four columns are never read as parameters, whatever their titles.
    const cases::CasePricer ours(
        TextRow({"Цена иска", "Госпошлина", "К уплате, руб.", "Основание", "Ошибка"}), TDutyParams{});
    EXPECT_TRUE(ours.Price(TextRow({"100000", "x", "y", "z", "w"})).duty);
}

// holds marks any non-blank cell; totals needs "Итого", "Итог" or "Всего" as a word in the first
// filled cell, so a surname or a leading "1" does not count; header marks rows of titles.
TEST(CaseRows, BlankRowsTotalsAndHeaders) {
    struct Case {
        std::initializer_list<const char*> cells;
        bool holds;
        bool totals;
        bool header;
    };
    const Case rows[] = {
        {{"", ""}, false, false, false},
        {{" ", "\u00A0", "\t"}, false, false, false},
        {{"Итого", "300000"}, true, true, false},
        {{"ИТОГО:", "300000"}, true, true, false},
        {{"", "Итого по реестру", "300000"}, true, true, false},
        {{"Всего: 12 дел"}, true, true, false},
        {{"Итог"}, true, true, false},
        {{"Итогов И. И.", "300000"}, true, false, false},
        {{"Всеволодов", "300000"}, true, false, false},
        {{"1", "Итого"}, true, false, false},
        {{"Реестр исковых заявлений за март"}, true, false, false},
        {{"Должник", "Сумма долга, руб."}, true, false, true},
        {{"Цена иска (руб.)"}, true, false, true},
    };
    for (const Case& c : rows) {
        const Row row = TextRow(c.cells);
        // The last cell names the case in failure messages.
        const std::string name = (row.empty() ? QString() : row.back().text).toStdString();
        EXPECT_EQ(cases::HoldsAnything(row), c.holds) << name;
        EXPECT_EQ(cases::IsTotalsRow(row), c.totals) << name;
        EXPECT_EQ(cases::IsHeader(row), c.header) << name;
    }
}

// A Windows-1251 file holds the ruble sign of "875 791,45 ₽" as "?": there, and only there, a lone
// "?" beside the amount is the sign.
TEST(CaseValues, TheRubleSignALostEncodingTurnedIntoAQuestionMark) {
    // The pricer is not const, since the ruble-sign switch is set on it after construction.
    cases::CasePricer pricer(TextRow({"Цена иска"}), TDutyParams{});
    pricer.SetQuestionMarkIsRubleSign(true);
    struct Case {
        const char* text;
        std::optional<Money> claim;
    };
    // A "?" directly before or after the amount is read as the sign; one inside the number, one on
    // each side, or a lone "?" leaves the row unpriced.
    const Case cases[] = {
        {"875 791,45 ?", 8757914500},   {"875791,45?", 8757914500},     {"? 875 791,45", 8757914500},
        {"875 ? 791,45", std::nullopt}, {"?875 791,45?", std::nullopt}, {"?", std::nullopt},
    };
    for (const Case& c : cases) {
        const priced::RowResult r = pricer.Price(TextRow({c.text}));
        // Rows with no expected claim need only fail; their error text is not checked.
        if (!c.claim) {
            EXPECT_FALSE(r.duty) << c.text;
            continue;
        }
        TDutyParams p;
        p.Claim = *c.claim;
        ASSERT_TRUE(r.duty) << c.text << ": " << r.error.toStdString();
        EXPECT_EQ(*r.duty, tariff::CalcStateDuty(p)) << c.text;
    }
}

} // namespace
