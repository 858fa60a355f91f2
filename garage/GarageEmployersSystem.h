/*
 * Registers for employee changes and garage spawns while active, with handlers whose empty bodies
 * leave the events without effect. The listener bases, the handlers and the two subscription
 * methods form one set, so an event type is added or removed in all of them together.
 */
#pragma once
// Hears the employee events and does nothing with them. No scene registers it.
#include "career/model/CareerEvents.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Garage::Systems {

// It keeps no state and fetches no data, so it needs no awake step.
class GarageEmployersSystem : public Halcyra::Managers::SystemBase,
                              public Halcyra::IListen<Career::AddEmployerEvent>,
                              public Halcyra::IListen<Career::RemoveEmployerEvent>,
                              public Halcyra::IListen<Career::EmployersListUpdatedEvent>,
                              public Halcyra::IListen<GarageSpawnedEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Career::AddEmployerEvent) override {}
    void handleCallback(Career::RemoveEmployerEvent) override {}
    void handleCallback(Career::EmployersListUpdatedEvent) override {}
    void handleCallback(GarageSpawnedEvent) override {}
};

}  // namespace Boltwick::Garage::Systems
