#pragma once
// The framework's placeholder localizator (the game's own lives in the shell).
#include <string>

namespace Framework::Localization {

class Localizator {
public:
    Localizator() = default;
    // The key unchanged.
    static std::string Localize(const std::string& key);
};

}  // namespace Framework::Localization
