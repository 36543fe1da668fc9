#pragma once
// What a priced table comes to, said the same way wherever it is said: by stavron-batch on the
// console, in the window's report and on the workbook's summary sheet. Each front end lays the
// lines out its own way; which lines there are, in which order and under which titles is decided
// here once.

#include <QString>
#include <QStringList>

#include <vector>

#include "priced/priced_table.h"

namespace priced {

struct SummaryLine {
    enum class Kind { Count, Kopecks, Rubles };
    QString title; // without a colon: "Строк с делами"
    Kind kind = Kind::Count;
    qint64 count = 0;         // Count
    tariff::Money amount = 0; // Kopecks, Rubles
};

// The lines in their order. A line that only says something unusual (rows priced otherwise than
// they were marked) is given only where there are such rows.
std::vector<SummaryLine> SummaryLines(const Summary& summary);

// The value of a line as text: a count, an amount to the kopeck or in whole rubles with " руб.".
// `grouped` sets digit groups apart with a no-break space, for a person to read ("82 969 813,71");
// plain figures are for a script that reads the console.
QString SummaryValueText(const SummaryLine& line, bool grouped);

// "Title: value" lines joined by line breaks, for the console and the window's report.
QString SummaryText(const Summary& summary, bool grouped);

// Where each parameter was taken from, one line each: "Суд — столбец «Вид суда»; пусто в 14
// строках — взято: общей юрисдикции", "Инстанция — нет столбца, взято: первая". A column that seems
// to mean a parameter but was not recognised is named on that parameter's line.
QStringList ColumnReportLines(const Summary& summary);

// The first rows that were not priced, by their number and reason: "Строка 12: Цена иска равна
// нулю: «0»".
QStringList ErrorRowLines(const Summary& summary);

// The whole report for a person: the summary, the columns taken and the first rows with errors,
// under their headings.
QString ReportText(const Summary& summary, bool grouped);

} // namespace priced
