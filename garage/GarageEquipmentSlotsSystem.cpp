/*
 * Keeps DataGarageSlots.FreeEquipmentSlots current for its readers. The start and four global
 * events all run the same recount, which reads the shared data afresh and remembers nothing
 * between calls, so a repeated event cannot make the number drift. Activate and Deactivate must
 * name the same event types, or a listener is left behind.
 */
#include "garage/GarageEquipmentSlotsSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void GarageEquipmentSlotsSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    _dataGarageSlots = FetchFromCore<DataGarageSlots>();
    _dataGarageEquipment = FetchFromCore<DataGarageEquipment>();
}

void GarageEquipmentSlotsSystem::OnStart() {
    Recount();
}

void GarageEquipmentSlotsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddEquipmentEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveEquipmentEvent>(this);
    EventsExtensions::ListenGlobalEvent<EquipmentListUpdatedEvent>(this);
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
}

void GarageEquipmentSlotsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddEquipmentEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveEquipmentEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<EquipmentListUpdatedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
}

void GarageEquipmentSlotsSystem::handleCallback(AddEquipmentEvent) {
    Recount();
}

void GarageEquipmentSlotsSystem::handleCallback(RemoveEquipmentEvent) {
    Recount();
}

void GarageEquipmentSlotsSystem::handleCallback(EquipmentListUpdatedEvent) {
    Recount();
}

void GarageEquipmentSlotsSystem::handleCallback(GarageSpawnedEvent) {
    Recount();
}

void GarageEquipmentSlotsSystem::Recount() const {
    // A missing garage or data object leaves the last stored number as it is; it is not reset to
    // zero.
    if (_dataGarage == nullptr || _dataGarage->Value == nullptr || _dataGarageSlots == nullptr ||
        _dataGarageEquipment == nullptr)
        return;
    // A garage with 6 places and 4 owned entries gives 2; the difference is stored as it comes,
    // with no floor at zero.
    _dataGarageSlots->FreeEquipmentSlots =
        _dataGarage->Value->EquipmentSlotsCount() - _dataGarageEquipment->Owned.Count();
}

}  // namespace Boltwick::Garage::Systems
