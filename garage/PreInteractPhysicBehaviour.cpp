/*
 * Listens on its own entity for trigger contacts and passes both kinds through Announce, which
 * sends a different event type for each. The global event is the one InteractionSystem hears.
 */
#include "garage/PreInteractPhysicBehaviour.h"

#include "framework/entities/IEntity.h"
#include "framework/events/EventsExtensions.h"
#include "garage/DataInteraction.h"
#include "garage/EntityShare.h"
#include "garage/model/GarageInteractionEvents.h"

namespace Boltwick::Garage::Behaviours {

namespace {

using Halcyra::Entities::IEntity;

// E is PreInteractEvent or PreInteractStopEvent; it must be constructible from one shared entity
// pointer.
template <class E>
void Announce(IEntity* self, const std::shared_ptr<IEntity>& source) {
    if (self == nullptr || source == nullptr || source->Get<DataInteractor>() == nullptr) return;
    self->SendEvent(E{source});
    // Here the event holds the object itself, not the visitor. InteractionSystem checks that
    // entity for DataInteractor too, so the object must also carry it to become current.
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(self, E{EntityShare::Of(self)});
}

}  // namespace

void PreInteractPhysicBehaviour::Activate() {
    if (Entity == nullptr) return;
    Entity->ListenEvent<Halcyra::TriggerEnterEvent>(this);
    Entity->ListenEvent<Halcyra::TriggerExitEvent>(this);
}

void PreInteractPhysicBehaviour::Deactivate() {
    if (Entity == nullptr) return;
    Entity->UnlistenEvent<Halcyra::TriggerEnterEvent>(this);
    Entity->UnlistenEvent<Halcyra::TriggerExitEvent>(this);
}

void PreInteractPhysicBehaviour::handleCallback(Halcyra::TriggerEnterEvent event) {
    Announce<PreInteractEvent>(Entity, event.Source);
}

void PreInteractPhysicBehaviour::handleCallback(Halcyra::TriggerExitEvent event) {
    Announce<PreInteractStopEvent>(Entity, event.Source);
}

}  // namespace Boltwick::Garage::Behaviours
