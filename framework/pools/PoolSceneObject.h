#pragma once
// The scene's pool of spawned scene objects, one stack per template, parked inactive under the
// scene object "Pools" (made by the scene starter). Copies are recognised by instance id.
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "framework/pools/ScenePool.h"

namespace Halcyra::Pools {

class PoolSceneObject : public ScenePool<Engine::SceneObject> {
public:
    explicit PoolSceneObject(Engine::Transform* parent);

protected:
    // OnCreate of the object's first poolable component, while it is still inactive under the
    // parent; then the detach to the scene root keeping its world pose; then the activation.
    void GetStuff(Engine::SceneObject* instance) override;
    // The instance id; -1 for a missing or destroyed object.
    int32_t GetId(const Engine::SceneObject* instance) const override;
    // Deactivates, then parks under the parent keeping the local pose. Missing or destroyed:
    // nothing.
    void ReturnStuff(Engine::SceneObject* instance) override;
};

}  // namespace Halcyra::Pools
