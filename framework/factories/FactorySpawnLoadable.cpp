/*
 * Turns an id into an asynchronous load and finishes the object once that load completes. The
 * Spawn overloads funnel into the one taking a pose and a parent, which packs pose, parent and
 * callbacks into a shared PendingSpawn, shows the effect and starts the load. Complete later
 * places, parents and wakes the object before calling back. It works from the PendingSpawn alone,
 * so a load in progress reads nothing from the factory.
 */
#include "framework/factories/FactorySpawnLoadable.h"

#include <memory>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/AssetLoader.h"
#include "framework/core/IPoolable.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "framework/factories/FactoryFXExtenstion.h"

namespace Halcyra {

namespace {

// What a load in progress keeps until it completes.
struct PendingSpawn {
    Engine::Vector3 Position;
    Engine::Quaternion Rotation;
    // Read at completion: a parent destroyed meanwhile reads as none.
    Engine::Ref<Engine::Transform> Parent;
    FactorySpawnLoadable::OnDone Done;
    FactorySpawnLoadable::OnFailed Failed;
    // Stays empty when no effect was spawned, and then Complete has nothing to return.
    Engine::Ref<Framework::FX::EffectBase> LoadingEffect;
};

void Complete(const PendingSpawn& spawn, Engine::SceneObject* result) {
    // Comes before the result is tested, so the effect is returned after a failed load too.
    if (auto* effect = spawn.LoadingEffect.Get()) effect->ReturnToPool();
    if (!Engine::IsAlive(result)) {
        // The caller would otherwise wait for ever.
        if (spawn.Failed) spawn.Failed();
        return;
    }
    Engine::Transform* transform = result->transform();
    transform->SetPosition(spawn.Position);
    transform->SetRotation(spawn.Rotation);
    transform->SetParent(spawn.Parent.Get(), true);
    // Woken after the pose and parent are set, so OnCreate can rely on both; a result without an
    // IPoolable skips this step.
    if (auto* poolable = result->GetComponent<IPoolable>()) poolable->OnCreate();
    if (spawn.Done) spawn.Done(result);
}

// Samples the parent when the spawn is requested, not when the load ends: a parent at (1, 0, 0)
// that moves to (5, 0, 0) meanwhile still gives (1, 0, 0). Both outputs are written in either
// case, so callers may pass fresh variables.
void PoseOf(Engine::Transform* parent, Engine::Vector3& position, Engine::Quaternion& rotation) {
    const bool alive = Engine::IsAlive(parent);
    position = alive ? parent->Position() : Engine::Vector3::Zero();
    rotation = alive ? parent->Rotation() : Engine::Quaternion::Identity();
}

}  // namespace

bool FactorySpawnLoadable::Spawn(Enums::ObjectsId id, Engine::Vector3 position, Engine::Quaternion rotation,
                                 Engine::Transform* parent, OnDone onDone, OnFailed onFailed) {
    auto spawn = std::make_shared<PendingSpawn>();
    spawn->Position = position;
    spawn->Rotation = rotation;
    spawn->Parent = Engine::IsAlive(parent) ? parent : nullptr;
    spawn->Done = std::move(onDone);
    spawn->Failed = std::move(onFailed);

    const LoadableReference* reference = GetTemplate(id);
    // Refusing before the effect and the load start leaves nothing to undo. The callbacks already
    // moved into spawn are dropped uncalled, so the caller has to act on false itself.
    if (reference == nullptr || !*reference) return false;

    Framework::FX::EffectBase* effect =
        Extensions::FactoryFXExtenstion::Spawn(nullptr, Enums::EffectsId::LoadingEffect, parent);
    if (Engine::IsAlive(effect)) {
        // Along the parent's own up axis, in its local units.
        effect->transform()->SetLocalPosition(Engine::Vector3(0.0f, 0.45f, 0.0f));
        spawn->LoadingEffect = effect;
    }

    auto operation = Engine::AssetLoader::InstantiateAsync(reference->Key);
    // The handler's copy of the shared pointer keeps the request alive after this function
    // returns.
    operation->OnCompleted([spawn](Engine::InstantiateOperation& done) { Complete(*spawn, done.Result()); });
    return true;
}

bool FactorySpawnLoadable::Spawn(Enums::ObjectsId id, Engine::Vector3 position, Engine::Quaternion rotation,
                                 Engine::Vector3 scale, Engine::Transform* parent, OnDone onDone, OnFailed onFailed) {
    // The scale comes last, after the object woke, just before the caller sees it.
    OnDone scaled = [scale, onDone = std::move(onDone)](Engine::SceneObject* obj) {
        obj->transform()->SetLocalScale(scale);
        // The wrapper itself is never empty, so Complete always calls it, and an empty onDone has
        // to be caught here.
        if (onDone) onDone(obj);
    };
    return Spawn(id, position, rotation, parent, std::move(scaled), std::move(onFailed));
}

bool FactorySpawnLoadable::Spawn(Enums::ObjectsId id, Engine::Transform* parent, OnDone onDone, OnFailed onFailed) {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    PoseOf(parent, position, rotation);
    return Spawn(id, position, rotation, parent, std::move(onDone), std::move(onFailed));
}

bool FactorySpawnLoadable::Spawn(Enums::ObjectsId id, Engine::Transform* parent, Engine::Vector3 scale, OnDone onDone,
                                 OnFailed onFailed) {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    PoseOf(parent, position, rotation);
    return Spawn(id, position, rotation, scale, parent, std::move(onDone), std::move(onFailed));
}

void FactorySpawnLoadable::ReturnInstance(Engine::SceneObject* obj) {
    if (!Engine::IsAlive(obj)) return;
    if (!Engine::AssetLoader::Release(obj)) Engine::Object::Destroy(obj);
    Engine::Ref<Engine::SceneObject> released(obj);
    // The delayed action holds a Ref instead of the raw pointer, so an object already gone by then
    // reads as null and is left alone.
    Extensions::FrameworkExtensions::DoActionWithDelay(
        this,
        [released] {
            if (auto* survivor = released.Get()) Engine::Object::Destroy(survivor);
        },
        2.0f, false);
}

// The result points into Nodes and holds only until that vector changes. A node with an empty key
// is still returned, which is why Spawn tests the reference as well as the pointer.
const LoadableReference* FactorySpawnLoadable::GetTemplate(Enums::ObjectsId id) const {
    for (const ObjectsLoadableSpawnNode& node : Nodes)
        if (node.Id == id) return &node.Template;
    return nullptr;
}

void LoadableSpawnTester::SpawnThing() {
    // The operation is not kept, so nothing here learns whether the load succeeded.
    if (Asset) Engine::AssetLoader::InstantiateAsync(Asset.Key);
}

}  // namespace Halcyra
