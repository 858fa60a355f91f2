#pragma once
// The garage preview's own global events: stepping through the owned cars, and the preview model
// having arrived.
#include <memory>

#include "engine/core/SceneObject.h"
#include "framework/entities/IEntity.h"

namespace Boltwick::Garage {

// Preview the next owned car (the last wraps to the first).
struct ChooseNextCarEvent {};

// Preview the previous owned car (the first wraps to the last).
struct ChoosePreviousCarEvent {};

// A preview car model has arrived; Entity is its scene entity, or none.
struct CarSpawnedEvent {
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
    Engine::Ref<Engine::SceneObject> SceneObject;
};

}  // namespace Boltwick::Garage
