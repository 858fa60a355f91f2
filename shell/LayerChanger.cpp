#include "shell/LayerChanger.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "framework/extensions/LayerExtensions.h"

namespace Boltwick::Game {

int32_t LayerChanger::LayerOf(uint32_t mask) {
    // A mask just below 2^32 rounds up to 2^32 in single precision; its highest layer is 31.
    return std::min(Halcyra::Extensions::LayerExtensions::GetLayerNumber(mask), 31);
}

void LayerChanger::Awake() {
    gameObject()->SetLayer(LayerOf(layer));
}

}  // namespace Boltwick::Game
