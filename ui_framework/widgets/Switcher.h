#pragma once
// Switch components used as tabs.
//  - ISwitcher: the on state and how it changes
//  - Switcher: raises OnActivate with the new state on every On / Off
//  - ButtonSwitcher: a tab button; a click turns it on (an active tab ignores clicks), and its
//    label shows the chosen or unchosen colour
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/core/LifeCycle.h"
#include "ui_framework/screens/Notification.h"

namespace UI {

class ISwitcher {
public:
    virtual ~ISwitcher() = default;
    virtual bool IsOn() const = 0;
    virtual void On() = 0;
    virtual void Off() = 0;
    virtual void SetOn(bool on) = 0;
};

class Switcher : public Engine::Component, public ISwitcher {
public:
    Switcher();
    Switcher(const Switcher& other);

    // Starts with one empty handler, so it can always be raised.
    Halcyra::UI::Notification<bool> OnActivate;

    bool IsOn() const override { return isOn_; }
    void On() override;
    void Off() override;
    void SetOn(bool on) override;

private:
    bool isOn_ = false;
};

class ButtonSwitcher : public Switcher, public Halcyra::ISwitchable {
public:
    ButtonSwitcher() = default;
    ButtonSwitcher(const ButtonSwitcher&) = default;

    // Editor-set.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Text> buttonLabel;
    Engine::Color choosedColor = Engine::Color(1, 1, 1, 1);
    Engine::Color unchoosedColor = Engine::Color(180.0f / 255.0f, 180.0f / 255.0f, 180.0f / 255.0f, 1);

    void On() override;
    void Off() override;
    // The label takes the chosen / unchosen colour.
    void Activate() override;
    void Deactivate() override;
    // What the editor did: an empty button or label is taken from the object and its children.
    void Validate();

protected:
    void Start() override;
};

}  // namespace UI
