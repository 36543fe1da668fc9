#include "cases/case_pricer.h"

#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "tariff/arith_error.h"
#include "tariff/duty_explanation.h"
#include "tariff/money.h"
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

// Lower case, without blanks of any kind, ё as е: "Цена  иска", "ЦЕНА ИСКА" and "ценаиска" are one title.
QString Folded(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!IsBlank(c)) out += QChar(FoldedChar(c));
    return out;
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
    {u"суд", Column::Court},
    {u"инстанция", Column::Instance},
    {u"плательщик", Column::Payer},
    {u"судебныйприказ", Column::CourtOrder},
    {u"защитаправпотребителей", Column::Consumer},
    {u"датаподачи", Column::FilingDate},
};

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

// A cell as the user would recognise it in a message: its text, shortened where it is long.
QString Quoted(const Cell& cell) {
    QString text =
        cell.type == Cell::Type::Date ? cell.date.toString(QStringLiteral("dd.MM.yyyy")) : cell.text;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    constexpr qsizetype kShown = 60;
    if (text.size() > kShown) text = text.left(kShown) + QStringLiteral("…");
    return QStringLiteral("«") + text + QStringLiteral("»");
}

template <typename T> struct Spelling {
    std::u16string_view text;
    T value;
};

// A value as written in a cell, folded as titles are, without a closing full stop ("физ.",
// "юр."). Folded into a buffer of its own rather than a new string: five cells of every row are
// looked up so. No spelling we know is half as long as the buffer, so a text that does not fit
// is simply one we do not know.
class FoldedValue {
public:
    explicit FoldedValue(const Cell& cell) {
        for (const QChar c : cell.text) {
            if (IsBlank(c)) continue;
            if (size_ == kCapacity) {
                fits_ = false;
                return;
            }
            chars_[size_++] = FoldedChar(c);
        }
        if (size_ > 0 && chars_[size_ - 1] == u'.') --size_;
    }

    template <typename T, std::size_t N> std::optional<T> Lookup(const Spelling<T> (&spellings)[N]) const {
        if (!fits_) return std::nullopt;
        const std::u16string_view folded(chars_.data(), size_);
        for (const auto& s : spellings)
            if (folded == s.text) return s.value;
        return std::nullopt;
    }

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
    {u"арбитражный", tariff::Court::Arbitration},
    {u"арбитражныйсуд", tariff::Court::Arbitration},
    {u"ас", tariff::Court::Arbitration},
};

constexpr Spelling<tariff::Instance> kInstances[] = {
    {u"первая", tariff::Instance::First},
    {u"перваяинстанция", tariff::Instance::First},
    {u"1", tariff::Instance::First},
    {u"апелляционная", tariff::Instance::Appeal},
    {u"апелляционнаяинстанция", tariff::Instance::Appeal},
    {u"апелляция", tariff::Instance::Appeal},
    {u"кассационная", tariff::Instance::Cassation},
    {u"кассационнаяинстанция", tariff::Instance::Cassation},
    {u"кассация", tariff::Instance::Cassation},
    {u"вс", tariff::Instance::SupremeCourt},
    {u"всрф", tariff::Instance::SupremeCourt},
    {u"верховныйсуд", tariff::Instance::SupremeCourt},
    {u"верховныйсудрф", tariff::Instance::SupremeCourt},
};

constexpr Spelling<tariff::Payer> kPayers[] = {
    {u"физическоелицо", tariff::Payer::Individual},
    {u"физ", tariff::Payer::Individual},
    {u"физлицо", tariff::Payer::Individual},
    {u"юридическоелицо", tariff::Payer::LegalEntity},
    {u"юр", tariff::Payer::LegalEntity},
    {u"юрлицо", tariff::Payer::LegalEntity},
};

constexpr Spelling<bool> kFlags[] = {
    {u"да", true}, {u"1", true},  {u"+", true},       {u"нет", false},
    {u"0", false}, {u"-", false}, {u"\u2212", false}, {u"\u2013", false},
};

// ДД.ММ.ГГГГ, a day or month perhaps of one digit, blanks around; an invalid date where the text
// is no such date.
QDate ReadDate(QStringView text) {
    text = text.trimmed();
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const QChar c : text) {
        if (c == u'.' && part < 2) {
            ++part;
        } else if (c >= u'0' && c <= u'9' && digits[part] < 4) {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
            ++digits[part];
        } else {
            return {};
        }
    }
    if (part != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4)
        return {};
    return QDate(parts[2], parts[1], parts[0]);
}

// The day the current tariffs came in, and the first day of the previous ones.
const QDate kCurrentFrom(2024, 9, 9);
const QDate kPreviousFrom(2010, 1, 29);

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

class RowReader {
public:
    RowReader(const Row& row, const std::array<int, kColumnCount>& index) : row_(row), index_(index) {}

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

