#pragma once
// The opened cars in the local save: loaded when the system wakes, stored when it is disposed. No
// scene registers it yet, so the opened cars come from the scene's car group alone.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "garage/model/GarageData.h"

namespace Boltwick::Garage::Systems {

class SaveLoadCarsSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    // Nothing without DataCars. With a saved list that is not empty, exactly its cars (in
    // catalogue order) are opened and every other is locked; without one, the cars open by
    // default are.
    void OnAwake() override;
    // The saved ids, then the ids of the opened cars not in them yet (nothing without a save
    // record or DataCars).
    void Dispose() override;

private:
    std::shared_ptr<DataCars> _dataCars;
};

}  // namespace Boltwick::Garage::Systems
