/*
 * Subscribes the system to three employee events and the garage spawn event on activation, and
 * takes the same four subscriptions back on deactivation.
 */
#include "garage/GarageEmployersSystem.h"

#include "framework/events/EventsExtensions.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void GarageEmployersSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Career::AddEmployerEvent>(this);
    EventsExtensions::ListenGlobalEvent<Career::RemoveEmployerEvent>(this);
    EventsExtensions::ListenGlobalEvent<Career::EmployersListUpdatedEvent>(this);
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
}

// The list must match the one in Activate, or a subscription would outlast the active phase.
void GarageEmployersSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::AddEmployerEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Career::RemoveEmployerEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Career::EmployersListUpdatedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
}

}  // namespace Boltwick::Garage::Systems
