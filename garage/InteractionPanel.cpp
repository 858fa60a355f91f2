/*
 * Shows one interaction as an icon, a text and a button. BuildTemplate makes the object tree in
 * code and fills the panel's references, which Setup later uses to show the given settings.
 */
#include "garage/InteractionPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "framework/extensions/ButtonExtensions.h"

namespace Boltwick::Garage::UI {

void InteractionPanel::Setup(std::shared_ptr<InteractionPanelSettings> newSettings) {
    Panel::Setup(newSettings);
    // The settings are read after the base call, so they are passed to it as a copy of the
    // pointer; they must not be null.
    Extensions::ButtonExtensions::SetOnClick(button.Get(), newSettings->Action);
    if (auto* i = icon.Get()) i->SetSprite(newSettings->Icon.Get());
    if (auto* t = textLabel.Get()) t->SetText(newSettings->Text);
}

// Anchored to the bottom centre. Measured from the middle of the 600 wide panel with centred
// pivots, the icon spans -280 to -180, the text -170 to 110 and the button 140 to 280, so nothing
// overlaps.
void InteractionPanel::BuildTemplate(Engine::SceneObject& root) {
    using Engine::Vector2;
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetAnchorMin(Vector2(0.5f, 0));
    rect->SetAnchorMax(Vector2(0.5f, 0));
    rect->SetAnchoredPosition(Vector2(0, 160));
    rect->SetSizeDelta(Vector2(600, 140));
    root.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.1f, 0.1f, 0.85f));
    auto* panel = root.AddComponent<InteractionPanel>();

    auto* iconRect = Engine::CreateUIObject("Icon", rect);
    iconRect->SetAnchoredPosition(Vector2(-230, 0));
    iconRect->SetSizeDelta(Vector2(100, 100));
    panel->icon = iconRect->gameObject()->AddComponent<Engine::Image>();
    panel->icon->SetRaycastTarget(false);

    auto* textRect = Engine::CreateUIObject("Text", rect);
    textRect->SetAnchoredPosition(Vector2(-30, 0));
    textRect->SetSizeDelta(Vector2(280, 100));
    panel->textLabel = textRect->gameObject()->AddComponent<Engine::Text>();
    panel->textLabel->SetRaycastTarget(false);

    auto* buttonRect = Engine::CreateUIObject("Button", rect);
    buttonRect->SetAnchoredPosition(Vector2(210, 0));
    buttonRect->SetSizeDelta(Vector2(140, 100));
    buttonRect->gameObject()->AddComponent<Engine::Image>();
    panel->button = buttonRect->gameObject()->AddComponent<Engine::Button>();
}

// Registers the builder itself; no panel is built here.
void InteractionPanel::RegisterTemplate(const std::string& name) { Engine::Templates::Register(name, BuildTemplate); }

}  // namespace Boltwick::Garage::UI
