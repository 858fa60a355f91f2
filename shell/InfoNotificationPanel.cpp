/*
 * Shows one toast's content and lets a click dismiss it. Initialize wires the click, Setup fills
 * the widgets from the settings of the toast to show, and BuildTemplate makes the same panel in
 * code, filling the references that the other two read. Each reference is tested before use, so a
 * layout may leave parts out.
 */
#include "shell/InfoNotificationPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Notifications {

void InfoNotificationPanel::Initialize() {
    Panel::Initialize();
    if (auto* b = button.Get()) {
        Engine::Ref<Engine::Component> self(this);
        // The handler holds a reference rather than a bare pointer, so a click after the panel is
        // destroyed does nothing.
        b->OnClick().AddListener([self] {
            if (self) ::UI::Extensions::UIExtensions::HideScreen(self.Get(), ::UI::UIIDs::InfoNotificationPanel);
        });
    }
}

void InfoNotificationPanel::Setup(std::shared_ptr<InfoNotificationPanelSettings> newSettings) {
    // The pointer is copied to the base, not moved, because its fields are still read below.
    Panel::Setup(newSettings);
    if (auto* i = icon.Get()) {
        i->SetSprite(newSettings->Icon.Get());
        // Set both ways, since a panel shown again may follow a toast without an icon.
        if (auto* o = i->gameObject()) o->SetActive(newSettings->Icon.Get() != nullptr);
    }
    if (auto* t = titleLabel.Get()) t->SetText(newSettings->Title);
    if (auto* t = messageLabel.Get()) t->SetText(newSettings->Message);
}

void InfoNotificationPanel::BuildTemplate(Engine::SceneObject& root) {
    using Engine::Vector2;
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Vector2(700, 160));
    root.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.1f, 0.1f, 0.9f));
    auto* panel = root.AddComponent<InfoNotificationPanel>();
    // The button sits on the root beside the background image, which makes the whole strip
    // clickable.
    panel->button = root.AddComponent<Engine::Button>();

    auto* iconRect = Engine::CreateUIObject("Icon", rect);
    // With centred pivots the icon spans -330 to -230 and the texts -210 to 330, leaving 20
    // between them and 20 at either edge of the 700 strip.
    iconRect->SetAnchoredPosition(Vector2(-280, 0));
    iconRect->SetSizeDelta(Vector2(100, 100));
    panel->icon = iconRect->gameObject()->AddComponent<Engine::Image>();
    panel->icon->SetRaycastTarget(false);
    auto text = [rect](const char* name, float y, Engine::Ref<Engine::Text>& label) {
        auto* labelRect = Engine::CreateUIObject(name, rect);
        labelRect->SetAnchoredPosition(Vector2(60, y));
        labelRect->SetSizeDelta(Vector2(540, 60));
        label = labelRect->gameObject()->AddComponent<Engine::Text>();
        label->SetRaycastTarget(false);
    };
    text("Title", 35, panel->titleLabel);
    text("Message", -35, panel->messageLabel);
}

void InfoNotificationPanel::RegisterTemplate(const std::string& name) {
    Engine::Templates::Register(name, BuildTemplate);
}

}  // namespace Boltwick::Notifications
