/*
 * Fetches the shared inventory data once on waking and listens to no events.
 */
#include "garage/InventoryServerSyncSystem.h"

#include "garage/SystemData.h"

namespace Boltwick::Inventory::Systems {

void InventoryServerSyncSystem::OnAwake() {
    _dataInventory = Garage::Systems::FetchFromCore<DataInventory>();
}

}  // namespace Boltwick::Inventory::Systems
