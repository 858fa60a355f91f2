#pragma once
// How a screen animates in and out, and the base of the transition components.
#include <functional>

#include "engine/core/Component.h"

namespace Engine {
class Transform;
}

namespace Halcyra::UI {

class ITransition {
public:
    virtual ~ITransition() = default;
    // Starts the animation; callback runs once when it ends (never after Cancel).
    virtual void Play(Engine::Transform* transform, std::function<void()> callback) = 0;
    // Stops the animation without running its callback.
    virtual void Cancel() = 0;
};

class ATransition : public Engine::Component, public ITransition {
public:
    ATransition() = default;
    ATransition(const ATransition&) = default;
    // Takes the transform the transition will move; the base keeps nothing.
    virtual void Init(Engine::Transform* transform) { (void)transform; }
};

}  // namespace Halcyra::UI
