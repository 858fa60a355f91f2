/*
 * Stores an on/off state and raises it on every call, even when unchanged; the button variant then
 * recolours its label, and only its click handler skips repeats.
 */
#include "ui_framework/widgets/Switcher.h"

#include "engine/core/SceneObject.h"

namespace UI {

Switcher::Switcher() { OnActivate.Add([](bool) {}); }

// Handlers are not copied; the copy keeps the on state and starts with its own empty handler.
Switcher::Switcher(const Switcher& other) : Engine::Component(other), isOn_(other.isOn_) {
    OnActivate.Add([](bool) {});
}

void Switcher::On() {
    isOn_ = true;
    OnActivate.Raise(true);
}

void Switcher::Off() {
    isOn_ = false;
    OnActivate.Raise(false);
}

// The calls are virtual, so a ButtonSwitcher also recolours its label.
void Switcher::SetOn(bool on) {
    if (on)
        On();
    else
        Off();
}

void ButtonSwitcher::Start() {
    Engine::Ref<Engine::Component> self(this);
    if (auto* b = button.Get())
        b->OnClick().AddListener([this, self] {
            if (self && !IsOn()) On();
        });
}

// Listeners run before the recolour, so they see the new state but the label's previous colour.
void ButtonSwitcher::On() {
    Switcher::On();
    Activate();
}

void ButtonSwitcher::Off() {
    Switcher::Off();
    Deactivate();
}

void ButtonSwitcher::Activate() {
    if (auto* l = buttonLabel.Get()) l->SetColor(choosedColor);
}

void ButtonSwitcher::Deactivate() {
    if (auto* l = buttonLabel.Get()) l->SetColor(unchoosedColor);
}

void ButtonSwitcher::Validate() {
    if (!button) button = GetComponent<Engine::Button>();
    if (!buttonLabel)
        if (auto* o = gameObject()) buttonLabel = o->GetComponentInChildren<Engine::Text>(true);
}

}  // namespace UI
