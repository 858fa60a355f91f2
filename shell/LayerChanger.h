#pragma once
// Puts its own scene object, when it wakes, on the layer a mask names: the base-2 logarithm of
// the mask, truncated (a one-bit mask gives that bit's index, an empty mask layer 0).
#include <cstdint>

#include "engine/core/Component.h"

namespace Boltwick::Game {

class LayerChanger : public Engine::Component {
public:
    uint32_t layer = 0;

    // The layer of a mask; a mask whose top bit is set is layer 31.
    static int32_t LayerOf(uint32_t mask);

protected:
    void Awake() override;
};

}  // namespace Boltwick::Game
