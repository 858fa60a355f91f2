#pragma once
// The factory of pooled scene objects: each ObjectsId names a template, copies of which the
// scene-object pool makes in advance when the factory wakes and hands out on Spawn.
// FactorySpawnWrapper behaves the same but is a type of its own, so a Core can hold both and the
// front-end never reaches the wrapper.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "framework/core/LifeCycle.h"
#include "framework/factories/Factory.h"
#include "framework/factories/ObjectsId.h"
#include "framework/pools/PoolSceneObject.h"

namespace Halcyra {

struct ObjectsSpawnNode {
    // A label for the editor; read by no code.
    std::string _name;
    Enums::ObjectsId Id = Enums::ObjectsId::None;
    Engine::Ref<Engine::SceneObject> Template;
    // Copies made in advance when the factory wakes.
    int32_t RegisterCount = 0;
};

namespace Detail {

// What FactorySpawn and FactorySpawnWrapper share; each instance acts on its own nodes and pool.
class SpawnFactoryBase : public Factory, public IAwake, public IDisposable {
public:
    using Factory::Factory;

    // Takes the pool of the current Core, then makes the advance copies.
    void OnAwake() override;
    // Registers every node that has a template with the pool, making its RegisterCount copies
    // before returning; a second call makes as many again. Nothing without a pool.
    void RegisterObjects();

    // The first node's copy of id, placed at world scale 1 at the pose, then parented keeping its
    // world pose; null for an unknown id, without a pool, or when the pool gives no copy.
    Engine::SceneObject* Spawn(Enums::ObjectsId id, Engine::Vector3 position, Engine::Quaternion rotation,
                               Engine::Transform* parent);
    // A copy from the first node of id that yields one, under parent (or at the scene root) at the
    // local origin with identity rotation and the given local scale; null when none does.
    Engine::SceneObject* Spawn(Enums::ObjectsId id, Engine::Transform* parent, Engine::Vector3 scale);

    // The copy's own first component T (children are not searched); null when nothing was
    // spawned or it has none, in which case the copy stays spawned.
    template <class T>
    T* Spawn(Enums::ObjectsId id, Engine::Transform* parent) {
        return ComponentOf<T>(Spawn(id, parent, Engine::Vector3::One()));
    }
    template <class T>
    T* Spawn(Enums::ObjectsId id, Engine::Vector3 position) {
        return ComponentOf<T>(Spawn(id, position, Engine::Quaternion::Identity(), nullptr));
    }
    template <class T>
    T* Spawn(Enums::ObjectsId id, Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent) {
        return ComponentOf<T>(Spawn(id, position, rotation, parent));
    }
    template <class T>
    T* Spawn(Enums::ObjectsId id, Engine::Vector3 position, Engine::Transform* parent) {
        return ComponentOf<T>(Spawn(id, position, Engine::Quaternion::Identity(), parent));
    }

    // Parks a spawned copy in the pool; nothing before the factory has woken.
    void ReturnInstance(Engine::SceneObject* obj);
    // The template of the first node with id (itself possibly missing); null without such a node.
    Engine::SceneObject* GetTemplate(Enums::ObjectsId id) const;
    // Nothing: the copies end with their scene.
    void Dispose() override {}

    // Order matters: lookups take the first matching node.
    std::vector<ObjectsSpawnNode> Nodes;

private:
    template <class T>
    static T* ComponentOf(Engine::SceneObject* copy) {
        return copy == nullptr ? nullptr : copy->GetComponent<T>();
    }

    // The pool of the Core the factory last woke in (owned by that Core).
    Pools::PoolSceneObject* _pool = nullptr;
};

}  // namespace Detail

class FactorySpawn final : public Detail::SpawnFactoryBase {
public:
    explicit FactorySpawn(std::string name = "FactorySpawn") : SpawnFactoryBase(std::move(name)) {}
};

class FactorySpawnWrapper final : public Detail::SpawnFactoryBase {
public:
    explicit FactorySpawnWrapper(std::string name = "FactorySpawnWrapper") : SpawnFactoryBase(std::move(name)) {}
};

}  // namespace Halcyra
