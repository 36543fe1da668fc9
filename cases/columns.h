#pragma once
// The columns of a table of cases the pricing reads: every other column passes through.

#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace cases {

enum class Column { Claim, Court, Instance, Payer, CourtOrder, Consumer, FilingDate };
inline constexpr std::size_t kColumnCount = 7;

// A column the user names for a parameter, by its title, where no rule of ours recognises it.
using NamedColumns = std::vector<std::pair<Column, QString>>;

} // namespace cases
