/*
 * Binds pooled widgets to their settings records. Each Bind first stores the record in model_,
 * then fills the parts from it. A widget may be bound again with other data, so both outcomes of a
 * flag are written out and nothing stays from the previous record. The two local helpers skip
 * parts that are not set.
 */
#include "ui_framework/widgets/ItemWidgets.h"

#include <cmath>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "framework/extensions/ButtonExtensions.h"

namespace UI {

namespace {
void SetActive(const Engine::Ref<Engine::SceneObject>& obj, bool active) {
    if (auto* o = obj.Get()) o->SetActive(active);
}
void SetText(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (auto* t = label.Get()) t->SetText(std::move(text));
}
}  // namespace

std::string ChoosableItemWidget::PriceText(int32_t price) { return std::to_string(price) + " <sprite index=0>"; }

std::string ChoosableItemWidget::TimeText(float seconds) {
    // A negative or broken duration shows as nothing left.
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::floor(static_cast<double>(seconds)) : 0.0;
    // The cap keeps a huge float within the range of int64_t, where the cast would otherwise be
    // undefined. For example, 3599.9 becomes 3599 and gives "59:59", while 3600 gives "0:00".
    const auto total = static_cast<int64_t>(std::fmin(whole, 9.0e15));
    const int64_t minutes = (total / 60) % 60;
    const int64_t secs = total % 60;
    return std::to_string(minutes) + ":" + (secs < 10 ? "0" : "") + std::to_string(secs);
}

void ChoosableItemWidget::Bind(ChoosableItemWidgetSettings model) {
    // The parameter is moved from here, so everything below must read model_.
    model_ = std::move(model);
    ::Extensions::ButtonExtensions::SetOnClick(button.Get(), model_.ChooseAction);
    SetText(nameLabel, model_.Name);
    SetText(priceLabel, PriceText(model_.Price));
    SetActive(lockedStuff, !model_.IsOpen);
    if (auto* i = icon.Get()) i->SetSprite(model_.Icon.Get());
    SetActive(choosedStuff, model_.IsChoosed);
    SetActive(doneStuff, model_.IsOwned);
    // Without a second sprite the whole object is hidden, so a reused card does not keep showing
    // the earlier one.
    if (auto* i = secondIcon.Get()) {
        const bool given = model_.SecondIcon.IsAlive();
        i->gameObject()->SetActive(given);
        if (given) i->SetSprite(model_.SecondIcon.Get());
    }
    SetActive(timeStuff, model_.IsShowTime);
    SetText(timeLabel, TimeText(model_.Time));
}

void CustomPropertyWidget::Bind(CustomPropertySettings model) {
    model_ = std::move(model);
    SetText(titleLabel, model_.Title);
    SetText(valueLabel, model_.Value);
}

void CustomTogglePropertyWidget::Bind(CustomTogglePropertyWidgetSettings model) {
    model_ = std::move(model);
    if (auto* t = titleLabel.Get()) {
        t->SetText(model_.Title);
        // Only the alpha changes, and it is set in both cases so that a title dimmed by an earlier
        // record becomes opaque again.
        Engine::Color c = t->GetColor();
        c.a = model_.IsDone ? 0.7f : 1.0f;
        t->SetColor(c);
    }
    SetActive(doneStuff, model_.IsDone);
}

void SliderDifferenceWidget::Bind(SliderDifferenceWidgetSettings model) {
    model_ = std::move(model);
    SetText(titleLabel, model_.Title);
    // The labels show the model's numbers directly, so a value above MaxValue is still printed in
    // full while its slider stops at the maximum.
    SetText(valueLabel, Engine::FormatNumber(model_.Value, "F1"));
    SetText(additionalValueLabel, Engine::FormatNumber(model_.AdditionalValue, "F1"));
    // The maximum first, so the values are not clamped to the old range.
    for (auto* s : {slider.Get(), additionalSlider.Get()})
        if (s) s->SetMaxValue(model_.MaxValue);
    if (auto* s = slider.Get()) s->SetValue(model_.Value);
    if (auto* s = additionalSlider.Get()) s->SetValue(model_.AdditionalValue);
}

void SplitterWidget::Bind(SplitterWidgetSettings model) {
    model_ = model;
    SetActive(splitter, model_.IsShow);
}

}  // namespace UI
