#pragma once
// The vehicle package's scene manager: which car the player drives. It may hold the controller of
// a template, which it only keeps and never drives. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/vehicle/CarController.h"

namespace Engine {

class VehicleSceneManager : public Component {
public:
    VehicleSceneManager() = default;
    VehicleSceneManager(const VehicleSceneManager&) = default;

    // The first manager on an object active in hierarchy in the loaded scenes; null when none.
    static VehicleSceneManager* Instance();

    // Null when none is set or the car is gone.
    CarController* ActivePlayerVehicle() const { return activePlayerVehicle_.Get(); }
    void SetActivePlayerVehicle(CarController* vehicle) { activePlayerVehicle_ = vehicle; }

private:
    Ref<CarController> activePlayerVehicle_;
};

}  // namespace Engine
