/*
 * Holds the fixed word lists the pricing reads cells by, each as a constexpr array of entries in
 * its own anonymous namespace, and hands them out as read-only spans. Each entry pairs a text with
 * what it stands for (a column, a court, an instance, a payer, or yes and no) and a bitmask of the
 * places it is shown. The spans keep the arrays' order, so the order written here is the order
 * callers see. The same table serves both reading and showing: an entry marked kShownNowhere still
 * counts when a cell or title is read.
 */
#include "cases/case_vocabulary.h"

#include <iterator>

namespace cases {

namespace {

using tariff::Court;
using tariff::Instance;
using tariff::Payer;

// 1 | 2 | 4 gives 7: a word with this mask appears in the help, in a row error's hint and in the
// README alike.
constexpr unsigned kEverywhere = kInHelp | kInHint | kInReadme;
// 1 | 4 gives 5: the hint bit is left out, so a word with this mask is listed in the help and
// README but not in what a row error says it expects.
constexpr unsigned kHelpAndReadme = kInHelp | kInReadme;

// Titles are grouped by column, the first of each group being that column's name ("Цена иска" for
// Claim, "Суд" for Court). The claim titles are the only ones with kEverywhere, so a row error's
// hint names claim titles but no other column's. "Сумма исковых требований" is still read, though
// shown nowhere.
constexpr TitleWord kTitles[] = {
    {u"Цена иска", Column::Claim, kEverywhere},
    {u"Сумма иска", Column::Claim, kEverywhere},
    {u"Сумма требований", Column::Claim, kEverywhere},
    {u"Сумма исковых требований", Column::Claim, kShownNowhere},
    {u"Сумма долга", Column::Claim, kEverywhere},
    {u"Сумма задолженности", Column::Claim, kHelpAndReadme},
    {u"Сумма к взысканию", Column::Claim, kHelpAndReadme},
    {u"Суд", Column::Court, kHelpAndReadme},
    {u"Вид суда", Column::Court, kHelpAndReadme},
    {u"Тип суда", Column::Court, kHelpAndReadme},
    {u"Подсудность", Column::Court, kHelpAndReadme},
    {u"Инстанция", Column::Instance, kHelpAndReadme},
    {u"Плательщик", Column::Payer, kHelpAndReadme},
    {u"Тип истца", Column::Payer, kHelpAndReadme},
    {u"Категория истца", Column::Payer, kHelpAndReadme},
    {u"Вид плательщика", Column::Payer, kHelpAndReadme},
    {u"Судебный приказ", Column::CourtOrder, kHelpAndReadme},
    {u"Приказ", Column::CourtOrder, kHelpAndReadme},
    {u"Приказное производство", Column::CourtOrder, kHelpAndReadme},
    {u"Защита прав потребителей", Column::Consumer, kHelpAndReadme},
    {u"ЗПП", Column::Consumer, kHelpAndReadme},
    {u"Потребитель", Column::Consumer, kHelpAndReadme},
    {u"Дата подачи", Column::FilingDate, kHelpAndReadme},
    {u"Дата подачи иска", Column::FilingDate, kHelpAndReadme},
    {u"Дата подачи заявления", Column::FilingDate, kHelpAndReadme},
    {u"Дата обращения в суд", Column::FilingDate, kHelpAndReadme},
};

// The help lists the Russian short names and the English ones apart.
constexpr TitleWord kNames[] = {
    {u"цена", Column::Claim, kShownNowhere},
    {u"сумма", Column::Claim, kShownNowhere},
    {u"claim", Column::Claim, kShownNowhere},
    {u"court", Column::Court, kShownNowhere},
    {u"instance", Column::Instance, kShownNowhere},
    {u"payer", Column::Payer, kShownNowhere},
    {u"courtorder", Column::CourtOrder, kShownNowhere},
    {u"order", Column::CourtOrder, kShownNowhere},
    {u"consumer", Column::Consumer, kShownNowhere},
    {u"дата", Column::FilingDate, kShownNowhere},
    {u"date", Column::FilingDate, kShownNowhere},
};

// Courts named in full ("Арбитражный суд города Москвы", "Пресненский районный суд г. Москвы",
// "Судебный участок № 5") are told by a piece of the name; the arbitration courts' pieces are
// tried first, "Арбитражный суд Московского округа" being no general court for its "округ". The
// Court for Intellectual Property Rights is a specialised arbitration court, though its name lacks
// the word.
constexpr CourtWord kCourts[] = {
    {u"общей юрисдикции", Court::General, kEverywhere, CourtMatch::Whole},
    {u"суд общей юрисдикции", Court::General, kShownNowhere, CourtMatch::Whole},
    {u"general", Court::General, kInHelp, CourtMatch::Whole},
    {u"СОЮ", Court::General, kEverywhere, CourtMatch::Whole},
    {u"мировой", Court::General, kEverywhere, CourtMatch::Whole},
    {u"мировой суд", Court::General, kShownNowhere, CourtMatch::Whole},
    {u"мировой судья", Court::General, kInReadme, CourtMatch::Whole},
    {u"районный", Court::General, kEverywhere, CourtMatch::Whole},
    {u"районный суд", Court::General, kShownNowhere, CourtMatch::Whole},
    {u"городской", Court::General, kInReadme, CourtMatch::Whole},
    {u"областной", Court::General, kInReadme, CourtMatch::Whole},
    {u"краевой", Court::General, kInReadme, CourtMatch::Whole},
    {u"общей юрисдикции", Court::General, kShownNowhere, CourtMatch::Piece},
    {u"миров", Court::General, kShownNowhere, CourtMatch::Piece},
    {u"районн", Court::General, kShownNowhere, CourtMatch::Piece},
    {u"городск", Court::General, kShownNowhere, CourtMatch::Piece},
    {u"областн", Court::General, kShownNowhere, CourtMatch::Piece},
    {u"краев", Court::General, kShownNowhere, CourtMatch::Piece},
    {u"судебный участок", Court::General, kInReadme, CourtMatch::Piece},
    {u"военн", Court::General, kShownNowhere, CourtMatch::Piece},
    {u"гарнизон", Court::General, kShownNowhere, CourtMatch::Piece},
    {u"арбитражный", Court::Arbitration, kInHelp | kInHint, CourtMatch::Whole},
    {u"арбитражный суд", Court::Arbitration, kShownNowhere, CourtMatch::Whole},
    {u"arbitration", Court::Arbitration, kInHelp, CourtMatch::Whole},
    {u"арбитраж", Court::Arbitration, kInReadme, CourtMatch::Piece},
    {u"Арбитражный суд города Москвы", Court::Arbitration, kInReadme, CourtMatch::Example},
    {u"АС", Court::Arbitration, kEverywhere, CourtMatch::Whole},
    // "АС г. Москвы", "АС МО": the abbreviation as a word of its own begins the name.
    {u"АС г. Москвы", Court::Arbitration, kInReadme, CourtMatch::Example},
    {u"Суд по интеллектуальным правам", Court::Arbitration, kHelpAndReadme, CourtMatch::Piece},
    {u"СИП", Court::Arbitration, kHelpAndReadme, CourtMatch::Whole},
};

// The digits 1, 2 and 3 stand for first, appeal and cassation instances in turn; the Supreme Court
// has no digit of its own. Each spelled-out long form such as "первая инстанция" is shown nowhere
// and serves only for reading.
constexpr ValueWord<Instance> kInstances[] = {
    {u"первая", Instance::First, kEverywhere},
    {u"первая инстанция", Instance::First, kShownNowhere},
    {u"first", Instance::First, kInHelp},
    {u"1", Instance::First, kEverywhere},
    {u"апелляционная", Instance::Appeal, kEverywhere},
    {u"апелляционная инстанция", Instance::Appeal, kShownNowhere},
    {u"апелляция", Instance::Appeal, kInReadme},
    {u"appeal", Instance::Appeal, kInHelp},
    {u"2", Instance::Appeal, kEverywhere},
    {u"кассационная", Instance::Cassation, kEverywhere},
    {u"кассационная инстанция", Instance::Cassation, kShownNowhere},
    {u"кассация", Instance::Cassation, kInReadme},
    {u"cassation", Instance::Cassation, kInHelp},
    {u"3", Instance::Cassation, kEverywhere},
    {u"ВС", Instance::SupremeCourt, kEverywhere},
    {u"ВС РФ", Instance::SupremeCourt, kInReadme},
    {u"Верховный Суд", Instance::SupremeCourt, kInReadme},
    {u"Верховный Суд РФ", Instance::SupremeCourt, kShownNowhere},
    {u"Верховный Суд Российской Федерации", Instance::SupremeCourt, kShownNowhere},
    {u"supreme", Instance::SupremeCourt, kInHelp},
};

// An individual entrepreneur pays as an individual (НК РФ ст. 11).
constexpr ValueWord<Payer> kPayers[] = {
    {u"физическое лицо", Payer::Individual, kEverywhere},
    {u"individual", Payer::Individual, kInHelp},
    {u"физ", Payer::Individual, kInReadme},
    {u"физ. лицо", Payer::Individual, kInReadme},
    {u"ФЛ", Payer::Individual, kHelpAndReadme},
    {u"гражданин", Payer::Individual, kInReadme},
    {u"гражданка", Payer::Individual, kShownNowhere},
    {u"ИП", Payer::Individual, kEverywhere},
    {u"индивидуальный предприниматель", Payer::Individual, kShownNowhere},
    {u"юридическое лицо", Payer::LegalEntity, kEverywhere},
    {u"legal", Payer::LegalEntity, kInHelp},
    {u"юр", Payer::LegalEntity, kInReadme},
    {u"юр. лицо", Payer::LegalEntity, kInReadme},
    {u"ЮЛ", Payer::LegalEntity, kHelpAndReadme},
    {u"организация", Payer::LegalEntity, kInReadme},
};

// LibreOffice writes a boolean cell into a CSV as ИСТИНА/ЛОЖЬ under a Russian locale, TRUE/FALSE
// under another; a check list marks a yes with a cross (Latin or Cyrillic) or a tick, a no with a
// hyphen, a minus or a dash.
constexpr FlagWords kFlags[] = {
    {u"да", u"нет", kInHint | kInReadme},
    {u"д", u"н", kInReadme},
    {u"1", u"0", kInHint | kInReadme},
    {u"+", u"\u2212", kInHint | kInReadme},
    {u"", u"-", kShownNowhere},
    {u"", u"\u2013", kShownNowhere},
    {u"ИСТИНА", u"ЛОЖЬ", kInHint | kInReadme},
    {u"TRUE", u"FALSE", kInReadme},
    {u"x", u"", kInReadme},
    {u"х", u"", kShownNowhere},
    {u"\u2713", u"", kInReadme},
    {u"\u2714", u"", kShownNowhere},
};

} // namespace

// The span views an array of static storage duration, so it stays valid for the whole program and
// may be kept without copying the entries.
std::span<const TitleWord> TitleWords() {
    return kTitles;
}

// Every entry here is kShownNowhere, so filtering this table by the shown bits yields nothing; the
// names are only matched.
std::span<const TitleWord> ParameterNames() {
    return kNames;
}

// Within the general courts the whole-cell words come before the pieces, and all general entries
// come before the arbitration ones. The two CourtMatch::Example entries name full courts by way of
// illustration rather than as short words.
std::span<const CourtWord> CourtWords() {
    return kCourts;
}

// Several spellings map to one Instance value; a caller that wants each value once takes the first
// word of each run, as the header's rule on names has it.
std::span<const ValueWord<tariff::Instance>> InstanceWords() {
    return kInstances;
}

// Both "ИП" and "индивидуальный предприниматель" map to Individual, per the note on the array, so
// an entrepreneur's row is priced as an individual's.
std::span<const ValueWord<tariff::Payer>> PayerWords() {
    return kPayers;
}

// A pair whose yes or no is empty describes a habit with one side only: {"", "-"} reads a hyphen
// as no and adds no yes. The plus sign is paired with the minus sign escape rather than the
// hyphen, which has its own one-sided entry.
std::span<const FlagWords> FlagWordPairs() {
    return kFlags;
}

} // namespace cases
