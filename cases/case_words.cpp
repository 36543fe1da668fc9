/*
 * Reads what header titles, cells and command-line names mean, and words the options for the run's
 * report. Vocabulary words are folded once into function-local static vectors the first time they
 * are needed. A cell is then folded into a FoldedValue buffer and compared with them. Titles use a
 * stricter fold that keeps only letters and digits and drops a trailing parenthesis or unit.
 * Courts are matched in tiers: the whole name first, then an arbitration piece, then the "АС"
 * abbreviation, then a general piece.
 */
#include "cases/case_words.h"

#include <initializer_list>
#include <span>
#include <utility>

#include "cases/case_vocabulary.h"
#include "tariff/regime_dates.h"

namespace cases {

using formats::IsBlank;

namespace {

// A stem paired with the column it suggests.
struct Title {
    const char16_t* text;
    Column column;
};

// Pieces of a title that mean a parameter, folded: a column so titled that no rule recognised is
// named in the column report beside the option that stood in for it.
constexpr Title kStems[] = {
    {u"суд", Column::Court},         {u"инстанц", Column::Instance}, {u"плательщ", Column::Payer},
    {u"истц", Column::Payer},        {u"истец", Column::Payer},      {u"приказ", Column::CourtOrder},
    {u"потребит", Column::Consumer}, {u"зпп", Column::Consumer},     {u"дата", Column::FilingDate},
    {u"подач", Column::FilingDate},
};

// The vocabulary's words folded as cells are, once.
template <typename Word> auto FoldedWords(std::span<const Word> words) {
    std::vector<Spelling<decltype(words.front().value)>> folded;
    for (const Word& w : words) {
        // Words are folded by FoldedValue so that they compare exactly as cells are folded.
        const FoldedValue f(QStringView(w.text.data(), static_cast<qsizetype>(w.text.size())));
        folded.push_back({std::u16string(f.View()), w.value});
    }
    return folded;
}

// A court's words of one way of matching.
std::vector<Spelling<tariff::Court>> CourtWordsMatched(CourtMatch match) {
    // The matching words are copied into a local vector so they can be passed on as one contiguous
    // span.
    std::vector<CourtWord> words;
    for (const CourtWord& w : CourtWords())
        if (w.match == match) words.push_back(w);
    return FoldedWords(std::span<const CourtWord>(words));
}

// Titles folded as a header's are.
std::vector<std::pair<QString, Column>> FoldedTitles(std::span<const TitleWord> words) {
    std::vector<std::pair<QString, Column>> folded;
    for (const TitleWord& t : words)
        folded.emplace_back(Folded(QStringView(t.text.data(), static_cast<qsizetype>(t.text.size()))),
                            t.column);
    return folded;
}

std::vector<Spelling<bool>> FoldedFlags() {
    std::vector<ValueWord<bool>> words;
    for (const FlagWords& f : FlagWordPairs()) {
        // An empty side of a pair is skipped, and both sides carry the pair's `shown` bits.
        if (!f.yes.empty()) words.push_back({f.yes, true, f.shown});
        if (!f.no.empty()) words.push_back({f.no, false, f.shown});
    }
    return FoldedWords(std::span<const ValueWord<bool>>(words));
}

// Whether a court's name holds a piece of the names of that kind of court.
bool HoldsPieceOf(std::u16string_view name, tariff::Court court) {
    // Built on the first call only, as a function-local static.
    static const std::vector<Spelling<tariff::Court>> pieces = CourtWordsMatched(CourtMatch::Piece);
    for (const Spelling<tariff::Court>& piece : pieces)
        if (piece.value == court && name.find(piece.text) != std::u16string_view::npos) return true;
    return false;
}

// A court by its name as a whole, else by a piece of a full name, the arbitration courts' first
// ("Суд по интеллектуальным правам (кассация)").
std::optional<tariff::Court> CourtOf(const FoldedValue& folded, QStringView text) {
    static const std::vector<Spelling<tariff::Court>> wholes = CourtWordsMatched(CourtMatch::Whole);
    if (const std::optional<tariff::Court> court = folded.Lookup(wholes); court) return court;
    // A text that overflowed the buffer holds only its first characters, so it is not searched for
    // pieces.
    if (!folded.Fits()) return std::nullopt;
    const std::u16string_view v = folded.View();
    // Arbitration pieces are tried first, so a name holding pieces of both kinds is taken as
    // arbitration.
    if (HoldsPieceOf(v, tariff::Court::Arbitration)) return tariff::Court::Arbitration;
    // "АС г. Москвы", "АС МО": the abbreviation as a word of its own.
    text = text.trimmed();
    // The raw trimmed text is checked because folding drops the blank or dot after "АС". In "АС г.
    // Москвы", А, С and a blank match. The text needs more than three characters, so a bare "АС "
    // does not match.
    if (text.size() > 3 && (text[0] == u'А' || text[0] == u'а') && (text[1] == u'С' || text[1] == u'с') &&
        (IsBlank(text[2]) || text[2] == u'.'))
        return tariff::Court::Arbitration;
    if (HoldsPieceOf(v, tariff::Court::General)) return tariff::Court::General;
    return std::nullopt;
}

} // namespace

QString Folded(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber()) out += QChar(FoldedChar(c));
    return out;
}

