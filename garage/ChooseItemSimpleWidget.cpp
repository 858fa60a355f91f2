/*
 * Shows two names and wires two buttons; binding and wiring are independent, so new names leave
 * the click actions as they were.
 */
#include "garage/ChooseItemSimpleWidget.h"

#include <utility>

#include "framework/extensions/ButtonExtensions.h"

namespace Boltwick::Garage {

void ChooseItemSimpleWidget::Bind(ChooseItemSimpleWidgetSettings model) {
    Model = std::move(model);
    if (auto* t = firstLabel.Get()) t->SetText(Model.FirstName);
    if (auto* t = secondLabel.Get()) t->SetText(Model.SecondName);
}

void ChooseItemSimpleWidget::InitActions(std::function<void()> previousAction, std::function<void()> nextAction) {
    // Wraps an action so that an empty one is tested at the click; calling an empty std::function
    // would throw std::bad_function_call.
    auto guard = [](std::function<void()> action) {
        return [action = std::move(action)] {
            if (action) action();
        };
    };
    ::Extensions::ButtonExtensions::SetOnClick(previousButton.Get(), guard(std::move(previousAction)));
    ::Extensions::ButtonExtensions::SetOnClick(nextButton.Get(), guard(std::move(nextAction)));
}

}  // namespace Boltwick::Garage
