/*
 * Builds the exception from a Russian message and keeps it as a QString for Message.
 */
#include "formats/file_error.h"

namespace formats {

FileError::FileError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

} // namespace formats
