#pragma once
// Loads the showroom scene by itself when it wakes (for a scene that opens straight into the
// showroom): the scene added with no delays, its entity kept in the showroom's data and announced.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "garage/model/DataCarShowroom.h"

namespace Boltwick::Garage::Systems {

class CarShowroomLoadSceneSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    void OnAwake() override;
    void Dispose() override;

private:
    std::shared_ptr<DataCarShowroom> _data;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Boltwick::Garage::Systems
