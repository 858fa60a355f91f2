#pragma once
// Pooled card and property widgets that windows spawn by ObjectsId and bind to a settings record.
// Bind stores the record as the Model, then fills the parts; parts noted "when set" may be left
// empty in a template and are skipped.
//  - ChoosableItemWidget: a choosable card (name, price, icons, state markers, time)
//  - CustomPropertyWidget: a title and a value
//  - CustomTogglePropertyWidget: a title dimmed when done, and a done marker
//  - SliderDifferenceWidget: two overlapping sliders showing a value before and after a change
//  - SplitterWidget: a divider shown or hidden
//  - MoneyLabel: a marker on money texts
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "framework/factories/ScenePoolable.h"
#include "ui_framework/screens/IScreen.h"

namespace UI {

struct ChoosableItemWidgetSettings {
    std::string Name;
    Engine::Ref<Engine::Sprite> Icon;
    // May be empty.
    Engine::Ref<Engine::Sprite> SecondIcon;
    bool IsChoosed = false;
    int32_t Price = 0;
    bool IsShowTime = false;
    // Seconds.
    float Time = 0;
    bool IsOpen = false;
    bool IsOwned = false;
    std::function<void()> ChooseAction;
};

class ChoosableItemWidget : public Halcyra::Entities::ScenePoolable,
                            public Halcyra::UI::IView<ChoosableItemWidgetSettings> {
public:
    // Editor-set; `button` must be set, the others may be empty.
    Engine::Ref<Engine::Text> nameLabel;
    Engine::Ref<Engine::Text> priceLabel;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> secondIcon;
    Engine::Ref<Engine::SceneObject> choosedStuff;
    Engine::Ref<Engine::SceneObject> doneStuff;
    Engine::Ref<Engine::SceneObject> lockedStuff;
    Engine::Ref<Engine::SceneObject> timeStuff;
    Engine::Ref<Engine::Text> timeLabel;

    const ChoosableItemWidgetSettings& Model() const override { return model_; }
    // The click is replaced by ChooseAction; the price is followed by the inline currency icon.
    void Bind(ChoosableItemWidgetSettings model) override;

    // "m:ss" of a duration's clock form: whole hours are not shown (3725 s gives "2:05").
    static std::string TimeText(float seconds);
    // The digits followed by " <sprite index=0>".
    static std::string PriceText(int32_t price);

private:
    ChoosableItemWidgetSettings model_;
};

struct CustomPropertySettings {
    std::string Title;
    std::string Value;
};

class CustomPropertyWidget : public Halcyra::Entities::ScenePoolable,
                             public Halcyra::UI::IView<CustomPropertySettings> {
public:
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> valueLabel;

    const CustomPropertySettings& Model() const override { return model_; }
    void Bind(CustomPropertySettings model) override;

private:
    CustomPropertySettings model_;
};

struct CustomTogglePropertyWidgetSettings {
    std::string Title;
    bool IsDone = false;
};

class CustomTogglePropertyWidget : public Halcyra::Entities::ScenePoolable,
                                   public Halcyra::UI::IView<CustomTogglePropertyWidgetSettings> {
public:
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::SceneObject> doneStuff;

    const CustomTogglePropertyWidgetSettings& Model() const override { return model_; }
    // The title keeps its colour with alpha 0.7 when done, 1 otherwise.
    void Bind(CustomTogglePropertyWidgetSettings model) override;

private:
    CustomTogglePropertyWidgetSettings model_;
};

struct SliderDifferenceWidgetSettings {
    std::string Title;
    float MaxValue = 0;
    float Value = 0;
    float AdditionalValue = 0;
};

class SliderDifferenceWidget : public Halcyra::Entities::ScenePoolable,
                               public Halcyra::UI::IView<SliderDifferenceWidgetSettings> {
public:
    // All must be set.
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Text> valueLabel;
    Engine::Ref<Engine::Text> additionalValueLabel;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Slider> additionalSlider;

    const SliderDifferenceWidgetSettings& Model() const override { return model_; }
    // Values with one decimal in the device language; both sliders share the maximum.
    void Bind(SliderDifferenceWidgetSettings model) override;

private:
    SliderDifferenceWidgetSettings model_;
};

struct SplitterWidgetSettings {
    bool IsShow = false;
};

class SplitterWidget : public Halcyra::Entities::ScenePoolable, public Halcyra::UI::IView<SplitterWidgetSettings> {
public:
    // Must be set.
    Engine::Ref<Engine::SceneObject> splitter;

    const SplitterWidgetSettings& Model() const override { return model_; }
    void Bind(SplitterWidgetSettings model) override;

private:
    SplitterWidgetSettings model_;
};

// No data and no behaviour: scenes mark money texts with it.
class MoneyLabel : public Engine::Component {};

}  // namespace UI
