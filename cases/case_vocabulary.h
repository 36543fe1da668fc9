#pragma once
// The words people write in a table of cases, each written once: the titles of the columns the
// pricing reads, and the spellings of the courts, instances, payers and of yes and no. The pricing
// reads cells by these tables; the help of stavron-batch and the hints of the row errors are made
// from them, and the README's table of columns is checked against them. Each word says where
// people are shown it; a word shown nowhere is read all the same.

#include <QString>

#include <span>
#include <string_view>

#include "cases/columns.h"
#include "tariff/duty_params.h"

namespace cases {

// The places a word is shown in, as bits.
enum Shown : unsigned {
    kShownNowhere = 0,
    kInHelp = 1U << 0,   // the help of stavron-batch
    kInHint = 1U << 1,   // what a row error says it expects
    kInReadme = 1U << 2, // the README's table of columns
};

struct TitleWord {
    std::u16string_view text; // as a header writes it; the first of a column is the column's name
    Column column;
    unsigned shown;
};

template <typename T> struct ValueWord {
    std::u16string_view text; // as people write it
    T value;
    unsigned shown;
};

// How a court's word is matched.
enum class CourtMatch {
    Whole, // the whole cell ("мировой")
    Piece, // a piece of a court's full name ("судебный участок" in "Судебный участок № 5")
    Example, // a full name that the pieces read, shown to people and never matched itself
};

struct CourtWord {
    std::u16string_view text;
    tariff::Court value;
    unsigned shown;
    CourtMatch match;
};

// Yes and no as one habit writes them ("да"/"нет", "1"/"0"); a habit with only a yes ("x", "✓")
// leaves its no empty, and the other way round.
struct FlagWords {
    std::u16string_view yes;
    std::u16string_view no;
    unsigned shown;
};

// Each table lists a value's words together, the values in the order people are shown them, and
// each value's first word is its name.
std::span<const TitleWord> TitleWords();
std::span<const CourtWord> CourtWords();
std::span<const ValueWord<tariff::Instance>> InstanceWords();
std::span<const ValueWord<tariff::Payer>> PayerWords();
std::span<const FlagWords> FlagWordPairs();

// The short names of the parameters on the command line ("цена", "claim"), beside their titles.
std::span<const TitleWord> ParameterNames();

} // namespace cases
