#pragma once
// The placeholders of the owned cars on the garage scene's parking places: place i shows the i-th
// owned car (in the order of DataCars.Owned), except the car on show, whose place stays empty, as
// does the place of an entry without a car; cars beyond the places get none. Refreshed on the
// first frame, on every car added or removed (heard before CarsManagingSystem applies it, so the
// refresh shows the list as it was) and when a garage scene with an entity is spawned. A change
// of the car on show alone refreshes nothing.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageCarDummiesSystem : public Halcyra::Managers::SystemBase,
                               public Halcyra::IAwake,
                               public Halcyra::IStart,
                               public Halcyra::IListen<AddCarEvent>,
                               public Halcyra::IListen<RemoveCarEvent>,
                               public Halcyra::IListen<GarageSpawnedEvent> {
public:
    void OnAwake() override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(AddCarEvent arguments) override;
    void handleCallback(RemoveCarEvent arguments) override;
    // With an entity: takes its DataGarageCars, then refreshes. Without one: nothing.
    void handleCallback(GarageSpawnedEvent arguments) override;

private:
    // Gives the spawned placeholders back to the pool, then spawns the car's placeholder template
    // (DummyTemplateId) under each place as above. Nothing before a garage scene supplied its data.
    void Refresh();

    std::shared_ptr<DataCars> _dataCars;
    std::shared_ptr<DataCar> _dataCar;
    // The loaded garage scene's; none before the first spawn with an entity.
    std::shared_ptr<DataGarageCars> _garageCars;
};

}  // namespace Boltwick::Garage::Systems
