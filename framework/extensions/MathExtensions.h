#pragma once
// Integer rounding to a multiple of ten.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace Halcyra::Extensions {

// An argument outside the range an operation accepts; what() is the message alone.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : std::out_of_range(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class MathExtensions {
public:
    // (i + nearest * 5 / 10) / nearest * nearest with divisions truncating toward zero: for i of
    // 0 or more the nearest multiple of nearest, halves up. Computed in 64 bits and saturated to
    // the int32 range. Throws ArgumentOutOfRangeError("nearest", "Must round to a positive
    // multiple of 10") when nearest is below 1 or not a multiple of 10.
    static int32_t Round(int32_t i, int32_t nearest);
};

}  // namespace Halcyra::Extensions
