#pragma once
// An item fitted to a car leaves the inventory. No scene registers it.
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/InventoryEvents.h"

namespace Boltwick::Inventory::Systems {

class InventoryTuningUseItemsSystem : public Halcyra::Managers::SystemBase,
                                      public Halcyra::IListen<EquipItemEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    // RemoveItemEvent {the car's instance id, instance id 0, the item}.
    void handleCallback(EquipItemEvent arguments) override;
};

}  // namespace Boltwick::Inventory::Systems
