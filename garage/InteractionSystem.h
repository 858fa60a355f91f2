#pragma once
// Remembers the interactable object the walking player is at (DataInteraction.CurrentObj): an
// announced object that carries DataInteractor becomes current; leaving the current one clears it.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/entities/IEntity.h"
#include "framework/events/IListen.h"
#include "garage/DataInteraction.h"
#include "garage/model/GarageInteractionEvents.h"

namespace Boltwick::Garage::Systems {

class InteractionSystem : public Halcyra::Managers::SystemBase,
                          public Halcyra::IAwake,
                          public Halcyra::IListen<PreInteractEvent>,
                          public Halcyra::IListen<PreInteractStopEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    // Makes the entity current unless interaction is disabled.
    void Interact(const std::shared_ptr<Halcyra::Entities::IEntity>& entity);
    void handleCallback(PreInteractEvent event) override;
    void handleCallback(PreInteractStopEvent event) override;

private:
    std::shared_ptr<DataInteraction> _data;
};

}  // namespace Boltwick::Garage::Systems
