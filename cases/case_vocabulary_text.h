#pragma once
// The words of a table of cases as people read them in the help of stavron-batch and in the hints
// of the row errors, made from the vocabulary.

#include <QString>

#include "cases/columns.h"

namespace cases {

// The help's list of the columns and their titles, a line per
// column:
//   суд — «Суд», «Вид суда», «Тип суда», «Подсудность»;
QString HelpColumnTitles();

// The help of the option that gives the court, the instance or the payer: its whole lines, the
// default named.
QString HelpOptionValues(Column column);

// What a row error says it expects in a column of courts, instances, payers or yes and no:
// "«первая», «апелляционная», «кассационная», «ВС» или 1, 2, 3".
QString ExpectedValues(Column column);

// The claim's titles a header lacking all of them is told of: "«Цена иска» (или «Сумма иска», …)".
QString ClaimTitlesHint();

} // namespace cases
