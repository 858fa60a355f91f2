#pragma once
// The current garage's id in the local save: the saved garage becomes current when the menu scene
// wakes, and the current garage's id is stored when it ends.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageSaveLoadSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    // With a save record and a garage catalogue, the first garage whose id is GameData.GarageId
    // becomes current; with no match the scene's starting garage stays.
    void OnAwake() override;
    // GameData.GarageId = the current garage's id (0 for none), when a save record exists.
    void Dispose() override;

private:
    std::shared_ptr<DataGarage> _dataGarage;
    std::shared_ptr<DataGarages> _dataGarages;
    std::shared_ptr<DataGarageEquipment> _dataGarageEquipment;
};

}  // namespace Boltwick::Garage::Systems
