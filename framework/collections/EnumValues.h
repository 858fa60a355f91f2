#pragma once
// The declared constants of an enumeration, for code that must walk or draw them (C++ has no
// reflection). Specialise it next to the enumeration, listing every constant in declaration
// order:
//
//     template <> struct Halcyra::EnumValues<SaveFormat> {
//         static constexpr std::array Values{SaveFormat::JSON, SaveFormat::Binary};
//     };
#include <array>
#include <type_traits>

namespace Halcyra {

template <class E>
struct EnumValues;

template <class E>
concept HasEnumValues = std::is_enum_v<E> && requires {
    EnumValues<E>::Values.size();
    EnumValues<E>::Values[0];
};

}  // namespace Halcyra
