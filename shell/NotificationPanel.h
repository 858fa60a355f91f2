#pragma once
// A notice with a button (panel NotificationPanel, 37): icon, title, message and button text; the
// button runs the settings' action and then hides the panel. Nothing in the game opens it.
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

namespace Boltwick::Notifications {

struct NotificationPanelSettings : public Halcyra::UI::PanelSettings {
    NotificationPanelSettings() : PanelSettings(Halcyra::UI::PanelPriority::Important) {}
    // May be empty: the icon is then hidden.
    Engine::Ref<Engine::Sprite> Icon;
    std::string Title;
    std::string Message;
    std::string ButtonText;
    // May be empty.
    std::function<void()> Action;
};

class NotificationPanel : public Halcyra::UI::Panel::Panel<NotificationPanelSettings> {
public:
    static constexpr const char* kTemplate = "NotificationPanel";

    // Editor-set; any may be empty.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> messageLabel;
    Engine::Ref<Engine::Text> buttonLabel;
    Engine::Ref<Engine::Button> button;

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::NotificationPanel); }
    Halcyra::UI::PanelPriority Priority() const override { return Halcyra::UI::PanelPriority::Important; }
    void Setup(std::shared_ptr<NotificationPanelSettings> newSettings) override;

    // The template: a 700 x 260 panel with "Icon", "Title", "Message" and a "Button" with a "Label".
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);
};

}  // namespace Boltwick::Notifications
