/*
 * Keeps one controller in context-local storage, where Awake puts it and Instance finds it, so
 * that other components can reach the car list.
 */
#include "garage/legacy/GarageController.h"

#include "engine/base/ContextLocal.h"
#include "engine/core/Object.h"

namespace {

struct ControllerInstance {
    Engine::Ref<GarageController> Value;
};

}  // namespace

GarageController* GarageController::Instance() { return Engine::ContextLocal<ControllerInstance>().Value.Get(); }

std::vector<std::int32_t> GarageController::GetCars() const {
    std::vector<std::int32_t> ids;
    ids.reserve(Cars.OwnedCars.size());
    for (::Cars car : Cars.OwnedCars) ids.push_back(static_cast<std::int32_t>(car));
    return ids;
}

void GarageController::Awake() {
    auto& instance = Engine::ContextLocal<ControllerInstance>().Value;
    // The reference reads null once its controller is destroyed, which lets a later one register.
    if (instance.Get() == nullptr) instance = this;
}
