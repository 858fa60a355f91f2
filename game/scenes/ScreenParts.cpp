/*
 * Creates the basic widgets that the screen builders share. Each function makes a child through
 * Box, adds and configures components on it, and returns the one the caller is likely to store or
 * adjust. No state is kept here. Labels and the bar's fill ignore raycasts, so pointer input goes
 * to the control they decorate.
 */
#include "game/scenes/ScreenParts.h"

#include "engine/core/SceneObject.h"
#include "shell/LocalizeText.h"

namespace Boltwick::Game::ScreenParts {

Engine::RectTransform* Box(Engine::Transform* parent, const char* name, Engine::Vector2 position,
                           Engine::Vector2 size) {
    // The size is written as a size delta, which equals the real size only while the anchors meet
    // in one point. A caller that stretches the anchors must set the delta again, as Bar does for
    // its fill.
    Engine::RectTransform* rect = Engine::CreateUIObject(name, parent);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Engine::Text* KeyLabel(Engine::Transform* parent, const char* name, Engine::Vector2 position,
                       Engine::Vector2 size, const std::string& key, int fontSize) {
    auto* text = Box(parent, name, position, size)->gameObject()->AddComponent<Engine::Text>();
    // The key is stored as the text before LocalizeText is added, so the component finds it there.
    text->SetText(key);
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<Localization::LocalizeText>();
    return text;
}

// Differs from KeyLabel in having no LocalizeText, so whatever the caller writes is shown as it
// is.
Engine::Text* ValueLabel(Engine::Transform* parent, const char* name, Engine::Vector2 position, Engine::Vector2 size,
                         int fontSize) {
    auto* text = Box(parent, name, position, size)->gameObject()->AddComponent<Engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

Engine::Slider* Bar(Engine::Transform* parent, const char* name, Engine::Vector2 position, Engine::Vector2 size,
                    Engine::Color track, Engine::Color fill) {
    Engine::RectTransform* rect = Box(parent, name, position, size);
    rect->gameObject()->AddComponent<Engine::Image>()->SetColor(track);
    // Anchors from 0 to 1 with a zero delta make the fill exactly as large as the track, whatever
    // its size. The slider then drives this rect to show its value.
    Engine::RectTransform* fillRect = Engine::CreateUIObject("Fill", rect);
    fillRect->SetAnchorMin({0, 0});
    fillRect->SetAnchorMax({1, 1});
    fillRect->SetSizeDelta({0, 0});
    auto* image = fillRect->gameObject()->AddComponent<Engine::Image>();
    image->SetColor(fill);
    image->SetRaycastTarget(false);
    auto* slider = rect->gameObject()->AddComponent<Engine::Slider>();
    // Blocks dragging only; code can still set the value.
    slider->SetInteractable(false);
    slider->SetFillRect(fillRect);
    return slider;
}

Engine::Button* KeyButton(Engine::Transform* parent, const char* name, Engine::Vector2 position,
                          Engine::Vector2 size, const std::string& key, Engine::Color color, int fontSize,
                          Engine::Vector2 margin) {
    // The image comes first because the button needs it as its target graphic for state tints.
    Engine::RectTransform* rect = Box(parent, name, position, size);
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    image->SetColor(color);
    auto* button = rect->gameObject()->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    // The margin is the total for both sides: a width of 160 with a margin of 16 gives a label of
    // 144, leaving 8 on the left and 8 on the right.
    KeyLabel(rect, "Label", {0, 0}, {size.x - margin.x, size.y - margin.y}, key, fontSize);
    return button;
}

}  // namespace Boltwick::Game::ScreenParts
