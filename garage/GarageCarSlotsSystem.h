#pragma once
// The current garage's free car places: its place count minus the owned cars, negative when more
// are owned than fit. Recounted on the first frame, on every car change, garage spawn and menu
// state request.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "shell/MenuState.h"

namespace Boltwick::Garage::Systems {

class GarageCarSlotsSystem : public Halcyra::Managers::SystemBase,
                             public Halcyra::IAwake,
                             public Halcyra::IStart,
                             public Halcyra::IListen<AddCarEvent>,
                             public Halcyra::IListen<RemoveCarEvent>,
                             public Halcyra::IListen<CarsListUpdatedEvent>,
                             public Halcyra::IListen<GarageSpawnedEvent>,
                             public Halcyra::IListen<Menu::SetMenuStateEvent> {
public:
    void OnAwake() override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(AddCarEvent arguments) override;
    void handleCallback(RemoveCarEvent arguments) override;
    void handleCallback(CarsListUpdatedEvent arguments) override;
    void handleCallback(GarageSpawnedEvent arguments) override;
    void handleCallback(Menu::SetMenuStateEvent arguments) override;

private:
    // Nothing without a current garage.
    void Recount() const;

    std::shared_ptr<DataGarage> _dataGarage;
    std::shared_ptr<DataGarageSlots> _dataGarageSlots;
    std::shared_ptr<DataCars> _dataCars;
};

}  // namespace Boltwick::Garage::Systems
