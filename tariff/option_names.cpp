#include "tariff/option_names.h"

#include <cstddef>
#include <cstdint>

namespace tariff {

namespace {

constexpr std::u16string_view kRegimes[] = {
    u"период действия: с 09.09.2024",
    u"период действия: с 01.01.2005 по 08.09.2024",
};

// The Code of Civil Procedure has a court order "вынесен" by a court of general jurisdiction; the
// Arbitration Procedure Code speaks of its "выдача".
constexpr CourtNames kCourts[] = {
    {u"Суд общей юрисдикции (в т.ч. мировые судьи)", u"Суд общей юрисдикции",
     u"заявление о вынесении судебного приказа", u"вынесение судебного приказа", u"невозможно",
     u"ч. 1 ст. 121 ГПК РФ"},
    {u"Арбитражный суд", u"Арбитражный суд", u"заявление о выдаче судебного приказа",
     u"выдача судебного приказа", u"невозможна", u"п. 1 ст. 229.2 АПК РФ"},
};

// The complaint as the document it is, in the words of the item cited for its fee.
constexpr InstanceNames kInstances[] = {
    {u"Первая инстанция", u"первая инстанция"},
    {u"Апелляционная жалоба, частная жалоба, кассационная жалоба, на судебный приказ",
     u"апелляционная жалоба"},
    {u"Кассационная жалоба", u"кассационная жалоба"},
    {u"Кассационная или надзорная жалоба в ВС РФ, жалоба на определение ВС РФ",
     u"кассационная или надзорная жалоба в Верховный Суд Российской Федерации"},
};

constexpr PayerNames kPayers[] = {
    {u"Юридическое лицо", u"юридическое лицо"},
    {u"Физическое лицо", u"физическое лицо"},
};

template <typename Names, std::size_t N, typename Choice>
const Names& Lookup(const Names (&names)[N], Choice choice) {
    static constexpr Names kNone{};
    const auto value = static_cast<std::int32_t>(choice);
    if (value < 0 || static_cast<std::size_t>(value) >= N) return kNone;
    return names[static_cast<std::size_t>(value)];
}

} // namespace

std::u16string_view RegimeName(Regime regime) {
    return Lookup(kRegimes, regime);
}

const CourtNames& NamesOf(Court court) {
    return Lookup(kCourts, court);
}

const InstanceNames& NamesOf(Instance instance) {
    return Lookup(kInstances, instance);
}

const PayerNames& NamesOf(Payer payer) {
    return Lookup(kPayers, payer);
}

} // namespace tariff
