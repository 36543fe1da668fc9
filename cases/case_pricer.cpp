#include "cases/case_pricer.h"

#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "tariff/arith_error.h"
#include "tariff/duty_explanation.h"
#include "tariff/money.h"
#include "tariff/option_names.h"
#include "tariff/written_amount.h"

namespace cases {

namespace {

using tariff::Money;

// ASCII and the Russian alphabet, of which nearly every cell is made, are told at once; any other
// character as Qt knows it.
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u == u' ' || (u >= u'\t' && u <= u'\r');
    if (u >= u'А' && u <= u'я') return false;
    return c.isSpace();
}

// Lower case, ё as е.
char16_t FoldedChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') return static_cast<char16_t>(u - u'A' + u'a');
    if (u < 0x80) return u;
    if (u >= u'А' && u <= u'Я') return static_cast<char16_t>(u - u'А' + u'а');
    if (u >= u'а' && u <= u'я') return u;
    const char16_t lower = c.toLower().unicode();
    return lower == u'ё' ? u'е' : lower;
}

// Lower case, ё as е, letters and digits only: "Цена  иска", "ЦЕНА ИСКА" and "Цена-иска" are one
// title.
QString Folded(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber()) out += QChar(FoldedChar(c));
    return out;
}

// A title as its column is recognised: folded, without a trailing parenthesis ("Судебный приказ
// (да/нет)", "Сумма долга (руб.)") and without a trailing unit ("Цена иска, руб.").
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

// A cell as the user would recognise it in a message: its text, shortened where it is long.
QString Quoted(const Cell& cell) {
    QString text =
        cell.type == Cell::Type::Date ? cell.date.toString(QStringLiteral("dd.MM.yyyy")) : cell.text;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    constexpr qsizetype kShown = 60;
    if (text.size() > kShown) text = text.left(kShown) + QStringLiteral("…");
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// Whether a cell holds nothing but blanks.
inline bool IsBlankCell(const Cell& cell) {
    if (cell.type == Cell::Type::Empty) return true;
    if (cell.type != Cell::Type::Text) return false;
    for (const QChar c : cell.text)
        if (!IsBlank(c)) return false;
    return true;
}

template <typename T> struct Spelling {
    std::u16string_view text;
    T value;
};

// A value as written, folded as titles are but keeping signs ("+", "−", "✓"), and without its
// full stops ("физ.", "юр. лицо", "ВС РФ."). Folded into a buffer of its own rather than a new
// string: five cells of every row are looked up so. No spelling we know is half as long as the
// buffer, so a text that does not fit is simply one we do not know.
class FoldedValue {
public:
    explicit FoldedValue(QStringView text) {
        for (const QChar c : text) {
            if (IsBlank(c) || c == u'.') continue;
            if (size_ == kCapacity) {
                fits_ = false;
                return;
            }
            chars_[size_++] = FoldedChar(c);
        }
    }

    template <typename T, std::size_t N> std::optional<T> Lookup(const Spelling<T> (&spellings)[N]) const {
        if (!fits_) return std::nullopt;
        const std::u16string_view folded = View();
        for (const auto& s : spellings)
            if (folded == s.text) return s.value;
        return std::nullopt;
    }

    bool Fits() const { return fits_; }
    std::u16string_view View() const { return {chars_.data(), size_}; }

private:
    static constexpr std::size_t kCapacity = 64;
    std::array<char16_t, kCapacity> chars_;
    std::size_t size_ = 0;
    bool fits_ = true;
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
    if (v.find(u"арбитраж") != std::u16string_view::npos) return tariff::Court::Arbitration;
    // "АС г. Москвы", "АС МО": the abbreviation as a word of its own.
    text = text.trimmed();
    if (text.size() > 3 && (text[0] == u'А' || text[0] == u'а') && (text[1] == u'С' || text[1] == u'с') &&
        (IsBlank(text[2]) || text[2] == u'.'))
        return tariff::Court::Arbitration;
    for (const std::u16string_view stem : kGeneralCourtStems)
        if (v.find(stem) != std::u16string_view::npos) return tariff::Court::General;
    return std::nullopt;
}

// The date a text gives: ДД.ММ.ГГГГ, ДД.ММ.ГГ (of this century), Д.М.ГГГГ, ГГГГ-ММ-ДД, perhaps
// followed by "г." or "года" and by a time ("15.03.2025 10:30", "2025-03-15T10:30:00"); an
// invalid date where the text is no such date.
QDate ReadDate(QStringView text) {
    text = text.trimmed();
    // The fast way: the form nearly every cell has.
    if (text.size() == 10 && text[2] == u'.' && text[5] == u'.') {
        int d[8];
        int k = 0;
        for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') {
                k = -1;
                break;
            }
            d[k++] = c - u'0';
        }
        if (k == 8)
            return QDate(d[4] * 1000 + d[5] * 100 + d[6] * 10 + d[7], d[2] * 10 + d[3], d[0] * 10 + d[1]);
    }
    // A time after the date goes: it does not change the day.
    qsizetype cut = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsBlank(text[i]) || text[i] == u'T') {
            cut = i;
            break;
        }
    }
    QStringView rest = text.mid(cut < text.size() && text[cut] == u'T' ? cut + 1 : cut).trimmed();
    text = text.left(cut);
    // "г.", "г" or "года" after the date, with or without a blank before it.
    for (const QStringView year : {QStringView(u"года"), QStringView(u"г."), QStringView(u"г")}) {
        if (text.endsWith(year, Qt::CaseInsensitive)) {
            text.chop(year.size());
            break;
        }
        if (rest.startsWith(year, Qt::CaseInsensitive)) {
            rest = rest.mid(year.size()).trimmed();
            break;
        }
    }
    if (!rest.isEmpty()) {
        // hh:mm or hh:mm:ss, perhaps with a fraction of a second.
        for (const QChar c : rest)
            if (!(c.isDigit() || c == u':' || c == u'.' || c == u',')) return {};
        if (!rest.contains(u':')) return {};
    }
    const QChar mark = text.contains(u'-') ? u'-' : u'.';
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const QChar c : text) {
        if (c == mark && part < 2) {
            ++part;
        } else if (c >= u'0' && c <= u'9' && digits[part] < 4) {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
            ++digits[part];
        } else {
            return {};
        }
    }
    if (part != 2) return {};
    if (mark == u'-') {
        if (digits[0] != 4 || digits[1] < 1 || digits[1] > 2 || digits[2] < 1 || digits[2] > 2) return {};
        return QDate(parts[0], parts[1], parts[2]);
    }
    if (digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2) return {};
    if (digits[2] == 2) return QDate(2000 + parts[2], parts[1], parts[0]);
    if (digits[2] != 4) return {};
    return QDate(parts[2], parts[1], parts[0]);
}

