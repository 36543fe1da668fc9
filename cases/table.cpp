#include "cases/table.h"

namespace cases {

CaseFileError::CaseFileError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QStringList ResultTitles() {
    return {QStringLiteral("Госпошлина"), QStringLiteral("К уплате, руб."), QStringLiteral("Основание"),
            QStringLiteral("Ошибка")};
}

} // namespace cases
