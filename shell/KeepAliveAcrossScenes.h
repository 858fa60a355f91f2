#pragma once
// Keeps its own scene object (its root, for a child) alive across scene loads, from the moment it
// wakes: the scene loader's objects sit on one.
#include "engine/core/Component.h"

namespace Boltwick::Game {

class KeepAliveAcrossScenes : public Engine::Component {
protected:
    void Awake() override;
};

}  // namespace Boltwick::Game
