#pragma once
// Lets the screen turn between the two landscape orientations; no scene registers it yet.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Boltwick::Game {

class ScreenOrientationAutoRotationSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    void OnAwake() override;
};

}  // namespace Boltwick::Game
