/*
 * Runs a group of child transitions side by side: Play counts the children and starts them, each
 * child's end lowers the count, and zero runs the caller's callback.
 */
#include "ui_framework/screens/MultiTransition.h"

#include <utility>

#include "engine/core/Transform.h"

namespace Halcyra::UI {

void MultiTransition::Init(Engine::Transform* transform) {
    (void)transform;
    for (auto& t : transitions)
        if (auto* child = t.Get()) child->Init(child->transform());
}

void MultiTransition::Play(Engine::Transform* transform, std::function<void()> callback) {
    (void)transform;
    Cancel();
    _callback = std::move(callback);
    // Set before any child starts, because a child with nothing to animate may call back from
    // inside its own Play.
    _activeTransitions = static_cast<int32_t>(transitions.size());
    if (transitions.empty() && _callback) _callback();
    // A child can finish after this component is destroyed, so its callback checks the reference
    // before touching members.
    Engine::Ref<Engine::Component> self(this);
    for (auto& t : std::vector<Engine::Ref<ATransition>>(transitions))
        if (auto* child = t.Get())
            child->Play(child->transform(), [this, self] {
                if (self) TransitionDone();
            });
}

void MultiTransition::TransitionDone() {
    --_activeTransitions;
    if (_activeTransitions <= 0 && _callback) _callback();
}

void MultiTransition::Cancel() {
    for (auto& t : transitions)
        if (auto* child = t.Get()) child->Cancel();
}

}  // namespace Halcyra::UI
