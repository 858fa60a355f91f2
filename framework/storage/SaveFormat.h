#pragma once
// The forms a record takes in the save file.
#include <array>
#include <cstdint>

#include "framework/collections/EnumValues.h"

namespace Framework::Data {

enum class SaveFormat : int32_t {
    JSON = 0,    // the record's JSON text, indented
    Binary = 1,  // the framework's own binary layout (BinarySave.h)
};

}  // namespace Framework::Data

template <>
struct Halcyra::EnumValues<Framework::Data::SaveFormat> {
    static constexpr std::array Values{Framework::Data::SaveFormat::JSON,
                                       Framework::Data::SaveFormat::Binary};
};
