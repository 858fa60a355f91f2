#pragma once
// Spawns scene objects by ObjectsId from assets the on-demand loader instantiates when asked.
// While a load runs a loading effect marks the spot; the object arrives placed, parented, woken
// as a poolable and handed to onDone. Nothing is pooled: a release gives the object back to the
// loader, which destroys it.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "framework/factories/Factory.h"
#include "framework/factories/ObjectsId.h"

namespace Halcyra {

// What the on-demand loader instantiates: the name of a template it knows. Empty means missing.
struct LoadableReference {
    std::string Key;
    explicit operator bool() const { return !Key.empty(); }
};

struct ObjectsLoadableSpawnNode {
    // A label for the editor; read by no code.
    std::string _name;
    Enums::ObjectsId Id = Enums::ObjectsId::None;
    LoadableReference Template;
};

class FactorySpawnLoadable final : public Factory {
public:
    using OnDone = std::function<void(Engine::SceneObject*)>;
    using OnFailed = std::function<void()>;

    explicit FactorySpawnLoadable(std::string name = "FactorySpawnLoadable") : Factory(std::move(name)) {}

    // Each starts a load and answers true, or answers false at once (no effect shown, no callback)
    // when no node has id or its reference is missing. onDone gets the placed object; onFailed runs
    // instead when the load then fails. Either may be empty. A parent destroyed while loading counts
    // as no parent.
    bool Spawn(Enums::ObjectsId id, Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
               Engine::Transform* parent, OnDone onDone, OnFailed onFailed = {});
    bool Spawn(Enums::ObjectsId id, Engine::Vector3 position, Engine::Quaternion rotation, Engine::Transform* parent,
               OnDone onDone, OnFailed onFailed = {});
    // At the parent's world pose (the origin without a parent).
    bool Spawn(Enums::ObjectsId id, Engine::Transform* parent, OnDone onDone, OnFailed onFailed = {});
    bool Spawn(Enums::ObjectsId id, Engine::Transform* parent, Engine::Vector3 scale, OnDone onDone,
               OnFailed onFailed = {});

    // Gives obj back to the loader, or destroys it when the loader did not make it; 2 s of game time
    // later it is destroyed if it is still alive. A missing object: nothing.
    void ReturnInstance(Engine::SceneObject* obj);
    // The reference of the first node with id; null when no node has it.
    const LoadableReference* GetTemplate(Enums::ObjectsId id) const;

    // Lookups take the first node with a matching id.
    std::vector<ObjectsLoadableSpawnNode> Nodes;
};

// A development helper: instantiates its asset at the scene root and does not wait for it.
class LoadableSpawnTester : public Engine::Component {
public:
    void SpawnThing();

    LoadableReference Asset;
};

}  // namespace Halcyra
