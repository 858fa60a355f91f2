#pragma once
// The current garage's equipment levels and the equipment objects of the garage scene: the
// level-1 items count as owned from the first frame, a bought item sets its kind's level, a
// reload raises each kind to the highest owned level, and each kind's object of the garage's
// level is the one switched on.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageInitEquipmentSystem : public Halcyra::Managers::SystemBase,
                                  public Halcyra::IAwake,
                                  public Halcyra::IStart,
                                  public Halcyra::IListen<GarageSpawnedEvent>,
                                  public Halcyra::IListen<AddEquipmentEvent>,
                                  public Halcyra::IListen<EquipmentListUpdatedEvent> {
public:
    void OnAwake() override;
    // Owns every item of All whose level is 1 or less.
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    // Takes the scene equipment of the garage's entity (none without one), then shows the
    // event's garage.
    void handleCallback(GarageSpawnedEvent arguments) override;
    // The current garage's level of the item's kind becomes the item's level, also a lower one;
    // kind None (or one the garage has no level for) changes nothing. Then shows the current
    // garage. Heard before GarageEquipmentManagingSystem stores the item.
    void handleCallback(AddEquipmentEvent arguments) override;
    // Raises the current garage's level of each owned entry's kind to the entry's level (never
    // lowers one), then shows the current garage.
    void handleCallback(EquipmentListUpdatedEvent arguments) override;

private:
    // For each kind (lifters, workbenches, computers, cameras), object i is on exactly when the
    // garage's level of the kind is i + 1. Nothing without scene equipment or a garage.
    void Refresh(const IGarage* garage) const;

    std::shared_ptr<DataGarage> _dataGarage;
    std::shared_ptr<DataGarageEquipment> _dataGarageEquipment;
    // The loaded garage scene's; none before the first spawn.
    std::shared_ptr<DataGarageSceneEquipment> _sceneEquipment;
};

}  // namespace Boltwick::Garage::Systems
