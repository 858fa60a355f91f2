/*
 * Builds the panel's template and fills the panel from its settings. BuildTemplate creates the
 * child objects and stores references to them in the panel's fields; Setup later writes the
 * settings through those references. The click handler keeps its own copy of the action, so it
 * does not read the settings again.
 */
#include "shell/NotificationPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "framework/extensions/ButtonExtensions.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Notifications {

// newSettings must not be null, as its fields are read directly. The icon and the labels are each
// tested first, so a layout without one of them still works.
void NotificationPanel::Setup(std::shared_ptr<NotificationPanelSettings> newSettings) {
    Panel::Setup(newSettings);
    if (auto* i = icon.Get()) {
        i->SetSprite(newSettings->Icon.Get());
        // Set both ways, so an icon hidden by one Setup comes back when a later one brings a
        // sprite.
        if (auto* o = i->gameObject()) o->SetActive(newSettings->Icon.Get() != nullptr);
    }
    if (auto* t = titleLabel.Get()) t->SetText(newSettings->Title);
    if (auto* t = messageLabel.Get()) t->SetText(newSettings->Message);
    if (auto* t = buttonLabel.Get()) t->SetText(newSettings->ButtonText);
    Engine::Ref<Engine::Component> self(this);
    ::Extensions::ButtonExtensions::SetOnClick(button.Get(), [self, action = newSettings->Action] {
        // The action runs before the panel is hidden and may run any code, so the reference to the
        // panel is tested only afterwards.
        if (action) action();
        if (self) ::UI::Extensions::UIExtensions::HideScreen(self.Get(), ::UI::UIIDs::NotificationPanel);
    });
}

void NotificationPanel::BuildTemplate(Engine::SceneObject& root) {
    using Engine::Vector2;
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Vector2(700, 260));
    root.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.2f, 0.2f, 0.2f, 1));
    auto* panel = root.AddComponent<NotificationPanel>();

    auto* iconRect = Engine::CreateUIObject("Icon", rect);
    iconRect->SetAnchoredPosition(Vector2(-280, 40));
    iconRect->SetSizeDelta(Vector2(100, 100));
    panel->icon = iconRect->gameObject()->AddComponent<Engine::Image>();
    panel->icon->SetRaycastTarget(false);
    // With offsets taken from centre to centre, a label at x 60 and 540 wide spans -210 to 330.
    // That clears the icon, which ends at -230, and stays inside the panel's edge at 350. The
    // reference parameter lets each call fill a different field of the panel.
    auto text = [rect](const char* name, float y, Engine::Ref<Engine::Text>& label) {
        auto* labelRect = Engine::CreateUIObject(name, rect);
        labelRect->SetAnchoredPosition(Vector2(60, y));
        labelRect->SetSizeDelta(Vector2(540, 60));
        label = labelRect->gameObject()->AddComponent<Engine::Text>();
        label->SetRaycastTarget(false);
    };
    text("Title", 80, panel->titleLabel);
    text("Message", 10, panel->messageLabel);

    auto* buttonRect = Engine::CreateUIObject("Button", rect);
    buttonRect->SetAnchoredPosition(Vector2(0, -80));
    buttonRect->SetSizeDelta(Vector2(300, 80));
    buttonRect->gameObject()->AddComponent<Engine::Image>();
    panel->button = buttonRect->gameObject()->AddComponent<Engine::Button>();
    auto* labelRect = Engine::CreateUIObject("Label", buttonRect);
    labelRect->SetSizeDelta(Vector2(280, 60));
    panel->buttonLabel = labelRect->gameObject()->AddComponent<Engine::Text>();
    // The label lies over the button, so its raycasts are off to leave presses to the button
    // itself.
    panel->buttonLabel->SetRaycastTarget(false);
}

void NotificationPanel::RegisterTemplate(const std::string& name) {
    Engine::Templates::Register(name, BuildTemplate);
}

}  // namespace Boltwick::Notifications
