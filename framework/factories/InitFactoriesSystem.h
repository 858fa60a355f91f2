#pragma once
// Registers in Core::Instance() every factory asset under "Factories/" in the built-in resources,
// in the order the engine gives them (a second factory of one exact type is not taken). No scene
// starter of the game uses it: the factories come in as the starters' modules.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Halcyra::Systems {

class InitFactoriesSystem : public Managers::SystemBase, public IAwake {
public:
    void OnAwake() override;
};

}  // namespace Halcyra::Systems
