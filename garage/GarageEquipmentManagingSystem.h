#pragma once
// Applies the equipment events to the owned equipment.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageEquipmentManagingSystem : public Halcyra::Managers::SystemBase,
                                      public Halcyra::IAwake,
                                      public Halcyra::IListen<AddEquipmentEvent>,
                                      public Halcyra::IListen<RemoveEquipmentEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Owns the item and appends (instance id, item) without looking for the key, so an item
    // bought through the equipment window is held twice (under 0 and its instance id) until the
    // next load. An event without an item changes nothing.
    void handleCallback(AddEquipmentEvent arguments) override;
    // Removes the first entry of the instance id; nothing without one.
    void handleCallback(RemoveEquipmentEvent arguments) override;

private:
    std::shared_ptr<DataGarageEquipment> _dataGarageEquipment;
};

}  // namespace Boltwick::Garage::Systems
