/*
 * Turns the end of an animation clip into an event on the entity's own bus. The constructor
 * registers the callback by name, and Start decides whether a handler on another object has to
 * forward to this entity.
 */
#include "garage/SceneEntityHandlingAnimationEnd.h"

#include "engine/core/SceneObject.h"
#include "garage/AnimationBehaviours.h"
#include "garage/AnimationEvents.h"
#include "garage/AnimationEventsHandler.h"
#include "garage/EntityShare.h"

namespace Boltwick::Animation {

SceneEntityHandlingAnimationEnd::SceneEntityHandlingAnimationEnd() {
    RegisterAnimationEvent(kAnimationEndFunction, &SceneEntityHandlingAnimationEnd::HandleAnimationEnd);
}

// Registers nothing itself; the registration is left to the copied AnimationEventTarget base.
SceneEntityHandlingAnimationEnd::SceneEntityHandlingAnimationEnd(const SceneEntityHandlingAnimationEnd& other)
    : SceneEntity(other), AnimationEventTarget(other), animator(other.animator) {}

void SceneEntityHandlingAnimationEnd::HandleAnimationEnd() { SendEvent(AnimationEndedEvent{}); }

void SceneEntityHandlingAnimationEnd::Validate() {
    if (animator.Get() == nullptr) animator = gameObject()->GetComponentInChildren<Engine::Animator>(true);
}

void SceneEntityHandlingAnimationEnd::Start() {
    SceneEntity::Start();
    Engine::Animator* own = animator.Get();
    if (own == nullptr || own->gameObject() == gameObject()) return;
    auto* handler = own->gameObject()->GetComponent<AnimationEventsHandler>();
    // A handler already on the animator's object is reused, so the object does not collect a
    // second one.
    if (handler == nullptr) handler = own->gameObject()->AddComponent<AnimationEventsHandler>();
    handler->Bind(Garage::EntityShare::Of(this));
}

void SceneEntityHandlingAnimationEnd::OnDestroy() {
    SceneEntity::OnDestroy();
    animator = nullptr;
}

}  // namespace Boltwick::Animation
