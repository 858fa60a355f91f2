#pragma once
// The camera drag surface's global events, heard by the garage preview and showroom cameras.
#include "engine/base/Math.h"

namespace Boltwick::Game {

// True while a finger is down on the surface.
struct SetAllowCameraDragEvent {
    bool Value = false;
};

// One drag step, already scaled by the surface's sensitivity.
struct DragCameraEvent {
    Engine::Vector2 Delta;
};

}  // namespace Boltwick::Game
