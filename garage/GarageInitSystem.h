#pragma once
// Fetches the current garage and the equipment data when the menu scene wakes; nothing else yet.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageInitSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    void OnAwake() override;

private:
    std::shared_ptr<DataGarage> _dataGarage;
    std::shared_ptr<DataGarageEquipment> _dataGarageEquipment;
};

}  // namespace Boltwick::Garage::Systems