// The day the current tariffs came in, and the first day of the previous ones.
const QDate kCurrentFrom(2024, 9, 9);
const QDate kPreviousFrom(2010, 1, 29);

// Above it no court takes a court order: the engine's limit, which the filing text cites too.
constexpr Money kCourtOrderLimit = tariff::kCourtOrderClaimLimit;

std::u16string_view View(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

// A character that is neither blank nor beyond ASCII.
bool IsAsciiGraphic(QChar c) {
    return c.unicode() > u' ' && c.unicode() < 0x7F;
}

// An amount as a person writes it ("1 500 000,00 ₽"). Most cells hold a number the engine reads
// as it stands ("1500000,00"); PlainAmount gives such a text back unchanged when nothing blank
// stands around it, so it is read at once, without the copy.
std::optional<Money> ReadWrittenAmount(QStringView text) {
    if (!text.isEmpty() && IsAsciiGraphic(text.front()) && IsAsciiGraphic(text.back()))
        if (const std::optional<Money> value = tariff::ReadMoney(View(text), u','); value) return value;
    const std::optional<std::u16string> plain = tariff::PlainAmount(View(text), u',');
    return plain ? tariff::ReadMoney(*plain, u',') : std::nullopt;
}

// An amount whose ruble sign a Windows-1251 file holds as "?": the one "?" first or last.
std::optional<Money> ReadAmountWithLostSign(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.count(u'?') != 1 || !(trimmed.startsWith(u'?') || trimmed.endsWith(u'?')))
        return std::nullopt;
    QString restored = trimmed.toString();
    restored.replace(u'?', QChar(0x20BD));
    return ReadWrittenAmount(restored);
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

class RowReader {
public:
    RowReader(const Row& row, const std::array<int, kColumnCount>& index,
              std::array<qint64, kColumnCount>& empty, ValueMemos& memos)
        : row_(row), index_(index), empty_(empty), memos_(memos) {}

    // The cell of the column; nothing where the table lacks the column.
    const Cell* Find(Column column) const {
        const int i = index_[static_cast<std::size_t>(column)];
        if (i < 0) return nullptr;
        static const Cell kEmpty;
        const auto at = static_cast<std::size_t>(i);
        return at < row_.size() ? &row_[at] : &kEmpty; // a short row lacks its last cells
    }

    void Error(const QString& text) { errors_ << text; }
    QString Errors() const {
        QString text = errors_.join(QStringLiteral("; "));
        if (!text.isEmpty()) text[0] = text[0].toUpper();
        return text;
    }
    bool Failed() const { return !errors_.isEmpty(); }

    void Claim(Money& claim, bool rubleQuestion) {
        const Cell* cell = Find(Column::Claim);
        std::optional<Money> value;
        switch (cell->type) {
        case Cell::Type::Empty:
            Error(QStringLiteral("Цена иска не указана"));
            return;
        case Cell::Type::Number:
            // A spreadsheet's number, its point as stored: the engine's own reading brings digits
            // past its fourth decimal into Money.
            value = tariff::ReadMoney(View(cell->text), u'.');
            break;
        case Cell::Type::Text:
            value = ReadWrittenAmount(cell->text);
            if (!value && rubleQuestion) value = ReadAmountWithLostSign(cell->text);
            if (!value && IsBlankCell(*cell)) {
                Error(QStringLiteral("Цена иска не указана"));
                return;
            }
            break;
        case Cell::Type::Date:
        case Cell::Type::Boolean:
            break;
        }
        if (!value) {
            Error(QStringLiteral("Цена иска не прочитана: %1").arg(Quoted(*cell)));
        } else if (*value < 0) {
            Error(QStringLiteral("Цена иска отрицательна: %1").arg(Quoted(*cell)));
        } else if (*value == 0) {
            // A claim of nothing is a cell left at zero (or a formula over empty cells), never a
            // case: priced, it would add a minimum duty to the totals.
            Error(QStringLiteral("Цена иска равна нулю: %1").arg(Quoted(*cell)));
        } else {
            claim = *value;
        }
    }

    // A court, an instance or a payer; an empty cell takes the run's option, as a missing column
    // does, and is counted for the column report.
    template <typename T, typename Read>
    void Choice(Column column, T& target, ValueMemo<T>& memo, Read read, const char* expected) {
        const Cell* cell = Find(column);
        if (cell == nullptr) return;
        std::optional<T> value;
        if (cell->type == Cell::Type::Text || cell->type == Cell::Type::Number)
            value = memo.Get(cell->text, read);
        if (value) {
            target = *value;
        } else if (IsBlankCell(*cell)) {
            ++empty_[static_cast<std::size_t>(column)];
        } else {
            Error(QStringLiteral("«%1» не распознано: %2 (ожидается %3)")
                      .arg(ColumnName(column), Quoted(*cell), QString::fromUtf8(expected)));
        }
    }

    // A yes/no column; an empty cell is no. Returns whether the cell said yes.
    bool Flag(Column column, std::uint8_t& target) {
        const Cell* cell = Find(column);
        if (cell == nullptr) return false;
        std::optional<bool> value;
        if (cell->type != Cell::Type::Date && cell->type != Cell::Type::Empty)
            value = memos_.flags.Get(cell->text,
                                     [](QStringView text) { return FoldedValue(text).Lookup(kFlags); });
        if (!value && IsBlankCell(*cell)) {
            target = 0;
            return false;
        }
        if (!value) {
            Error(QStringLiteral("«%1» не распознано: %2 (ожидается да/нет, 1/0, +/−, ИСТИНА/ЛОЖЬ)")
                      .arg(ColumnName(column), Quoted(*cell)));
            return false;
        }
        target = *value ? 1 : 0;
        return *value;
    }

    void FilingDate(tariff::Regime& regime) {
        const Cell* cell = Find(Column::FilingDate);
        if (cell == nullptr) return;
        if (IsBlankCell(*cell)) {
            ++empty_[static_cast<std::size_t>(Column::FilingDate)];
            return;
        }
        QDate date;
        if (cell->type == Cell::Type::Date) {
            date = cell->date;
        } else if (cell->type == Cell::Type::Text) {
            date = ReadDate(cell->text);
        }
        if (!date.isValid()) {
            Error(
                QStringLiteral("«Дата подачи» не распознана: %1 (ожидается ДД.ММ.ГГГГ)").arg(Quoted(*cell)));
        } else if (date < kPreviousFrom) {
            Error(QStringLiteral("Дата подачи %1 раньше 29.01.2010: госпошлина по размерам тех лет не "
                                 "рассчитывается")
                      .arg(date.toString(QStringLiteral("dd.MM.yyyy"))));
        } else {
            regime = date >= kCurrentFrom ? tariff::Regime::Current : tariff::Regime::Previous;
        }
    }

private:
    const Row& row_;
    const std::array<int, kColumnCount>& index_;
    std::array<qint64, kColumnCount>& empty_;
    ValueMemos& memos_;
    QStringList errors_;
};

// The bases of the steps that made the figure, each once, in the order the calculation cites them.
QString Basis(const tariff::DutyExplanation& e) {
    QStringList bases;
    const auto add = [&bases](const std::u16string& basis) {
        const QString b = QString::fromStdU16String(basis);
        if (!b.isEmpty() && !bases.contains(b)) bases << b;
    };
    if (e.bracket) add(e.bracket->basis);
    if (e.minimum) add(e.minimum->basis);
    if (e.cap) add(e.cap->basis);
    if (e.consumer) add(e.consumer->basis);
    if (e.courtOrder) add(e.courtOrder->basis);
    if (e.courtOrderFloor) add(e.courtOrderFloor->basis);
    if (e.fixedFee && e.fixedFee->charged) add(e.fixedFee->basis);
    if (e.fixedFee && !e.fixedFee->charged) bases << QStringLiteral("по прежним размерам не начисляется");
    return bases.join(QStringLiteral("; "));
}

// The place of a combination of options among the bases worked out; nothing for a value outside
// its set, which is worked out every time.
std::optional<std::size_t> BasisSlot(const tariff::TDutyParams& p) {
    const auto regime = static_cast<std::uint32_t>(p.CalcType);
    const auto court = static_cast<std::uint32_t>(p.Court);
    const auto instance = static_cast<std::uint32_t>(p.Instance);
    const auto payer = static_cast<std::uint32_t>(p.Payer);
    if (regime > 1 || court > 1 || instance > 3 || payer > 1) return std::nullopt;
    const std::uint32_t flags = (p.CourtOrder != 0 ? 2U : 0U) + (p.ConsumerProtection != 0 ? 1U : 0U);
    return (((regime * 2 + court) * 4 + instance) * 2 + payer) * 4 + flags;
}

// Why a row marked as a court order is priced as a claim, before the basis of that claim.
QString OverLimitBasis(tariff::Court court) {
    return QStringLiteral(
               "судебный приказ невозможен: сумма свыше 500 000 руб., %1 — госпошлина как за исковое "
               "заявление; ")
        .arg(QString::fromStdU16String(std::u16string(tariff::NamesOf(court).courtOrderLimitBasis)));
}

// The columns of the header that a title names, without those of our own results.
std::array<int, kColumnCount> FindColumns(const Row& header, const NamedColumns& named,
                                          std::array<bool, kColumnCount>& isNamed) {
    std::array<int, kColumnCount> index;
    index.fill(-1);
    isNamed.fill(false);
    const std::optional<std::size_t> results = ResultColumnsAt(header);
    const auto ours = [&results](std::size_t i) {
        return results && i >= *results && i < *results + static_cast<std::size_t>(ResultTitles().size());
    };
    std::vector<bool> taken(header.size(), false);
    for (const auto& [column, title] : named) {
        const QString wanted = FoldedTitle(title);
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (ours(i) || header[i].type != Cell::Type::Text || FoldedTitle(header[i].text) != wanted)
                continue;
            index[static_cast<std::size_t>(column)] = static_cast<int>(i);
            isNamed[static_cast<std::size_t>(column)] = true;
            taken[i] = true;
            break;
        }
    }
    for (std::size_t i = 0; i < header.size(); ++i) {
        const Cell& cell = header[i];
        if (taken[i] || ours(i) || cell.type != Cell::Type::Text) continue;
        const std::optional<Column> column = ColumnOfTitle(cell.text);
        if (!column || isNamed[static_cast<std::size_t>(*column)]) continue;
        int& at = index[static_cast<std::size_t>(*column)];
        if (at >= 0)
            throw CaseFileError(QStringLiteral("Столбцы «%1» и «%2» оба означают «%3»: оставьте один.")
                                    .arg(header[static_cast<std::size_t>(at)].text.trimmed(),
                                         cell.text.trimmed(), ColumnName(*column)));
        at = static_cast<int>(i);
    }
    return index;
}

} // namespace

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

