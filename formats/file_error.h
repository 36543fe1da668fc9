#pragma once
// Why a file as a whole cannot be read or written, in Russian, for the user. Whoever catches it
// writes nothing and leaves the input as it was.

#include <QString>

#include <stdexcept>

namespace formats {

class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message);
    const QString& Message() const { return message_; }

private:
    QString message_;
};

} // namespace formats
