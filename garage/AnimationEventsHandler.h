#pragma once
// Sits beside an animator on another object than the character's entity and passes the clips'
// "HandleAnimationEnd" events on to that entity as AnimationEndedEvent.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "framework/entities/IEntity.h"
#include "garage/EntityShare.h"

namespace Boltwick::Animation {

class AnimationEventsHandler : public Engine::Component, public Engine::AnimationEventTarget {
public:
    AnimationEventsHandler();
    AnimationEventsHandler(const AnimationEventsHandler& other);

    // Keeps the entity (without keeping it alive).
    void Bind(const std::shared_ptr<Halcyra::Entities::IEntity>& entity) { _entity = entity; }
    // Sends AnimationEndedEvent to the bound entity while it is alive.
    void HandleAnimationEnd();

private:
    Garage::EntityHandle _entity;
};

}  // namespace Boltwick::Animation
