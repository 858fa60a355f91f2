#pragma once
// The walk mode's interaction panel (InteractionPanel, 32): the action offered for the object the
// walking player is at, an icon, a text and one button.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Panel.h"

namespace Engine {
class SceneObject;
}

namespace Boltwick::Garage::UI {

struct InteractionPanelSettings : public Halcyra::UI::PanelSettings {
    Engine::Ref<Engine::Sprite> Icon;
    std::string Text;
    // May be empty: the button then does nothing.
    std::function<void()> Action;
};

class InteractionPanel : public Halcyra::UI::Panel::Panel<InteractionPanelSettings> {
public:
    static constexpr const char* kTemplate = "InteractionPanel";

    // Editor-set; any may be empty.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> textLabel;
    Engine::Ref<Engine::Button> button;

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::InteractionPanel); }
    // The button's click becomes the settings' action, replacing the one before.
    void Setup(std::shared_ptr<InteractionPanelSettings> newSettings) override;

    // The template: a 600 x 140 strip, "Icon" at its left, "Text" beside it, the strip's
    // "Button" on the right.
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);
};

}  // namespace Boltwick::Garage::UI
