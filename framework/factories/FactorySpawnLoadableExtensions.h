#pragma once
// The static front-end of FactorySpawnLoadable, looked up in the current Core on every use.
// Without a Core or a factory nothing happens and no callback runs. sender is not used.
#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "framework/factories/FactorySpawnLoadable.h"

namespace Halcyra::Entities {
class IEntity;
}

namespace Halcyra::Loadables {

class FactorySpawnLoadableExtensions {
public:
    using OnDone = FactorySpawnLoadable::OnDone;
    using OnFailed = FactorySpawnLoadable::OnFailed;

    // Each calls onFailed at once when the factory refuses the id, and passes it on to the factory
    // for a load that fails later.
    static void SpawnLoadable(const void* sender, Enums::ObjectsId id, Engine::Vector3 position,
                              Engine::Quaternion rotation, OnDone onDone, OnFailed onFailed);
    static void SpawnLoadable(const void* sender, Enums::ObjectsId id, Engine::Vector3 position,
                              Engine::Quaternion rotation, Engine::Transform* parent, OnDone onDone, OnFailed onFailed);
    // At the parent's world pose (the origin without a parent).
    static void SpawnLoadable(const void* sender, Enums::ObjectsId id, Engine::Transform* parent, OnDone onDone,
                              OnFailed onFailed);
    static void SpawnLoadable(const void* sender, Enums::ObjectsId id, Engine::Transform* parent,
                              Engine::Vector3 scale, OnDone onDone, OnFailed onFailed);

    // The factory's ReturnInstance of the object.
    static void ReleaseAsLoadable(const void* sender, Engine::SceneObject* obj);
    // A scene entity's own object; another entity's through its DataTransform (none: nothing).
    static void ReleaseAsLoadable(const void* sender, Entities::IEntity* entity);
    // The transform's object, when the transform is alive.
    static void ReleaseAsLoadable(const void* sender, Engine::Transform* transform);

private:
    static FactorySpawnLoadable* Factory();
};

}  // namespace Halcyra::Loadables
