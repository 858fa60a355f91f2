#pragma once
// A car's stats on a screen (the showroom window and the garage window): the drive type's name,
// the mass, and three values each with a slider that moves smoothly to value / maximum.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/model/CarStats.h"

namespace Boltwick::Garage {

class CarStatsView : public Engine::Component {
public:
    CarStats Model;

    void Bind(const CarStats& stats);

    // Optional.
    Engine::Ref<Engine::Text> driveTypeLabel;
    Engine::Ref<Engine::Text> massLabel;
    Engine::Ref<Engine::Text> accelerationValue;
    Engine::Ref<Engine::Slider> accelerationSlider;
    Engine::Ref<Engine::Text> maxSpeedValue;
    Engine::Ref<Engine::Slider> maxSpeedSlider;
    Engine::Ref<Engine::Text> controllsValue;
    Engine::Ref<Engine::Slider> controllsSlider;
};

}  // namespace Boltwick::Garage
