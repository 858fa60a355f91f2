#pragma once
// The scene entity of a garage character. When it starts it routes its animator's clip ends to
// its own bus: through an AnimationEventsHandler on the animator's object when that is another
// object (one is added when missing), or straight to its own HandleAnimationEnd.
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "framework/entities/SceneEntity.h"

namespace Boltwick::Animation {

class SceneEntityHandlingAnimationEnd : public Framework::Entities::SceneEntity, public Engine::AnimationEventTarget {
public:
    SceneEntityHandlingAnimationEnd();
    SceneEntityHandlingAnimationEnd(const SceneEntityHandlingAnimationEnd& other);

    // Editor-set; Validate fills an empty one.
    Engine::Ref<Engine::Animator> animator;

    // Sends AnimationEndedEvent on its own bus.
    void HandleAnimationEnd();
    // The editor's set-up: an empty animator becomes the first animator among its children.
    void Validate();

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Boltwick::Animation
