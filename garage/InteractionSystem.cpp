/*
 * Two global events drive one shared field. An announced entity that passes the DataInteractor
 * check goes through Interact into CurrentObj, and the stop event for that same entity empties it
 * again.
 */
#include "garage/InteractionSystem.h"

#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

void InteractionSystem::OnAwake() { _data = FetchFromCore<DataInteraction>(); }

void InteractionSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<PreInteractEvent>(this);
    EventsExtensions::ListenGlobalEvent<PreInteractStopEvent>(this);
}

void InteractionSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<PreInteractEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<PreInteractStopEvent>(this);
}

void InteractionSystem::Interact(const std::shared_ptr<Halcyra::Entities::IEntity>& entity) {
    // Disabling keeps new objects from becoming current. The stop handler does not look at the
    // flag, so the current one can still be cleared.
    if (_data == nullptr || _data->IsDisabled) return;
    _data->CurrentObj = entity;
}

void InteractionSystem::handleCallback(PreInteractEvent event) {
    if (event.Value != nullptr && event.Value->Get<DataInteractor>() != nullptr) Interact(event.Value);
}

void InteractionSystem::handleCallback(PreInteractStopEvent event) {
    if (_data == nullptr) return;
    const auto current = _data->CurrentObj.Get();
    // Enter A, enter B, leave A: current is B by then, Equals fails and B stays.
    const bool same = current == nullptr ? event.Value == nullptr
                                         : event.Value != nullptr && current->Equals(event.Value.get());
    if (same) _data->CurrentObj = EntityHandle();
}

}  // namespace Boltwick::Garage::Systems
