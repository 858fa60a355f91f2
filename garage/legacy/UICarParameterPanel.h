#pragma once
// The legacy garage's parameter sliders:
//  - UICarParameterPanel: one slider
//  - UICarParametersPanel: on its first frame, the name and speed of the car its parents are
//    tagged with (CarID); a car without an entry, or an entry without "Speed", shows nothing
//  - CarsParameterSetter: on waking, the first slider under each listed car goes to 0
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/legacy/CarID.h"
#include "garage/legacy/CarsParameterData.h"

class UICarParameterPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;

    // Nothing without a slider.
    void Set(float value);
};

class UICarParametersPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Text> CarName;
    Engine::Ref<UICarParameterPanel> SpeedPanel;
    Engine::Ref<CarsParameterData> parameterData;

protected:
    void Start() override;
};

class CarsParameterSetter : public Engine::Component {
public:
    std::vector<Engine::Ref<CarID>> Cars;

protected:
    void Awake() override;
};
