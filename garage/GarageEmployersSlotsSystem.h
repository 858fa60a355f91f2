#pragma once
// The current garage's free employee places: its place count minus the hires, negative when more
// are hired than fit. Registered before the employee systems, so a hire is counted at the next
// recount, not at its own event.
#include <memory>

#include "career/model/CareerEvents.h"
#include "career/model/DataEmployers.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageEmployersSlotsSystem : public Halcyra::Managers::SystemBase,
                                   public Halcyra::IAwake,
                                   public Halcyra::IStart,
                                   public Halcyra::IListen<Career::AddEmployerEvent>,
                                   public Halcyra::IListen<Career::RemoveEmployerEvent>,
                                   public Halcyra::IListen<Career::EmployersListUpdatedEvent>,
                                   public Halcyra::IListen<GarageSpawnedEvent> {
public:
    void OnAwake() override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Career::AddEmployerEvent arguments) override;
    void handleCallback(Career::RemoveEmployerEvent arguments) override;
    void handleCallback(Career::EmployersListUpdatedEvent arguments) override;
    void handleCallback(GarageSpawnedEvent arguments) override;

private:
    // Nothing without a current garage or the employee data.
    void Recount() const;

    std::shared_ptr<DataGarage> _dataGarage;
    std::shared_ptr<DataGarageSlots> _dataGarageSlots;
    std::shared_ptr<Career::DataEmployers> _dataEmployers;
};

}  // namespace Boltwick::Garage::Systems
