#pragma once
// The shared two-button confirmation popup (screen ConfirmPanel). A click on either button runs
// that button's action, then closes the popup through its layer.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Window.h"

namespace Engine {
class SceneObject;
}

namespace UI::Panels {

class ConfirmPopupSettings : public Halcyra::UI::IWindowSettings {
public:
    Halcyra::UI::WindowPriority _priority = Halcyra::UI::WindowPriority::Foreground;
    bool dontHideIfNotForeground = false;
    // The question.
    std::string Text;
    std::string FirstButtonText;
    std::string SecondButtonText;
    // Either may be empty.
    std::function<void()> FirstButtonAction;
    std::function<void()> SeconButtonAction;

    bool DontHideIfNotForeground() const override { return dontHideIfNotForeground; }
    Halcyra::UI::WindowPriority Priority() const override { return _priority; }
    bool IsPopup() const override { return true; }
};

class ConfirmPopup : public Halcyra::UI::Window<ConfirmPopupSettings> {
public:
    static constexpr const char* kTemplate = "ConfirmPanel";

    ConfirmPopup() = default;
    ConfirmPopup(const ConfirmPopup&) = default;

    // Editor-set; all must be set.
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> firstButtonLabel;
    Engine::Ref<Engine::Text> secondButtonLabel;
    Engine::Ref<Engine::Button> firstButton;
    Engine::Ref<Engine::Button> secondButton;

    uint16_t Id() const override { return ScreenId(UIIDs::ConfirmPanel); }
    bool IsPopup() const override { return true; }
    // Fills the texts and replaces both click actions, each followed by Close.
    void Setup(std::shared_ptr<ConfirmPopupSettings> newSettings) override;

    // The template builder of the popup: a 800 x 400 panel with "Title" and the buttons
    // "FirstButton" and "SecondButton", each with a "Label".
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);
};

}  // namespace UI::Panels
