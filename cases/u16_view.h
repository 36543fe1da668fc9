#pragma once
// The one crossing from Qt's texts to the engine's: the engine reads UTF-16 as a standard view
// and knows nothing of Qt, so every front end hands it a QString's units through here, without a
// copy. The view lives as long as the text it looks at.

#include <QStringView>

#include <cstddef>
#include <string_view>

inline std::u16string_view U16View(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}
