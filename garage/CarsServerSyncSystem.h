#pragma once
// Loads the car catalogue and then the player's cars from the backend when the menu scene wakes
// (it is registered last there), and marks the catalogue cars the player owns.
#include <memory>

#include "engine/tasks/Task.h"
#include "framework/core/LifeCycle.h"
#include "garage/SystemData.h"
#include "garage/model/GarageData.h"

namespace Boltwick::Garage::Systems {

class CarsServerSyncSystem : public AwaitingSystem, public Halcyra::IAwake {
public:
    // The catalogue replaces DataCars.All; then the player's cars replace Owned in answer order,
    // a car the catalogue lacks as an entry without a car (with a warning); every catalogue car
    // is owned or not as Owned says; then CarsListUpdatedEvent. A failed request ends the chain,
    // logged, with nothing changed by its step.
    void OnAwake() override;

private:
    static Engine::Task<void> Load(std::weak_ptr<CarsServerSyncSystem> weak);

    std::shared_ptr<DataCars> _dataCars;
};

}  // namespace Boltwick::Garage::Systems