QString CasePricer::BasisOf(const tariff::TDutyParams& p, bool overLimit) const {
    std::optional<std::size_t> slot = BasisSlot(p);
    if (slot) *slot = *slot * 2 + (overLimit ? 1 : 0);
    if (slot && bases_[*slot]) return *bases_[*slot];
    QString basis = Basis(tariff::ExplainDuty(p));
    if (overLimit) basis.prepend(OverLimitBasis(p.Court));
    if (slot) bases_[*slot] = basis;
    return basis;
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

bool HoldsAnything(const Row& row) {
    for (const Cell& cell : row)
        if (!IsBlankCell(cell)) return true;
    return false;
}

bool IsTotalsRow(const Row& row) {
    for (const Cell& cell : row) {
        if (IsBlankCell(cell)) continue;
        if (cell.type != Cell::Type::Text) return false;
        const QStringView text = QStringView(cell.text).trimmed();
        for (const QStringView word : {QStringView(u"итого"), QStringView(u"итог"), QStringView(u"всего")}) {
            if (!text.startsWith(word, Qt::CaseInsensitive)) continue;
            // The word itself, not a name that begins so ("Всеволод" does not; "Итогов" is a name).
            if (text.size() == word.size() || !text[word.size()].isLetter()) return true;
        }
        return false;
    }
    return false;
}

bool IsHeader(const Row& row, const NamedColumns& named) {
    for (const auto& [column, title] : named) {
        if (column != Column::Claim) continue;
        const QString wanted = FoldedTitle(title);
        for (const Cell& cell : row)
            if (cell.type == Cell::Type::Text && FoldedTitle(cell.text) == wanted) return true;
        return false;
    }
    for (const Cell& cell : row)
        if (cell.type == Cell::Type::Text && ColumnOfTitle(cell.text) == Column::Claim) return true;
    return false;
}

CasePricer::CasePricer(const Row& header, const tariff::TDutyParams& options, const NamedColumns& named)
    : options_(options) {
    for (const auto& [column, title] : named) {
        bool found = false;
        const QString wanted = FoldedTitle(title);
        for (const Cell& cell : header)
            if (cell.type == Cell::Type::Text && FoldedTitle(cell.text) == wanted) found = true;
        if (!found)
            throw CaseFileError(
                QStringLiteral("Столбец «%1», указанный для «%2», не найден в строке заголовка.")
                    .arg(title, ColumnName(column)));
    }
    index_ = FindColumns(header, named, named_);
    for (std::size_t c = 0; c < kColumnCount; ++c)
        if (index_[c] >= 0) titles_[c] = header[static_cast<std::size_t>(index_[c])].text.trimmed();
    if (index_[static_cast<std::size_t>(Column::Claim)] < 0) {
        QStringList titles;
        for (const Cell& cell : header) titles << Quoted(cell);
        throw CaseFileError(
            QStringLiteral("Не найден столбец «Цена иска» (или «Сумма иска», «Сумма требований», «Сумма "
                           "долга») в строке заголовка: %1.")
                .arg(titles.join(QStringLiteral(", "))));
    }
    // Titles that seem to mean a parameter the table otherwise lacks: the report names them, so
    // that a column of ours in other words is never passed over without a word.
    for (std::size_t i = 0; i < header.size(); ++i) {
        const Cell& cell = header[i];
        if (cell.type != Cell::Type::Text || IsBlankCell(cell)) continue;
        bool used = false;
        for (const int at : index_) used = used || at == static_cast<int>(i);
        if (used) continue;
        const QString folded = Folded(cell.text);
        for (const Title& stem : kStems) {
            const auto c = static_cast<std::size_t>(stem.column);
            if (index_[c] >= 0 || !folded.contains(QStringView(stem.text))) continue;
            if (!lookalikes_[c].contains(cell.text.trimmed())) lookalikes_[c] << cell.text.trimmed();
        }
    }
}

std::vector<ColumnSource> CasePricer::Sources() const {
    std::vector<ColumnSource> sources;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        const auto column = static_cast<Column>(c);
        ColumnSource s;
        s.parameter = ColumnName(column);
        s.title = titles_[c];
        s.named = named_[c];
        s.emptyTaken = emptyTaken_[c];
        s.lookalikes = lookalikes_[c];
        const bool missing = index_[c] < 0;
        switch (column) {
        case Column::Claim:
            break;
        case Column::Court:
            s.option = CourtText(options_.Court);
            break;
        case Column::Instance:
            s.option = InstanceText(options_.Instance);
            break;
        case Column::Payer:
            s.option = PayerText(options_.Payer);
            break;
        case Column::CourtOrder:
            if (missing) s.option = options_.CourtOrder != 0 ? QStringLiteral("да") : QStringLiteral("нет");
            break;
        case Column::Consumer:
            if (missing)
                s.option = options_.ConsumerProtection != 0 ? QStringLiteral("да") : QStringLiteral("нет");
            break;
        case Column::FilingDate:
            s.option = RegimeText(options_.CalcType);
            break;
        }
        sources.push_back(std::move(s));
    }
    return sources;
}

