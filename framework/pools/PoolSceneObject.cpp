/*
 * The hooks the scene pool calls around a copy's time in use: GetId keys templates and copies
 * alike, GetStuff wakes a copy being handed out, and ReturnStuff parks it, both when it is made
 * and when it comes back.
 */
#include "framework/pools/PoolSceneObject.h"

#include "framework/core/IPoolable.h"

namespace Halcyra::Pools {

PoolSceneObject::PoolSceneObject(Engine::Transform* parent) : ScenePool<Engine::SceneObject>(parent) {}

void PoolSceneObject::GetStuff(Engine::SceneObject* instance) {
    if (!Engine::IsAlive(instance)) return;
    if (auto* poolable = instance->GetComponent<IPoolable>()) poolable->OnCreate();
    // OnCreate may have destroyed or moved it; the engine defers destruction to the frame's end.
    instance->SetParent(nullptr, true);
    instance->SetActive(true);
}

int32_t PoolSceneObject::GetId(const Engine::SceneObject* instance) const {
    return Engine::IsAlive(instance) ? instance->GetInstanceID() : -1;
}

void PoolSceneObject::ReturnStuff(Engine::SceneObject* instance) {
    if (!Engine::IsAlive(instance)) return;
    instance->SetActive(false);
    // Once the parent is destroyed, copies wait inactive at the scene root.
    instance->SetParent(parent.Get() != nullptr ? parent->gameObject() : nullptr, false);
}

}  // namespace Halcyra::Pools
