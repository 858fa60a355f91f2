#pragma once
// The lookup every subsystem calls, and the one spelling of a key quoted in code:
//
//   using namespace Boltwick::Localization::Literals;
//   title = LocalizationExtensions::Localize("garage_is_full"_loc);
//
// "key"_loc is the key itself (nothing is looked up); it marks the literal as a key of the string
// table. A test reads every such literal in the game's sources and fails when content/loc.xml
// has no line for it, or no text in one of its languages, so quote keys only this way.
#include <cstddef>
#include <string>
#include <string_view>

namespace Boltwick::Localization {

class LocalizationExtensions {
public:
    // The same as Localizator::GetString(key).
    static std::string Localize(std::string_view key);
};

namespace Literals {

inline std::string operator""_loc(const char* key, std::size_t size) {
    return std::string(key, size);
}

}  // namespace Literals

}  // namespace Boltwick::Localization
