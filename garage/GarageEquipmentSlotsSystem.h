#pragma once
// The current garage's free equipment places: its place count minus the entries of the owned
// equipment (an item bought through the equipment window counts twice until the next load).
// Registered after GarageEquipmentManagingSystem, so each change is already applied.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageEquipmentSlotsSystem : public Halcyra::Managers::SystemBase,
                                   public Halcyra::IAwake,
                                   public Halcyra::IStart,
                                   public Halcyra::IListen<AddEquipmentEvent>,
                                   public Halcyra::IListen<RemoveEquipmentEvent>,
                                   public Halcyra::IListen<EquipmentListUpdatedEvent>,
                                   public Halcyra::IListen<GarageSpawnedEvent> {
public:
    void OnAwake() override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(AddEquipmentEvent arguments) override;
    void handleCallback(RemoveEquipmentEvent arguments) override;
    void handleCallback(EquipmentListUpdatedEvent arguments) override;
    void handleCallback(GarageSpawnedEvent arguments) override;

private:
    // Nothing without a current garage.
    void Recount() const;

    std::shared_ptr<DataGarage> _dataGarage;
    std::shared_ptr<DataGarageSlots> _dataGarageSlots;
    std::shared_ptr<DataGarageEquipment> _dataGarageEquipment;
};

}  // namespace Boltwick::Garage::Systems
