#include "cases/case_words.h"

#include <initializer_list>

namespace cases {

using formats::IsBlank;

namespace {

struct Title {
    const char16_t* text;
    Column column;
};

// Folded already.
constexpr Title kTitles[] = {
    {u"ценаиска", Column::Claim},
    {u"суммаиска", Column::Claim},
    {u"сумматребований", Column::Claim},
    {u"суммаисковыхтребований", Column::Claim},
    {u"суммадолга", Column::Claim},
    {u"суммазадолженности", Column::Claim},
    {u"суммаквзысканию", Column::Claim},
    {u"суд", Column::Court},
    {u"видсуда", Column::Court},
    {u"типсуда", Column::Court},
    {u"подсудность", Column::Court},
    {u"инстанция", Column::Instance},
    {u"плательщик", Column::Payer},
    {u"типистца", Column::Payer},
    {u"категорияистца", Column::Payer},
    {u"видплательщика", Column::Payer},
    {u"судебныйприказ", Column::CourtOrder},
    {u"приказ", Column::CourtOrder},
    {u"приказноепроизводство", Column::CourtOrder},
    {u"защитаправпотребителей", Column::Consumer},
    {u"зпп", Column::Consumer},
    {u"потребитель", Column::Consumer},
    {u"датаподачи", Column::FilingDate},
    {u"датаподачииска", Column::FilingDate},
    {u"датаподачизаявления", Column::FilingDate},
    {u"датаобращениявсуд", Column::FilingDate},
};

// Short names of the parameters for the command line, folded.
constexpr Title kNames[] = {
    {u"цена", Column::Claim},
    {u"сумма", Column::Claim},
    {u"claim", Column::Claim},
    {u"court", Column::Court},
    {u"instance", Column::Instance},
    {u"payer", Column::Payer},
    {u"courtorder", Column::CourtOrder},
    {u"order", Column::CourtOrder},
    {u"consumer", Column::Consumer},
    {u"дата", Column::FilingDate},
    {u"date", Column::FilingDate},
};

// Pieces of a title that mean a parameter, folded: a column so titled that no rule recognised is
// named in the column report beside the option that stood in for it.
constexpr Title kStems[] = {
    {u"суд", Column::Court},         {u"инстанц", Column::Instance}, {u"плательщ", Column::Payer},
    {u"истц", Column::Payer},        {u"истец", Column::Payer},      {u"приказ", Column::CourtOrder},
    {u"потребит", Column::Consumer}, {u"зпп", Column::Consumer},     {u"дата", Column::FilingDate},
    {u"подач", Column::FilingDate},
};

constexpr Spelling<tariff::Court> kCourts[] = {
    {u"общейюрисдикции", tariff::Court::General},
    {u"судобщейюрисдикции", tariff::Court::General},
    {u"сою", tariff::Court::General},
    {u"мировой", tariff::Court::General},
    {u"мировойсуд", tariff::Court::General},
    {u"мировойсудья", tariff::Court::General},
    {u"районный", tariff::Court::General},
    {u"районныйсуд", tariff::Court::General},
    {u"городской", tariff::Court::General},
    {u"областной", tariff::Court::General},
    {u"краевой", tariff::Court::General},
    {u"general", tariff::Court::General},
    {u"арбитражный", tariff::Court::Arbitration},
    {u"арбитражныйсуд", tariff::Court::Arbitration},
    {u"ас", tariff::Court::Arbitration},
    {u"arbitration", tariff::Court::Arbitration},
    // The Court for Intellectual Property Rights is a specialised arbitration court, though its
    // name lacks the word.
    {u"сип", tariff::Court::Arbitration},
};

// Courts named in full ("Арбитражный суд города Москвы", "Пресненский районный суд г. Москвы",
// "Судебный участок № 5"): a piece of the name tells the kind of court. The arbitration courts go
// first: "Арбитражный суд Московского округа" is no general court for its "округ".
constexpr std::u16string_view kGeneralCourtStems[] = {
    u"общейюрисдикции", u"миров",           u"районн", u"городск",  u"областн",
    u"краев",           u"судебныйучасток", u"военн",  u"гарнизон",
};

constexpr Spelling<tariff::Instance> kInstances[] = {
    {u"первая", tariff::Instance::First},
    {u"перваяинстанция", tariff::Instance::First},
    {u"1", tariff::Instance::First},
    {u"first", tariff::Instance::First},
    {u"апелляционная", tariff::Instance::Appeal},
    {u"апелляционнаяинстанция", tariff::Instance::Appeal},
    {u"апелляция", tariff::Instance::Appeal},
    {u"2", tariff::Instance::Appeal},
    {u"appeal", tariff::Instance::Appeal},
    {u"кассационная", tariff::Instance::Cassation},
    {u"кассационнаяинстанция", tariff::Instance::Cassation},
    {u"кассация", tariff::Instance::Cassation},
    {u"3", tariff::Instance::Cassation},
    {u"cassation", tariff::Instance::Cassation},
    {u"вс", tariff::Instance::SupremeCourt},
    {u"всрф", tariff::Instance::SupremeCourt},
    {u"верховныйсуд", tariff::Instance::SupremeCourt},
    {u"верховныйсудрф", tariff::Instance::SupremeCourt},
    {u"верховныйсудроссийскойфедерации", tariff::Instance::SupremeCourt},
    {u"supreme", tariff::Instance::SupremeCourt},
};

// An individual entrepreneur pays as an individual (НК РФ ст. 11).
constexpr Spelling<tariff::Payer> kPayers[] = {
    {u"физическоелицо", tariff::Payer::Individual},
    {u"физ", tariff::Payer::Individual},
    {u"физлицо", tariff::Payer::Individual},
    {u"фл", tariff::Payer::Individual},
    {u"гражданин", tariff::Payer::Individual},
    {u"гражданка", tariff::Payer::Individual},
    {u"ип", tariff::Payer::Individual},
    {u"индивидуальныйпредприниматель", tariff::Payer::Individual},
    {u"individual", tariff::Payer::Individual},
    {u"юридическоелицо", tariff::Payer::LegalEntity},
    {u"юр", tariff::Payer::LegalEntity},
    {u"юрлицо", tariff::Payer::LegalEntity},
    {u"юл", tariff::Payer::LegalEntity},
    {u"организация", tariff::Payer::LegalEntity},
    {u"legal", tariff::Payer::LegalEntity},
};

// LibreOffice writes a boolean cell into a CSV as ИСТИНА/ЛОЖЬ under a Russian locale, TRUE/FALSE
// under another; a check list marks a yes with a cross or a tick.
constexpr Spelling<bool> kFlags[] = {
    {u"да", true},   {u"1", true},     {u"+", true},      {u"д", true},       {u"истина", true},
    {u"true", true}, {u"x", true},     {u"х", true},      {u"\u2713", true},  {u"\u2714", true},
    {u"нет", false}, {u"0", false},    {u"-", false},     {u"\u2212", false}, {u"\u2013", false},
    {u"н", false},   {u"ложь", false}, {u"false", false},
};

std::optional<tariff::Court> CourtOf(const FoldedValue& folded, QStringView text) {
    if (const std::optional<tariff::Court> court = folded.Lookup(kCourts); court) return court;
    if (!folded.Fits()) return std::nullopt;
    const std::u16string_view v = folded.View();
    // The Court for Intellectual Property Rights, in full ("Суд по интеллектуальным правам (кассация)").
    if (v.find(u"арбитраж") != std::u16string_view::npos ||
        v.find(u"судпоинтеллектуальнымправам") != std::u16string_view::npos)
        return tariff::Court::Arbitration;
    // "АС г. Москвы", "АС МО": the abbreviation as a word of its own.
    text = text.trimmed();
    if (text.size() > 3 && (text[0] == u'А' || text[0] == u'а') && (text[1] == u'С' || text[1] == u'с') &&
        (IsBlank(text[2]) || text[2] == u'.'))
        return tariff::Court::Arbitration;
    for (const std::u16string_view stem : kGeneralCourtStems)
        if (v.find(stem) != std::u16string_view::npos) return tariff::Court::General;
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
    if (title.endsWith(u')')) {
        const qsizetype open = title.lastIndexOf(u'(');
        if (open > 0) title = title.left(open);
    }
    QString folded = Folded(title);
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
    const QString folded = Folded(title);
    std::vector<Column> columns;
    for (const Title& stem : kStems)
        if (folded.contains(QStringView(stem.text))) columns.push_back(stem.column);
    return columns;
}

std::optional<bool> ReadFlag(QStringView text) {
    return FoldedValue(text).Lookup(kFlags);
}

QString CourtText(tariff::Court court) {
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
    return QStringLiteral("Верховный Суд");
}

QString PayerText(tariff::Payer payer) {
    return payer == tariff::Payer::Individual ? QStringLiteral("физическое лицо")
                                              : QStringLiteral("юридическое лицо");
}

QString RegimeText(tariff::Regime regime) {
    return regime == tariff::Regime::Previous ? QStringLiteral("размеры до 09.09.2024")
                                              : QStringLiteral("размеры с 09.09.2024");
}

QString ColumnName(Column column) {
    switch (column) {
    case Column::Claim:
        return QStringLiteral("Цена иска");
    case Column::Court:
        return QStringLiteral("Суд");
    case Column::Instance:
        return QStringLiteral("Инстанция");
    case Column::Payer:
        return QStringLiteral("Плательщик");
    case Column::CourtOrder:
        return QStringLiteral("Судебный приказ");
    case Column::Consumer:
        return QStringLiteral("Защита прав потребителей");
    case Column::FilingDate:
        break;
    }
    return QStringLiteral("Дата подачи");
}

std::optional<tariff::Court> ReadCourt(QStringView text) {
    return CourtOf(FoldedValue(text), text);
}

std::optional<tariff::Instance> ReadInstance(QStringView text) {
    return FoldedValue(text).Lookup(kInstances);
}

std::optional<tariff::Payer> ReadPayer(QStringView text) {
    return FoldedValue(text).Lookup(kPayers);
}

std::optional<Column> ColumnOfTitle(QStringView title) {
    const QString folded = FoldedTitle(title);
    for (const Title& t : kTitles)
        if (folded == QStringView(t.text)) return t.column;
    return std::nullopt;
}

std::optional<Column> ColumnOfName(QStringView name) {
    if (const std::optional<Column> column = ColumnOfTitle(name); column) return column;
    const QString folded = FoldedTitle(name);
    for (const Title& t : kNames)
        if (folded == QStringView(t.text)) return t.column;
    return std::nullopt;
}

} // namespace cases
