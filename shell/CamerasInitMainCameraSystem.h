#pragma once
// Stores the scene's main camera in DataCamera when registered (nothing without a DataCamera).
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Boltwick::Game {

class CamerasInitMainCameraSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    void OnAwake() override;
};

}  // namespace Boltwick::Game
