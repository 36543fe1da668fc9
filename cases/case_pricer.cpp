#include "cases/case_pricer.h"

#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "cases/case_vocabulary.h"
#include "cases/case_vocabulary_text.h"
#include "cases/case_words.h"
#include "cases/u16_view.h"
#include "formats/date_text.h"
#include "formats/file_error.h"
#include "tariff/arith_error.h"
#include "tariff/duty_explanation.h"
#include "tariff/money.h"
#include "tariff/option_names.h"
#include "tariff/regime_dates.h"
#include "tariff/written_amount.h"

namespace cases {

using formats::Cell;
using formats::FileError;
using formats::IsBlank;
using formats::ReadDate;
using formats::Row;
using priced::ColumnSource;
using priced::ResultColumnsAt;
using priced::ResultTitles;
using priced::RowResult;

namespace {

using tariff::Money;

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

// A character that is neither blank nor beyond ASCII.
bool IsAsciiGraphic(QChar c) {
    return c.unicode() > u' ' && c.unicode() < 0x7F;
}

// An amount as a person writes it ("1 500 000,00 ₽"). Most cells hold a number the engine reads
// as it stands ("1500000,00"); PlainAmount gives such a text back unchanged when nothing blank
// stands around it, so it is read at once, without the copy.
std::optional<Money> ReadWrittenAmount(QStringView text) {
    if (!text.isEmpty() && IsAsciiGraphic(text.front()) && IsAsciiGraphic(text.back()))
        if (const std::optional<Money> value = tariff::ReadMoney(U16View(text), u','); value) return value;
    const std::optional<std::u16string> plain = tariff::PlainAmount(U16View(text), u',');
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
            value = tariff::ReadMoney(U16View(cell->text), u'.');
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
    void Choice(Column column, T& target, ValueMemo<T>& memo, Read read) {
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
                      .arg(ColumnName(column), Quoted(*cell), ExpectedValues(column)));
        }
    }

    // A yes/no column; an empty cell is no. Returns whether the cell said yes.
    bool Flag(Column column, std::uint8_t& target) {
        const Cell* cell = Find(column);
        if (cell == nullptr) return false;
        std::optional<bool> value;
        if (cell->type != Cell::Type::Date && cell->type != Cell::Type::Empty)
            value = memos_.flags.Get(cell->text, [](QStringView text) { return ReadFlag(text); });
        if (!value && IsBlankCell(*cell)) {
            target = 0;
            return false;
        }
        if (!value) {
            Error(QStringLiteral("«%1» не распознано: %2 (ожидается %3)")
                      .arg(ColumnName(column), Quoted(*cell), ExpectedValues(column)));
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
            return;
        }
        // By the day's number, as the date keeps it: its year, month and day are worked out anew
        // at each asking.
        if (const std::optional<tariff::Regime> on = tariff::RegimeOnJulianDay(date.toJulianDay())) {
            regime = *on;
        } else {
            Error(QStringLiteral("Дата подачи %1 раньше %2: госпошлина по размерам тех лет не рассчитывается")
                      .arg(date.toString(QStringLiteral("dd.MM.yyyy")),
                           QString::fromStdU16String(tariff::DayText(tariff::EarliestFirstDay()))));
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
            throw FileError(QStringLiteral("Столбцы «%1» и «%2» оба означают «%3»: оставьте один.")
                                .arg(header[static_cast<std::size_t>(at)].text.trimmed(), cell.text.trimmed(),
                                     ColumnName(*column)));
        at = static_cast<int>(i);
    }
    return index;
}

} // namespace

QString CasePricer::BasisOf(const tariff::TDutyParams& p, bool overLimit) const {
    // A value outside its set has no place, and its basis is worked out every time.
    std::optional<std::size_t> slot = tariff::OptionCombination(p);
    if (slot) *slot = *slot * 2 + (overLimit ? 1 : 0);
    if (slot && bases_[*slot]) return *bases_[*slot];
    QString basis = Basis(tariff::ExplainDuty(p));
    if (overLimit) basis.prepend(OverLimitBasis(p.Court));
    if (slot) bases_[*slot] = basis;
    return basis;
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
            throw FileError(QStringLiteral("Столбец «%1», указанный для «%2», не найден в строке заголовка.")
                                .arg(title, ColumnName(column)));
    }
    index_ = FindColumns(header, named, named_);
    for (std::size_t c = 0; c < kColumnCount; ++c)
        if (index_[c] >= 0) titles_[c] = header[static_cast<std::size_t>(index_[c])].text.trimmed();
    if (index_[static_cast<std::size_t>(Column::Claim)] < 0) {
        QStringList titles;
        for (const Cell& cell : header) titles << Quoted(cell);
        throw FileError(QStringLiteral("Не найден столбец %1 в строке заголовка: %2.")
                            .arg(ClaimTitlesHint(), titles.join(QStringLiteral(", "))));
    }
    // Titles that seem to mean a parameter the table otherwise lacks: the report names them, so
    // that a column of ours in other words is never passed over without a word.
    for (std::size_t i = 0; i < header.size(); ++i) {
        const Cell& cell = header[i];
        if (cell.type != Cell::Type::Text || IsBlankCell(cell)) continue;
        bool used = false;
        for (const int at : index_) used = used || at == static_cast<int>(i);
        if (used) continue;
        for (const Column column : ColumnsResembledBy(cell.text)) {
            const auto c = static_cast<std::size_t>(column);
            if (index_[c] >= 0) continue;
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
    reader.Choice(Column::Court, p.Court, memos_.courts, ReadCourt);
    reader.Choice(Column::Instance, p.Instance, memos_.instances, ReadInstance);
    reader.Choice(Column::Payer, p.Payer, memos_.payers, ReadPayer);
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
    if (p.CourtOrder != 0 && p.Claim > tariff::kCourtOrderClaimLimit) {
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
