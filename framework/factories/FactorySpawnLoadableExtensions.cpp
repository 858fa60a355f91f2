/*
 * Forwards spawn and release requests to the loadable factory of the current Core. It turns the
 * factory's false answer into a call of onFailed, so callers hear of refusals and of later load
 * failures through one callback. Spawns given only a parent first derive a pose from it, and
 * releases reduce an entity or a transform to its scene object before handing it over.
 */
#include "framework/factories/FactorySpawnLoadableExtensions.h"

#include <utility>

#include "engine/core/Transform.h"
#include "framework/core/Core.h"
#include "framework/entities/DataTransform.h"
#include "framework/entities/IEntity.h"
#include "framework/entities/SceneEntity.h"

namespace Halcyra::Loadables {

namespace {

// A null or destroyed parent gives the origin and the identity rotation, so position and rotation
// are set whatever the caller passes.
void PoseOf(Engine::Transform* parent, Engine::Vector3& position, Engine::Quaternion& rotation) {
    const bool alive = Engine::IsAlive(parent);
    position = alive ? parent->Position() : Engine::Vector3::Zero();
    rotation = alive ? parent->Rotation() : Engine::Quaternion::Identity();
}

}  // namespace

FactorySpawnLoadable* FactorySpawnLoadableExtensions::Factory() { return Core::Get<FactorySpawnLoadable>(); }

void FactorySpawnLoadableExtensions::SpawnLoadable(const void* sender, Enums::ObjectsId id, Engine::Vector3 position,
                                                   Engine::Quaternion rotation, OnDone onDone, OnFailed onFailed) {
    SpawnLoadable(sender, id, position, rotation, nullptr, std::move(onDone), std::move(onFailed));
}

void FactorySpawnLoadableExtensions::SpawnLoadable(const void* sender, Enums::ObjectsId id, Engine::Vector3 position,
                                                   Engine::Quaternion rotation, Engine::Transform* parent,
                                                   OnDone onDone, OnFailed onFailed) {
    (void)sender;
    FactorySpawnLoadable* factory = Factory();
    if (factory == nullptr) return;
    // onFailed is moved into the factory below, so a copy is kept for a refusal. The two do not
    // both run: false means no load was started, while true leaves any failure to the factory's
    // completion.
    OnFailed failed = onFailed;
    if (!factory->Spawn(id, position, rotation, parent, std::move(onDone), std::move(onFailed)) && failed) failed();
}

void FactorySpawnLoadableExtensions::SpawnLoadable(const void* sender, Enums::ObjectsId id, Engine::Transform* parent,
                                                   OnDone onDone, OnFailed onFailed) {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    PoseOf(parent, position, rotation);
    // Goes through the overload with a pose so that the missing factory and the refusal are
    // handled there.
    SpawnLoadable(sender, id, position, rotation, parent, std::move(onDone), std::move(onFailed));
}

void FactorySpawnLoadableExtensions::SpawnLoadable(const void* sender, Enums::ObjectsId id, Engine::Transform* parent,
                                                   Engine::Vector3 scale, OnDone onDone, OnFailed onFailed) {
    (void)sender;
    FactorySpawnLoadable* factory = Factory();
    if (factory == nullptr) return;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    PoseOf(parent, position, rotation);
    OnFailed failed = onFailed;
    // The factory takes scale before parent here, the reverse of this function's own order. The
    // copy in failed serves a refusal, as in the unscaled spawn.
    if (!factory->Spawn(id, position, rotation, scale, parent, std::move(onDone), std::move(onFailed)) && failed)
        failed();
}

void FactorySpawnLoadableExtensions::ReleaseAsLoadable(const void* sender, Engine::SceneObject* obj) {
    (void)sender;
    // No liveness test is needed, because ReturnInstance ignores a null or destroyed object.
    if (FactorySpawnLoadable* factory = Factory()) factory->ReturnInstance(obj);
}

void FactorySpawnLoadableExtensions::ReleaseAsLoadable(const void* sender, Entities::IEntity* entity) {
    (void)sender;
    FactorySpawnLoadable* factory = Factory();
    if (factory == nullptr || entity == nullptr) return;
    Engine::SceneObject* obj = nullptr;
    // The scene entity is tried first, and liveness is tested before gameObject() is called. A
    // destroyed one leaves obj null and does not fall through to the DataTransform branch.
    if (auto* sceneEntity = dynamic_cast<Framework::Entities::SceneEntity*>(entity)) {
        obj = Engine::IsAlive(sceneEntity) ? sceneEntity->gameObject() : nullptr;
    } else if (auto* data = entity->Get<Components::DataTransform>()) {
        // A transform that is unset or already destroyed reads as null, so obj stays null and
        // nothing is released.
        if (Engine::Transform* transform = data->Value.Get()) obj = transform->gameObject();
    }
    if (obj != nullptr) factory->ReturnInstance(obj);
}

void FactorySpawnLoadableExtensions::ReleaseAsLoadable(const void* sender, Engine::Transform* transform) {
    (void)sender;
    FactorySpawnLoadable* factory = Factory();
    // The transform must be alive before it is asked for its object; a null one stops here too.
    if (factory != nullptr && Engine::IsAlive(transform)) factory->ReturnInstance(transform->gameObject());
}

}  // namespace Halcyra::Loadables