    void Claim(Money& claim) {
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
            break;
        case Cell::Type::Date:
        case Cell::Type::Boolean:
            break;
        }
        if (!value) {
            Error(QStringLiteral("Цена иска не прочитана: %1").arg(Quoted(*cell)));
        } else if (*value < 0) {
            Error(QStringLiteral("Цена иска отрицательна: %1").arg(Quoted(*cell)));
        } else {
            claim = *value;
        }
    }

    template <typename T, std::size_t N>
    void Choice(Column column, T& target, const Spelling<T> (&spellings)[N], const char* expected) {
        const Cell* cell = Find(column);
        if (cell == nullptr) return;
        std::optional<T> value;
        if (cell->type == Cell::Type::Text || cell->type == Cell::Type::Number)
            value = FoldedValue(*cell).Lookup(spellings);
        if (value) {
            target = *value;
        } else if (cell->type == Cell::Type::Empty) {
            Error(QStringLiteral("Не указано: «%1»").arg(ColumnName(column)));
        } else {
            Error(QStringLiteral("«%1» не распознано: %2 (ожидается %3)")
                      .arg(ColumnName(column), Quoted(*cell), QString::fromUtf8(expected)));
        }
    }

    // A yes/no column; an empty cell is no. Returns whether the cell said yes.
    bool Flag(Column column, std::uint8_t& target) {
        const Cell* cell = Find(column);
        if (cell == nullptr) return false;
        if (cell->type == Cell::Type::Empty) {
            target = 0;
            return false;
        }
        std::optional<bool> value;
        if (cell->type != Cell::Type::Date) value = FoldedValue(*cell).Lookup(kFlags);
        if (!value) {
            Error(QStringLiteral("«%1» не распознано: %2 (ожидается да/нет, 1/0, +/−)")
                      .arg(ColumnName(column), Quoted(*cell)));
            return false;
        }
        target = *value ? 1 : 0;
        return *value;
    }

    void FilingDate(tariff::Regime& regime) {
        const Cell* cell = Find(Column::FilingDate);
        if (cell == nullptr) return;
        QDate date;
        if (cell->type == Cell::Type::Date) {
            date = cell->date;
        } else if (cell->type == Cell::Type::Text) {
            date = ReadDate(cell->text);
        }
        if (cell->type == Cell::Type::Empty) {
            Error(QStringLiteral("Не указано: «Дата подачи»"));
        } else if (!date.isValid()) {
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

} // namespace

QString CasePricer::BasisOf(const tariff::TDutyParams& p) const {
    const std::optional<std::size_t> slot = BasisSlot(p);
    if (slot && bases_[*slot]) return *bases_[*slot];
    QString basis = Basis(tariff::ExplainDuty(p));
    if (slot) bases_[*slot] = basis;
    return basis;
}

std::optional<Column> ColumnOfTitle(QStringView title) {
    const QString folded = Folded(title);
    for (const Title& t : kTitles)
        if (folded == QStringView(t.text)) return t.column;
    return std::nullopt;
}

bool HoldsAnything(const Row& row) {
    for (const Cell& cell : row)
        if (cell.type != Cell::Type::Empty) return true;
    return false;
}

CasePricer::CasePricer(const Row& header, const tariff::TDutyParams& options) : options_(options) {
    index_.fill(-1);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const Cell& cell = header[i];
        if (cell.type != Cell::Type::Text) continue;
        const std::optional<Column> column = ColumnOfTitle(cell.text);
        if (!column) continue;
        int& at = index_[static_cast<std::size_t>(*column)];
        if (at >= 0)
            throw CaseFileError(QStringLiteral("Столбцы «%1» и «%2» оба означают «%3»: оставьте один.")
                                    .arg(header[static_cast<std::size_t>(at)].text.trimmed(),
                                         cell.text.trimmed(), ColumnName(*column)));
        at = static_cast<int>(i);
    }
    if (index_[static_cast<std::size_t>(Column::Claim)] < 0) {
        QStringList titles;
        for (const Cell& cell : header) titles << Quoted(cell);
        throw CaseFileError(
            QStringLiteral("Не найден столбец «Цена иска» (или «Сумма иска», «Сумма требований») "
                           "в строке заголовка: %1.")
                .arg(titles.join(QStringLiteral(", "))));
    }
}

RowResult CasePricer::Price(const Row& row) const {
    RowResult result;
    if (!HoldsAnything(row)) return result;
    RowReader reader(row, index_);
    tariff::TDutyParams p = options_;
    reader.Claim(p.Claim);
    reader.Choice(Column::Court, p.Court, kCourts,
                  "«общей юрисдикции», «СОЮ», «мировой», «арбитражный» или «АС»");
    reader.Choice(Column::Instance, p.Instance, kInstances,
                  "«первая», «апелляционная», «кассационная» или «ВС»");
    reader.Choice(Column::Payer, p.Payer, kPayers, "«физическое лицо» или «юридическое лицо»");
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
    try {
        QString basis = BasisOf(p);
        // The sum to pay is the exact amount rounded once to whole rubles, not the kopeck duty
        // rounded again.
        const Money exact = tariff::CalcStateDutyBeforeRounding(p);
        const Money duty = tariff::RoundToKopecks(exact);
        const Money toPay = tariff::WholeRublesToPay(exact);
        result.duty = duty;
        result.toPay = toPay;
        result.basis = std::move(basis);
    } catch (const tariff::ArithError&) {
        result.error =
            QStringLiteral("Цена иска вне пределов расчета: %1")
                .arg(Quoted(row[static_cast<std::size_t>(index_[static_cast<std::size_t>(Column::Claim)])]));
    }
    return result;
}

} // namespace cases
