/*
 * Spawns copies of template objects by id through the scene-object pool of the current Core.
 * OnAwake fetches that pool and registers the templates; without a pool, spawning gives null and
 * returning does nothing. The two Spawn overloads differ in how they place a copy, in world space
 * or local to the parent, and in what they do when a node yields none.
 */
#include "framework/factories/FactorySpawn.h"

#include "engine/core/Transform.h"
#include "framework/core/Core.h"

namespace Halcyra::Detail {

void SpawnFactoryBase::OnAwake() {
    // The pool is looked up only here, so it must already be in the Core, and the factory must
    // wake again for each new Core.
    _pool = Core::Get<Pools::PoolSceneObject>();
    RegisterObjects();
}

void SpawnFactoryBase::RegisterObjects() {
    // The registration is meant to be done when this returns, so it runs here rather than as a
    // routine waiting for a later frame.
    if (_pool == nullptr) return;
    // By index, reading the length anew: a copy waking may change the list.
    for (size_t i = 0; i < Nodes.size(); ++i) {
        Engine::SceneObject* templateObject = Nodes[i].Template.Get();
        if (templateObject == nullptr) continue;
        _pool->Register(templateObject, Nodes[i].RegisterCount);
    }
}

Engine::SceneObject* SpawnFactoryBase::Spawn(Enums::ObjectsId id, Engine::Vector3 position,
                                             Engine::Quaternion rotation, Engine::Transform* parent) {
    if (_pool == nullptr) return nullptr;
    for (size_t i = 0; i < Nodes.size(); ++i) {
        if (Nodes[i].Id != id) continue;
        Engine::SceneObject* copy = _pool->GetInstance(Nodes[i].Template.Get()).Get();
        // Ends the search at the first matching node, while the overload below goes on to the
        // next.
        if (copy == nullptr) return nullptr;
        Engine::Transform* transform = copy->transform();
        transform->SetLocalScale(Engine::Vector3::One());
        transform->SetPosition(position);
        transform->SetRotation(rotation);
        // Parented last with the world pose kept: a copy placed at (5,0,0) stays there under a
        // plain parent at (2,0,0), with local position (3,0,0).
        transform->SetParent(Engine::IsAlive(parent) ? parent : nullptr, true);
        return copy;
    }
    return nullptr;
}

Engine::SceneObject* SpawnFactoryBase::Spawn(Enums::ObjectsId id, Engine::Transform* parent, Engine::Vector3 scale) {
    if (_pool == nullptr) return nullptr;
    for (size_t i = 0; i < Nodes.size(); ++i) {
        if (Nodes[i].Id != id) continue;
        Engine::SceneObject* copy = _pool->GetInstance(Nodes[i].Template.Get()).Get();
        if (copy == nullptr) continue;
        Engine::Transform* transform = copy->transform();
        transform->SetParent(Engine::IsAlive(parent) ? parent : nullptr, true);
        // Local values are written after parenting, which recomputes them to keep the world pose
        // and would overwrite earlier ones.
        transform->SetLocalScale(scale);
        transform->SetLocalPosition(Engine::Vector3::Zero());
        transform->SetLocalRotation(Engine::Quaternion::Identity());
        return copy;
    }
    return nullptr;
}

void SpawnFactoryBase::ReturnInstance(Engine::SceneObject* obj) {
    if (_pool != nullptr) _pool->ReturnInstance(obj);
}

Engine::SceneObject* SpawnFactoryBase::GetTemplate(Enums::ObjectsId id) const {
    for (const ObjectsSpawnNode& node : Nodes)
        if (node.Id == id) return node.Template.Get();
    return nullptr;
}

}  // namespace Halcyra::Detail
