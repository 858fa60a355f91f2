#pragma once
// Puts the car chosen in the menu into a race scene's DataCar when the scene wakes.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Boltwick::Garage::Systems {

class ChoosedCarInitSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    // Without DataCar nothing. Else the chosen instance id and car; a record without a car falls
    // back to the first opened car (none without DataCars or opened cars).
    void OnAwake() override;
};

}  // namespace Boltwick::Garage::Systems
