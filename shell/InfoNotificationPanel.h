#pragma once
// The toast (panel InfoNotificationPanel, 38): icon, title and message over everything. Its own
// button, when the template has one, hides it at once; UIInfoNotificationsSystem hides it later.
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

struct InfoNotificationPanelSettings : public Halcyra::UI::PanelSettings {
    InfoNotificationPanelSettings() : PanelSettings(Halcyra::UI::PanelPriority::Important) {}
    // May be empty: the icon is then hidden.
    Engine::Ref<Engine::Sprite> Icon;
    std::string Title;
    std::string Message;
};

class InfoNotificationPanel : public Halcyra::UI::Panel::Panel<InfoNotificationPanelSettings> {
public:
    static constexpr const char* kTemplate = "InfoNotificationPanel";

    // Editor-set; any may be empty.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> messageLabel;
    Engine::Ref<Engine::Button> button;

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::InfoNotificationPanel); }
    Halcyra::UI::PanelPriority Priority() const override { return Halcyra::UI::PanelPriority::Important; }
    // The button's hide is wired once.
    void Initialize() override;
    void Setup(std::shared_ptr<InfoNotificationPanelSettings> newSettings) override;

    // The template: a 700 x 160 strip with "Icon", "Title" and "Message"; the whole strip is
    // its button.
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);
};

}  // namespace Boltwick::Notifications
