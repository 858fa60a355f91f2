#pragma once
// Applies the car events of the menu scene to the player's cars: a car added under its instance
// id, an instance removed, a car given for free (bought on the backend without charging money
// when a car place is free, else its price paid out and the store page asked for).
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/events/IListen.h"
#include "garage/SystemData.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Garage::Systems {

class CarsManagingSystem : public AwaitingSystem,
                           public Halcyra::IAwake,
                           public Halcyra::IListen<AddCarEvent>,
                           public Halcyra::IListen<AddFreeCarEvent>,
                           public Halcyra::IListen<RemoveCarEvent> {
public:
    // Takes DataCars; a car's sale value from now on counts the parts tuning mounted on it.
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Appends (the instance id, or the count of owned cars plus 1 for 0; the car) without looking
    // for the key, then CarsListUpdatedEvent.
    void handleCallback(AddCarEvent arguments) override;
    // With a free car place: the backend purchase, then AddCarEvent, PreviewCarEvent and the
    // callback. Without: AddMoneyEvent of the car's soft price, then ReviewShowEvent.
    void handleCallback(AddFreeCarEvent arguments) override;
    // Removes the first entry of the instance (nothing without one), then CarsListUpdatedEvent.
    void handleCallback(RemoveCarEvent arguments) override;

private:
    std::shared_ptr<DataCars> _dataCars;
};

}  // namespace Boltwick::Garage::Systems
