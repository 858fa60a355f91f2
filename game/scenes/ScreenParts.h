#pragma once
// The pieces the screen templates are built from: a rect at a place, a label whose editor text is
// a localization key (localized when the copy wakes), a label the code fills, a coloured button
// with a key label, a bar drawn by a slider.
#include <string>

#include "engine/base/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Boltwick::Game::ScreenParts {

Engine::RectTransform* Box(Engine::Transform* parent, const char* name, Engine::Vector2 position,
                           Engine::Vector2 size);
Engine::Text* KeyLabel(Engine::Transform* parent, const char* name, Engine::Vector2 position,
                       Engine::Vector2 size, const std::string& key, int fontSize);
// A label the code fills (no key).
Engine::Text* ValueLabel(Engine::Transform* parent, const char* name, Engine::Vector2 position, Engine::Vector2 size,
                         int fontSize);
// A bar drawn by a slider the player cannot drag: the track, and a fill the value stretches.
Engine::Slider* Bar(Engine::Transform* parent, const char* name, Engine::Vector2 position, Engine::Vector2 size,
                    Engine::Color track, Engine::Color fill);
// The label fills the button less `margin` on each axis.
Engine::Button* KeyButton(Engine::Transform* parent, const char* name, Engine::Vector2 position,
                          Engine::Vector2 size, const std::string& key, Engine::Color color, int fontSize,
                          Engine::Vector2 margin);

}  // namespace Boltwick::Game::ScreenParts
