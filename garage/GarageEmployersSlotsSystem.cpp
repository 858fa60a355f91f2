/*
 * Derives the free employee places from the current garage and the hired list, and stores them in
 * the slot data that also holds the free car places. The data is fetched at awake, before the
 * first-frame recount; afterwards employee events and garage spawns lead to the same full recount,
 * with no earlier result feeding into it.
 */
#include "garage/GarageEmployersSlotsSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void GarageEmployersSlotsSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    _dataGarageSlots = FetchFromCore<DataGarageSlots>();
    _dataEmployers = FetchFromCore<Career::DataEmployers>();
}

void GarageEmployersSlotsSystem::OnStart() {
    Recount();
}

void GarageEmployersSlotsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Career::AddEmployerEvent>(this);
    EventsExtensions::ListenGlobalEvent<Career::RemoveEmployerEvent>(this);
    EventsExtensions::ListenGlobalEvent<Career::EmployersListUpdatedEvent>(this);
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
}

// Mirrors Activate: an event type added there needs its counterpart here, or the system stays
// subscribed after it is deactivated.
void GarageEmployersSlotsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::AddEmployerEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Career::RemoveEmployerEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Career::EmployersListUpdatedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
}

void GarageEmployersSlotsSystem::handleCallback(Career::AddEmployerEvent) {
    Recount();
}

void GarageEmployersSlotsSystem::handleCallback(Career::RemoveEmployerEvent) {
    Recount();
}

void GarageEmployersSlotsSystem::handleCallback(Career::EmployersListUpdatedEvent) {
    Recount();
}

void GarageEmployersSlotsSystem::handleCallback(GarageSpawnedEvent) {
    Recount();
}

void GarageEmployersSlotsSystem::Recount() const {
    // The holder can exist while its garage is still null, so both are tested; the stored number
    // is then left alone.
    if (_dataGarage == nullptr || _dataGarage->Value == nullptr || _dataGarageSlots == nullptr ||
        _dataEmployers == nullptr)
        return;
    // 2 places and 3 hires give -1, which is not raised to 0.
    _dataGarageSlots->FreeEmployerSlots =
        _dataGarage->Value->EmployersSlotsCount() - _dataEmployers->Hired.Count();
}

}  // namespace Boltwick::Garage::Systems
