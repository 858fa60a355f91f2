/*
 * Keeps DataInventory's Items by appending on AddItemEvent and erasing on RemoveItemEvent. Without
 * the inventory data both handlers do nothing.
 */
#include "garage/InventoryManagingSystem.h"

#include <algorithm>
#include <utility>

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Inventory::Systems {

using Halcyra::Extensions::EventsExtensions;

void InventoryManagingSystem::OnAwake() {
    _dataInventory = Garage::Systems::FetchFromCore<DataInventory>();
}

void InventoryManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddItemEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveItemEvent>(this);
}

void InventoryManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddItemEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveItemEvent>(this);
}

void InventoryManagingSystem::handleCallback(AddItemEvent arguments) {
    if (_dataInventory == nullptr) return;
    auto& items = _dataInventory->Items;
    // The search needs the event's pointer intact, so it has to come before the move below.
    if (std::find(items.begin(), items.end(), arguments.Value) != items.end()) return;
    items.push_back(std::move(arguments.Value));
}

void InventoryManagingSystem::handleCallback(RemoveItemEvent arguments) {
    if (_dataInventory == nullptr) return;
    auto& items = _dataInventory->Items;
    const auto held = std::find(items.begin(), items.end(), arguments.Value);
    // Erases one entry, the first match, and the items behind it move down a place; an item that
    // is not held changes nothing.
    if (held != items.end()) items.erase(held);
}

}  // namespace Boltwick::Inventory::Systems
