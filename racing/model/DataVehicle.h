#pragma once
// A car entity's vehicle: the controller that drives it (its engine among the rest).
#include "engine/core/Object.h"
#include "engine/vehicle/CarController.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Game {

class DataVehicle final : public Components::DataComponent<DataVehicle> {
public:
    // None for a car without a controller.
    Engine::Ref<Engine::CarController> Controller;
};

}  // namespace Boltwick::Game
