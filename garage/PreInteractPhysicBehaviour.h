#pragma once
// Turns the trigger contacts of an interactable object into the pre-interaction events: an entity
// that carries DataInteractor coming near (or leaving) is announced on the object's own bus (with
// that entity) and then on the global bus (with the object's entity). Anything else is ignored.
#include "framework/entities/Behaviour.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/events/IListen.h"

namespace Boltwick::Garage::Behaviours {

class PreInteractPhysicBehaviour : public Halcyra::Behaviours::Behaviour,
                                   public Halcyra::IListen<Halcyra::TriggerEnterEvent>,
                                   public Halcyra::IListen<Halcyra::TriggerExitEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Halcyra::TriggerEnterEvent event) override;
    void handleCallback(Halcyra::TriggerExitEvent event) override;
};

}  // namespace Boltwick::Garage::Behaviours
