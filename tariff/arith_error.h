#pragma once

#include <stdexcept>

namespace tariff {

// The one failure the engine raises: division by zero, an invalid operation,
// an overflow, or a real stored as Money outside its range.
class ArithError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tariff
