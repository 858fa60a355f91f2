/*
 * Fills the parameter sliders. The parameters panel looks up its car's entry by CarID at Start and
 * passes the speed on to a slider panel, while the setter zeroes sliders at Awake.
 */
#include "garage/legacy/UICarParameterPanel.h"

#include "engine/core/SceneObject.h"

void UICarParameterPanel::Set(float value) {
    if (auto* s = slider.Get()) s->SetValue(value);
}

void UICarParametersPanel::Start() {
    CarID* car = gameObject()->GetComponentInParent<CarID>();
    CarsParameterData* data = parameterData.Get();
    if (car == nullptr || data == nullptr) return;
    auto entry = data->CarDatas.find(car->ID);
    if (entry == data->CarDatas.end()) return;
    // The name is set before "Speed" is looked up, so an entry without a speed still shows its
    // name.
    if (auto* label = CarName.Get()) label->SetText(entry->second.CarName());
    const auto& parameters = entry->second.CarParameters();
    auto speed = parameters.find("Speed");
    if (speed == parameters.end()) return;
    if (auto* panel = SpeedPanel.Get()) panel->Set(speed->second);
}

void CarsParameterSetter::Awake() {
    for (const auto& car : Cars) {
        CarID* id = car.Get();
        if (id == nullptr) continue;
        if (auto* panel = id->gameObject()->GetComponentInChildren<UICarParameterPanel>()) panel->Set(0);
    }
}
