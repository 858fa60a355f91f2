/*
 * Carries the held items between the save record and the shared DataInventory. OnAwake turns the
 * saved ids into items; Save turns the whole current list back into ids and runs on both item
 * events and from Dispose. Loading appends, so waking twice on the same data would add the items
 * again.
 */
#include "garage/InventorySaveLoadSystem.h"

#include <string>

#include "engine/base/Log.h"
#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"
#include "garage/model/InventoryExtensions.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Inventory::Systems {

using Halcyra::Extensions::EventsExtensions;

void InventorySaveLoadSystem::OnAwake() {
    _dataInventory = Garage::Systems::FetchFromCore<DataInventory>();
    const auto& gameData = Boltwick::Save::LocalStorage::GameData();
    if (gameData == nullptr || gameData->Items.empty() || _dataInventory == nullptr) return;
    const auto loaded = InventoryExtensions::GetItemsWithThisIds(&gameData->Items, &_dataInventory->All);
    std::string unknown;
    // Ids and loaded items are paired by index, so the lookup must return its entries in the saved
    // order and no more of them than there are ids.
    for (std::size_t i = 0; i < loaded->size(); ++i) {
        const std::int32_t id = gameData->Items[i];
        // 0 is an empty place the save wrote itself.
        if ((*loaded)[i] == nullptr && id != 0) unknown += (unknown.empty() ? "" : ", ") + std::to_string(id);
        // Null is appended as well, which keeps later items in place: if 9 is unknown in 5, 9, 7,
        // the 7 still lands third.
        _dataInventory->Items.push_back((*loaded)[i]);
    }
    if (!unknown.empty())
        Engine::Log::Warning(
            "[InventorySaveLoadSystem] saved items not in the catalogue become empty places: " + unknown);
}

void InventorySaveLoadSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddItemEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveItemEvent>(this);
}

void InventorySaveLoadSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddItemEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveItemEvent>(this);
}

// The event's item is ignored because Save rewrites the whole list.
void InventorySaveLoadSystem::handleCallback(AddItemEvent) {
    Save();
}

void InventorySaveLoadSystem::handleCallback(RemoveItemEvent) {
    Save();
}

void InventorySaveLoadSystem::Dispose() {
    Save();
    SystemBase::Dispose();
}

void InventorySaveLoadSystem::Save() const {
    const auto& gameData = Boltwick::Save::LocalStorage::GameData();
    if (gameData == nullptr || _dataInventory == nullptr) return;
    gameData->Items = InventoryExtensions::GetItemsIds(_dataInventory->Items);
}

}  // namespace Boltwick::Inventory::Systems
