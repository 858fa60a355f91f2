/*
 * Applies add and remove events to the owned list fetched at awake. Adding also marks the item
 * itself as owned, while removing drops the list entry and leaves the item's own mark alone.
 */
#include "garage/GarageEquipmentManagingSystem.h"

#include <utility>

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void GarageEquipmentManagingSystem::OnAwake() {
    _dataGarageEquipment = FetchFromCore<DataGarageEquipment>();
}

void GarageEquipmentManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddEquipmentEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveEquipmentEvent>(this);
}

void GarageEquipmentManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddEquipmentEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveEquipmentEvent>(this);
}

void GarageEquipmentManagingSystem::handleCallback(AddEquipmentEvent arguments) {
    if (_dataGarageEquipment == nullptr || arguments.Value == nullptr) return;
    // This must come before the next line, which moves the item out of the event.
    arguments.Value->Own();
    _dataGarageEquipment->Owned.Add(arguments.InstanceId, std::move(arguments.Value));
}

void GarageEquipmentManagingSystem::handleCallback(RemoveEquipmentEvent arguments) {
    if (_dataGarageEquipment == nullptr) return;
    // If one item is held under 0 and 41, removing 41 leaves the entry under 0.
    _dataGarageEquipment->Owned.Remove(arguments.InstanceId);
}

}  // namespace Boltwick::Garage::Systems
