#pragma once
// Takes the inventory data when it wakes and does nothing else: the backend keeps no inventory.
// No scene registers it.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "garage/model/DataInventory.h"

namespace Boltwick::Inventory::Systems {

class InventoryServerSyncSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    void OnAwake() override;

private:
    std::shared_ptr<DataInventory> _dataInventory;
};

}  // namespace Boltwick::Inventory::Systems
