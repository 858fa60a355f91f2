#pragma once
// The events on a garage character's own bus about its animations.
#include "engine/core/Object.h"
#include "engine/render/AnimatorController.h"

namespace Boltwick::Animation {

// A clip that does not loop has played to its end (its "HandleAnimationEnd" event fired).
struct AnimationEndedEvent {};

// Install this controller (the one of the employee's place).
struct SetAnimationControllerEvent {
    Engine::Ref<Engine::AnimatorController> Value;
};

}  // namespace Boltwick::Animation
