/*
 * Turns a clip's end event, registered under its function name, into an AnimationEndedEvent on the
 * bound entity's own bus. With no entity bound, or once it is gone, the clip's event is dropped.
 */
#include "garage/AnimationEventsHandler.h"

#include "garage/AnimationBehaviours.h"
#include "garage/AnimationEvents.h"

namespace Boltwick::Animation {

AnimationEventsHandler::AnimationEventsHandler() {
    RegisterAnimationEvent(kAnimationEndFunction, &AnimationEventsHandler::HandleAnimationEnd);
}

// A copy starts unbound; its object's entity binds it.
AnimationEventsHandler::AnimationEventsHandler(const AnimationEventsHandler& other)
    : Component(other), AnimationEventTarget(other) {}

void AnimationEventsHandler::HandleAnimationEnd() {
    if (auto entity = _entity.Get()) entity->SendEvent(AnimationEndedEvent{});
}

}  // namespace Boltwick::Animation
