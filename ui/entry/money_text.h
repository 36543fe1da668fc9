#pragma once
// The border between the window's QString texts and the engine's UTF-16 texts.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "cases/u16_view.h"
#include "tariff/money.h"
#include "tariff/written_amount.h"

inline tariff::Money QStrToMoney(const QString& text) {
    return tariff::StrToMoney(U16View(text));
}

// The amount a text reads as, or nothing for an empty or unreadable text.
inline std::optional<tariff::Money> QReadMoney(const QString& text) {
    return tariff::ReadMoney(U16View(text));
}

// Whether a text is an amount at all; an empty or unreadable text counts as 0.
inline bool ReadsAsAmount(const QString& text) {
    return tariff::ReadMoney(U16View(text)).has_value();
}

inline QString MoneyToQStr(tariff::Money m) {
    return QString::fromStdU16String(tariff::MoneyToStr(m));
}

// The exact one-character text "0", as the handlers compare it.
inline bool IsZeroText(const QString& text) {
    return text.size() == 1 && text.at(0) == u'0';
}

inline bool IsEmptyOrZeroText(const QString& text) {
    return text.isEmpty() || IsZeroText(text);
}

// What Ctrl+V puts into an amount field: an amount written as people write them
// ("1 500 000,00 руб.") in the program's plain form, anything else as it came.
inline QString PastedAmountText(const QString& clipboard) {
    const std::optional<std::u16string> plain =
        tariff::PlainAmount(U16View(clipboard), tariff::DecimalSeparator());
    return plain ? QString::fromStdU16String(*plain) : clipboard;
}
