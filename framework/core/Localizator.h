#pragma once
// The framework's localizator. The game's string table lives in the shell, above the framework;
// code below the shell (the feature models) reaches it through the translator the game's boot
// sets here. Without one a key comes back unchanged.
#include <functional>
#include <string>

namespace Framework::Localization {

class Localizator {
public:
    Localizator() = default;
    // The key's text through the translator, or the key unchanged when none is set.
    static std::string Localize(const std::string& key);
    // Lasts for the engine context; an empty function removes it.
    static void SetTranslator(std::function<std::string(const std::string&)> translate);
};

}  // namespace Framework::Localization
