/*
 * Recomputes the free car places in full from the current garage and the owned list, instead of
 * counting up or down. The handlers ignore what their event carries and run the same recount, so a
 * repeated event cannot make the number drift. What counts is the state of the list at the moment
 * the event is heard.
 */
#include "garage/GarageCarSlotsSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

// These holders are kept for good, but the garage inside is read anew at each recount, so a change
// of garage is picked up.
void GarageCarSlotsSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    _dataGarageSlots = FetchFromCore<DataGarageSlots>();
    _dataCars = FetchFromCore<DataCars>();
}

void GarageCarSlotsSystem::OnStart() {
    Recount();
}

void GarageCarSlotsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<CarsListUpdatedEvent>(this);
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
    EventsExtensions::ListenGlobalEvent<Menu::SetMenuStateEvent>(this);
}

void GarageCarSlotsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<CarsListUpdatedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Menu::SetMenuStateEvent>(this);
}

void GarageCarSlotsSystem::handleCallback(AddCarEvent) {
    Recount();
}

void GarageCarSlotsSystem::handleCallback(RemoveCarEvent) {
    Recount();
}

void GarageCarSlotsSystem::handleCallback(CarsListUpdatedEvent) {
    Recount();
}

void GarageCarSlotsSystem::handleCallback(GarageSpawnedEvent) {
    Recount();
}

void GarageCarSlotsSystem::handleCallback(Menu::SetMenuStateEvent) {
    Recount();
}

void GarageCarSlotsSystem::Recount() const {
    // With any part missing, the former number stays as it was.
    if (_dataGarage == nullptr || _dataGarage->Value == nullptr || _dataGarageSlots == nullptr ||
        _dataCars == nullptr)
        return;
    // 3 places and 5 owned cars give -2. An entry without a car still counts.
    _dataGarageSlots->FreeCarSlots = _dataGarage->Value->CarSlotsCount() - _dataCars->Owned.Count();
}

}  // namespace Boltwick::Garage::Systems
