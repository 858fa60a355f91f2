#pragma once
// The events on a walking character's own bus that tie its AI behaviours together.
#include "engine/base/Math.h"
#include "garage/AIData.h"

namespace Boltwick::AI {

// The character is now in this state.
struct AIStateSetEvent {
    AIStates Value = AIStates::Idle;
};

// Walk to this point.
struct MoveToPointEvent {
    Engine::Vector3 Value;
};

// Choose the next target; unless IsIgnoreAll, only when not already on the way to one.
struct PatrollingStartEvent {
    bool IsIgnoreAll = false;
};

// The point walked to is reached.
struct PointReachedEvent {};

}  // namespace Boltwick::AI