QString FoldedTitle(QStringView title) {
    title = title.trimmed();
    // Only a parenthesis that ends the title is cut, and only if "(" is not its first character.
    // "Сумма долга (руб.)" becomes "Сумма долга".
    if (title.endsWith(u')')) {
        const qsizetype open = title.lastIndexOf(u'(');
        if (open > 0) title = title.left(open);
    }
    QString folded = Folded(title);
    // Longer units are tried before the shorter ones they end with, and only the first match is
    // cut. "Цена иска, руб." folds to "ценаискаруб" and becomes "ценаиска". A title that is
    // nothing but a unit is kept.
    for (const QStringView unit :
         {QStringView(u"врублях"), QStringView(u"рублей"), QStringView(u"вруб"), QStringView(u"руб")}) {
        if (folded.size() > unit.size() && folded.endsWith(unit)) {
            folded.chop(unit.size());
            break;
        }
    }
    return folded;
}

std::vector<Column> ColumnsResembledBy(QStringView title) {
    // This uses the plain fold, so the stems are also found inside a parenthesis or unit. Each
    // stem found adds its column, so the order follows kStems.
    const QString folded = Folded(title);
    std::vector<Column> columns;
    for (const Title& stem : kStems)
        if (folded.contains(QStringView(stem.text))) columns.push_back(stem.column);
    return columns;
}

std::optional<bool> ReadFlag(QStringView text) {
    static const std::vector<Spelling<bool>> flags = FoldedFlags();
    return FoldedValue(text).Lookup(flags);
}

QString CourtText(tariff::Court court) {
    // Every court other than Arbitration is worded as a court of general jurisdiction.
    return court == tariff::Court::Arbitration ? QStringLiteral("арбитражный")
                                               : QStringLiteral("общей юрисдикции");
}

QString InstanceText(tariff::Instance instance) {
    switch (instance) {
    case tariff::Instance::First:
        return QStringLiteral("первая");
    case tariff::Instance::Appeal:
        return QStringLiteral("апелляционная");
    case tariff::Instance::Cassation:
        return QStringLiteral("кассационная");
    case tariff::Instance::SupremeCourt:
        break;
    }
    // SupremeCourt leaves the switch, as does any value not listed in it, and is worded here.
    return QStringLiteral("Верховный Суд");
}

QString PayerText(tariff::Payer payer) {
    return payer == tariff::Payer::Individual ? QStringLiteral("физическое лицо")
                                              : QStringLiteral("юридическое лицо");
}

// The regime in force is named by its first day, an earlier one by the day it ended.
QString RegimeText(tariff::Regime regime) {
    // A regime with an end day is an earlier one. Only the one in force has none, so it is named
    // by its first day.
    const std::optional<tariff::Day> end = tariff::EndOf(regime);
    return end ? QStringLiteral("размеры до ") + QString::fromStdU16String(tariff::DayText(*end))
               : QStringLiteral("размеры с ") +
                     QString::fromStdU16String(tariff::DayText(tariff::FirstDayOf(regime)));
}

// A column is named by its first title.
QString ColumnName(Column column) {
    // The first title in TitleWords order is used, and the result is empty when the column has
    // none.
    for (const TitleWord& t : TitleWords())
        if (t.column == column)
            return QString::fromUtf16(t.text.data(), static_cast<qsizetype>(t.text.size()));
    return {};
}

std::optional<tariff::Court> ReadCourt(QStringView text) {
    return CourtOf(FoldedValue(text), text);
}

std::optional<tariff::Instance> ReadInstance(QStringView text) {
    static const std::vector<Spelling<tariff::Instance>> instances = FoldedWords(InstanceWords());
    return FoldedValue(text).Lookup(instances);
}

std::optional<tariff::Payer> ReadPayer(QStringView text) {
    static const std::vector<Spelling<tariff::Payer>> payers = FoldedWords(PayerWords());
    return FoldedValue(text).Lookup(payers);
}

std::optional<Column> ColumnOfTitle(QStringView title) {
    // The first exact match in table order wins.
    static const std::vector<std::pair<QString, Column>> titles = FoldedTitles(TitleWords());
    const QString folded = FoldedTitle(title);
    for (const auto& [text, column] : titles)
        if (folded == text) return column;
    return std::nullopt;
}

std::optional<Column> ColumnOfName(QStringView name) {
    static const std::vector<std::pair<QString, Column>> names = FoldedTitles(ParameterNames());
    // Titles are checked before short names, so a text that is both resolves as a title.
    if (const std::optional<Column> column = ColumnOfTitle(name); column) return column;
    const QString folded = FoldedTitle(name);
    for (const auto& [text, column] : names)
        if (folded == text) return column;
    return std::nullopt;
}

} // namespace cases
