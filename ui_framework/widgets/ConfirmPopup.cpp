/*
 * Fills, wires and builds the two-button confirmation popup. BuildTemplate creates the objects and
 * stores the labels and buttons in the component's fields; Setup later reads those fields to show
 * one question and connect its actions. Setup can run again on the same popup, so it replaces the
 * old click actions before adding the closing step.
 */
#include "ui_framework/widgets/ConfirmPopup.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "framework/extensions/ButtonExtensions.h"

namespace UI::Panels {

// newSettings must not be null, since its texts and actions are read without a check.
void ConfirmPopup::Setup(std::shared_ptr<ConfirmPopupSettings> newSettings) {
    Window<ConfirmPopupSettings>::Setup(newSettings);
    if (auto* t = titleLabel.Get()) t->SetText(newSettings->Text);
    if (auto* t = firstButtonLabel.Get()) t->SetText(newSettings->FirstButtonText);
    if (auto* t = secondButtonLabel.Get()) t->SetText(newSettings->SecondButtonText);
    ::Extensions::ButtonExtensions::SetOnClick(firstButton.Get(), newSettings->FirstButtonAction);
    ::Extensions::ButtonExtensions::SetOnClick(secondButton.Get(), newSettings->SeconButtonAction);
    // The button's own action runs first and may destroy the popup, so the listener tests this
    // reference at click time before it calls Close. These listeners must be added after
    // SetOnClick, which replaces what the button held.
    Engine::Ref<Engine::Component> self(this);
    for (auto* button : {firstButton.Get(), secondButton.Get()})
        if (button != nullptr)
            button->OnClick().AddListener([this, self] {
                if (self) Close();
            });
}

void ConfirmPopup::BuildTemplate(Engine::SceneObject& root) {
    using Engine::Vector2;
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Vector2(800, 400));
    root.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.2f, 0.2f, 0.2f, 1));
    auto* popup = root.AddComponent<ConfirmPopup>();

    auto* title = Engine::CreateUIObject("Title", rect);
    title->SetAnchoredPosition(Vector2(0, 80));
    title->SetSizeDelta(Vector2(700, 120));
    popup->titleLabel = title->gameObject()->AddComponent<Engine::Text>();
    popup->titleLabel->SetRaycastTarget(false);

    // The references point at the popup's fields, so each call both creates a button with its
    // label and stores them where Setup looks for them.
    auto makeButton = [rect](const char* name, float x, Engine::Ref<Engine::Button>& button,
                             Engine::Ref<Engine::Text>& label) {
        auto* buttonRect = Engine::CreateUIObject(name, rect);
        buttonRect->SetAnchoredPosition(Vector2(x, -110));
        buttonRect->SetSizeDelta(Vector2(300, 100));
        buttonRect->gameObject()->AddComponent<Engine::Image>();
        button = buttonRect->gameObject()->AddComponent<Engine::Button>();
        auto* labelRect = Engine::CreateUIObject("Label", buttonRect);
        labelRect->SetSizeDelta(Vector2(280, 80));
        label = labelRect->gameObject()->AddComponent<Engine::Text>();
        label->SetRaycastTarget(false);
    };
    // Centres 360 apart and widths of 300 leave a gap of 60 between the buttons.
    makeButton("FirstButton", -180, popup->firstButton, popup->firstButtonLabel);
    makeButton("SecondButton", 180, popup->secondButton, popup->secondButtonLabel);
}

void ConfirmPopup::RegisterTemplate(const std::string& name) { Engine::Templates::Register(name, BuildTemplate); }

}  // namespace UI::Panels
