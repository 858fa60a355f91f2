#pragma once
// Pooled list and info widgets.
//  - ListElementWidget: a titled list entry with a click action, a chosen look and a lock
//  - ButtonIconWidget: an icon button the caller fills
//  - SliderInfoWidget: a slider with its title and value labels the caller fills
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/factories/ScenePoolable.h"
#include "ui_framework/screens/IScreen.h"

namespace Boltwick::UI::Widgets {

struct ListElementWidgetSettings {
    std::string Title;
    std::function<void()> OnClickAction;
    bool IsChoosed = false;
    bool IsNotInteractable = false;
};

class ListElementWidget : public Halcyra::Entities::ScenePoolable, public Halcyra::UI::IView<ListElementWidgetSettings> {
public:
    // Editor-set; `button` must be set.
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Button> button;

    const ListElementWidgetSettings& Model() const override { return model_; }
    // The click is replaced by OnClickAction; the background is white when chosen, else grey.
    void Bind(ListElementWidgetSettings model) override;

private:
    ListElementWidgetSettings model_;
};

class ButtonIconWidget : public Halcyra::Entities::ScenePoolable {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Button> button;

    Engine::Image* Icon() const { return icon.Get(); }
    Engine::Button* Button() const { return button.Get(); }
};

class SliderInfoWidget : public Halcyra::Entities::ScenePoolable {
public:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> valueLabel;

    Engine::Slider* Slider() const { return slider.Get(); }
    Engine::Text* TitleLabel() const { return titleLabel.Get(); }
    Engine::Text* ValueLabel() const { return valueLabel.Get(); }
};

}  // namespace Boltwick::UI::Widgets
