#pragma once
// The book's styles.xml given the two cell styles our amounts take: "# ##0,00" for the duty and
// "# ##0" for the sum to pay (their codes stored in the neutral form "#,##0.00" and "#,##0",
// which a spreadsheet shows with the user's own separators). A book priced again finds them
// there and adds nothing. Every count stays true, every element where CT_Stylesheet wants it.

#include <QByteArray>

namespace book {

struct StylesPatch {
    QByteArray xml;
    int kopecks = 0; // indices into cellXfs
    int rubles = 0;
};

// `styles` is the book's part; `cellStyles` how many cell styles it holds.
StylesPatch PatchStyles(const QByteArray& styles, const QString& partName);

// A whole styles part for a book that has none: the default style, then ours.
StylesPatch NewStyles();

} // namespace book