RowResult CasePricer::Price(const Row& row) const {
    RowResult result;
    if (!HoldsAnything(row)) return result;
    RowReader reader(row, index_, emptyTaken_, memos_);
    tariff::TDutyParams p = options_;
    reader.Claim(p.Claim, rubleQuestion_);
    reader.Choice(Column::Court, p.Court, memos_.courts, ReadCourt,
                  "«общей юрисдикции», «СОЮ», «мировой», «районный», «арбитражный» или «АС»");
    reader.Choice(Column::Instance, p.Instance, memos_.instances, ReadInstance,
                  "«первая», «апелляционная», «кассационная», «ВС» или 1, 2, 3");
    reader.Choice(Column::Payer, p.Payer, memos_.payers, ReadPayer,
                  "«физическое лицо», «ИП», «юридическое лицо»");
    reader.Flag(Column::CourtOrder, p.CourtOrder);
    const bool consumerSaid = reader.Flag(Column::Consumer, p.ConsumerProtection);
    reader.FilingDate(p.CalcType);
    if (p.Court == tariff::Court::Arbitration) {
        // The rule belongs to the general courts; a row that asks for it in an arbitration court
        // contradicts itself, while the run's own option simply does not apply there.
        if (consumerSaid)
            reader.Error(QStringLiteral("защита прав потребителей не применяется в арбитражном суде"));
        p.ConsumerProtection = 0;
    }
    if (reader.Failed()) {
        result.error = reader.Errors();
        return result;
    }
    // No court issues an order for more than the limit: the claim goes to court as a claim, and
    // its duty is the claim's.
    if (p.CourtOrder != 0 && p.Claim > kCourtOrderLimit) {
        p.CourtOrder = 0;
        result.courtOrderOverLimit = true;
    }
    try {
        QString basis = BasisOf(p, result.courtOrderOverLimit);
        // The sum to pay is the exact amount rounded once to whole rubles, not the kopeck duty
        // rounded again.
        const Money exact = tariff::CalcStateDutyBeforeRounding(p);
        const Money duty = tariff::RoundToKopecks(exact);
        const Money toPay = tariff::WholeRublesToPay(exact);
        result.duty = duty;
        result.toPay = toPay;
        result.basis = std::move(basis);
    } catch (const tariff::ArithError&) {
        result.courtOrderOverLimit = false;
        result.error =
            QStringLiteral("Цена иска вне пределов расчета: %1")
                .arg(Quoted(row[static_cast<std::size_t>(index_[static_cast<std::size_t>(Column::Claim)])]));
    }
    return result;
}

} // namespace cases
