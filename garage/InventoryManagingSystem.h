#pragma once
// Keeps the held items as the tuning announces them: an item added once per object, an item
// object removed.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/DataInventory.h"
#include "garage/model/InventoryEvents.h"

namespace Boltwick::Inventory::Systems {

class InventoryManagingSystem : public Halcyra::Managers::SystemBase,
                                public Halcyra::IAwake,
                                public Halcyra::IListen<AddItemEvent>,
                                public Halcyra::IListen<RemoveItemEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Appends the item unless Items already holds that very object (another object of the same
    // id is appended).
    void handleCallback(AddItemEvent arguments) override;
    // Removes the item object when held.
    void handleCallback(RemoveItemEvent arguments) override;

private:
    std::shared_ptr<DataInventory> _dataInventory;
};

}  // namespace Boltwick::Inventory::Systems
