#pragma once
// The words people write in a table of cases, as the pricing recognises them: the titles of its
// columns, the courts, instances and payers, yes and no (each written once, in the vocabulary),
// the dates of filing; and the words the run's report gives the options in. The pricing asks here
// what a cell says; how a row is priced is its own business.

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases/columns.h"
#include "formats/text_chars.h"
#include "tariff/duty_params.h"

namespace cases {

// Lower case, ё as е.
inline char16_t FoldedChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') return static_cast<char16_t>(u - u'A' + u'a');
    if (u < 0x80) return u;
    if (u >= u'А' && u <= u'Я') return static_cast<char16_t>(u - u'А' + u'а');
    if (u >= u'а' && u <= u'я') return u;
    const char16_t lower = c.toLower().unicode();
    return lower == u'ё' ? u'е' : lower;
}

// A word of the vocabulary folded as a cell is, with what it means.
template <typename T> struct Spelling {
    std::u16string text;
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
            if (formats::IsBlank(c) || c == u'.') continue;
            if (size_ == kCapacity) {
                fits_ = false;
                return;
            }
            chars_[size_++] = FoldedChar(c);
        }
    }

    template <typename T> std::optional<T> Lookup(const std::vector<Spelling<T>>& spellings) const {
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

// Lower case, ё as е, letters and digits only: "Цена  иска", "ЦЕНА ИСКА" and "Цена-иска" are one
// title.
QString Folded(QStringView text);

// A title as its column is recognised: folded, without a trailing parenthesis ("Судебный приказ
// (да/нет)", "Сумма долга (руб.)") and without a trailing unit ("Цена иска, руб.").
QString FoldedTitle(QStringView title);

// The columns a title not recognised seems to mean by a stem it holds ("Дата иска" a date, "Тип
// истца" a payer), in the order of the stems; the report names such titles.
std::vector<Column> ColumnsResembledBy(QStringView title);

// Yes or no as a cell of a flag column says it; nothing for a text that is neither.
std::optional<bool> ReadFlag(QStringView text);

// The column a header title names, compared folded: case, blanks, punctuation, ё against е, a
// trailing parenthesis ("(да/нет)", "(руб.)") and a trailing unit ("руб.") do not count. Nothing
// for a title the pricing does not read.
std::optional<Column> ColumnOfTitle(QStringView title);

// The parameter a user names on the command line: its short name ("суд", "дата", "court") or any
// title of its column.
std::optional<Column> ColumnOfName(QStringView name);

// The parameter's name as the messages and the column report give it ("Суд").
QString ColumnName(Column column);

// The values of a court, an instance and a payer as a cell or a command line may give them, in
// one vocabulary; nothing for a text that is none of them.
std::optional<tariff::Court> ReadCourt(QStringView text);
std::optional<tariff::Instance> ReadInstance(QStringView text);
std::optional<tariff::Payer> ReadPayer(QStringView text);

// The options as the run's report words them.
QString CourtText(tariff::Court court);
QString InstanceText(tariff::Instance instance);
QString PayerText(tariff::Payer payer);
QString RegimeText(tariff::Regime regime);

} // namespace cases
