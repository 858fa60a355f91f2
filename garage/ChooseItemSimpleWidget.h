#pragma once
// Two names with a previous and a next button (the garage window's car chooser).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Boltwick::Garage {

struct ChooseItemSimpleWidgetSettings {
    std::string FirstName;
    std::string SecondName;
    bool IsFirst = false;
    bool IsLast = false;
};

class ChooseItemSimpleWidget : public Engine::Component {
public:
    ChooseItemSimpleWidgetSettings Model;

    // Editor-set.
    Engine::Ref<Engine::Button> previousButton;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Text> firstLabel;
    Engine::Ref<Engine::Text> secondLabel;

    Engine::Button* PreviousButton() const { return previousButton.Get(); }
    Engine::Button* NextButton() const { return nextButton.Get(); }

    void Bind(ChooseItemSimpleWidgetSettings model);
    // Replaces every click listener of the two buttons; a missing action does nothing.
    void InitActions(std::function<void()> previousAction, std::function<void()> nextAction);
};

}  // namespace Boltwick::Garage
