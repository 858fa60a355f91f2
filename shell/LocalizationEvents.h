#pragma once
// The global event that asks for another language (nothing in the game sends it yet).
#include "engine/base/Application.h"

namespace Boltwick::Localization {

struct SetLanguageEvent {
    Engine::SystemLanguage Value = Engine::SystemLanguage::English;
};

}  // namespace Boltwick::Localization
