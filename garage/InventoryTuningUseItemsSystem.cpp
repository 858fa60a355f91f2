/*
 * Answers an EquipItemEvent with a RemoveItemEvent for the same item, which the inventory's
 * listeners for removals then act on.
 */
#include "garage/InventoryTuningUseItemsSystem.h"

#include <utility>

#include "framework/events/EventsExtensions.h"

namespace Boltwick::Inventory::Systems {

using Halcyra::Extensions::EventsExtensions;

void InventoryTuningUseItemsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<EquipItemEvent>(this);
}

void InventoryTuningUseItemsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<EquipItemEvent>(this);
}

// The event arrives by value, so its item can be moved into the new event.
void InventoryTuningUseItemsSystem::handleCallback(EquipItemEvent arguments) {
    EventsExtensions::SendGlobalEvent(
        this, RemoveItemEvent{arguments.CarInstanceId, 0, std::move(arguments.Value)});
}

}  // namespace Boltwick::Inventory::Systems
