/*
 * Hands out pooled effects by id and takes them back. OnAwake must run first, since it builds the
 * pool that Spawn, RegisterObjects and ReturnInstance work on; until then they do nothing or give
 * null. Spawn matches the id to a node, gets a copy of its template from the pool, places it and
 * plays it, and the effect later comes back through ReturnInstance. The static front-end at the
 * end caches the factory and forwards to it.
 */
#include "framework/factories/FactoryFX.h"

#include "engine/base/ContextLocal.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/Core.h"
#include "framework/factories/SceneChangeWatch.h"

namespace Halcyra::Pools {

int32_t EffectsPool::GetId(const Framework::FX::EffectBase* instance) const {
    if (!Engine::IsAlive(instance) || !Engine::IsAlive(instance->gameObject())) return -1;
    return instance->gameObject()->GetInstanceID();
}

void EffectsPool::GetStuff(Framework::FX::EffectBase* instance) {
    if (!Engine::IsAlive(instance)) return;
    // Detached before it is activated, so the effect does not become active under the pool's
    // holder.
    instance->transform()->SetParent(nullptr, true);
    instance->gameObject()->SetActive(true);
}

void EffectsPool::ReturnStuff(Framework::FX::EffectBase* instance) {
    if (!Engine::IsAlive(instance)) return;
    instance->gameObject()->SetActive(false);
    // Without a live holder the parent is null, which leaves the effect at the scene root, still
    // inactive.
    instance->transform()->SetParent(parent.Get(), true);
}

}  // namespace Halcyra::Pools

namespace Halcyra {

void FactoryFX::OnAwake() {
    Engine::Ref<Engine::SceneObject> holder = Engine::SceneObject::Create("EffectsPool");
    // The holder belongs to the active scene while the factory outlives it, so each waking builds
    // a new pool and drops the earlier one.
    _effectPool = std::make_unique<Pools::EffectsPool>(holder->transform());
    RegisterObjects();
}

void FactoryFX::RegisterObjects() {
    if (!_effectPool) return;
    // Indexing with the size read anew keeps the loop valid should a copy change Nodes as it
    // wakes.
    for (size_t i = 0; i < Nodes.size(); ++i) {
        Framework::FX::EffectBase* templateEffect = Nodes[i].Template.Get();
        if (templateEffect != nullptr) _effectPool->Register(templateEffect, Nodes[i].RegisterCount);
    }
}

Framework::FX::EffectBase* FactoryFX::Spawn(Enums::EffectsId id, Engine::Vector3 position,
                                            Engine::Quaternion rotation, Engine::Transform* parent) {
    if (!_effectPool) return nullptr;
    for (size_t i = 0; i < Nodes.size(); ++i) {
        if (Nodes[i].Id != id) continue;
        Framework::FX::EffectBase* effect = _effectPool->GetInstance(Nodes[i].Template.Get()).Get();
        // A node that yields nothing does not end the search: if two nodes share an id and the
        // first gives null, the second is tried.
        if (effect == nullptr) continue;
        Engine::Transform* transform = effect->transform();
        transform->SetParent(Engine::IsAlive(parent) ? parent : nullptr, false);
        // Takes on the parent's scale.
        transform->SetLocalScale(Engine::Vector3::One());
        // The world pose must follow the parenting, which does not keep the pose and would shift
        // it. Under an unrotated, unscaled parent at (10,0,0), position (12,0,0) ends as local
        // (2,0,0).
        transform->SetPosition(position);
        transform->SetRotation(rotation);
        // Played last, once in place; without this call its Tick would never send it back.
        effect->Play();
        return effect;
    }
    return nullptr;
}

Framework::FX::EffectBase* FactoryFX::Spawn(Enums::EffectsId id, Engine::Transform* parent) {
    const bool alive = Engine::IsAlive(parent);
    return Spawn(id, alive ? parent->Position() : Engine::Vector3::Zero(),
                 alive ? parent->Rotation() : Engine::Quaternion::Identity(), parent);
}

void FactoryFX::ReturnInstance(Framework::FX::EffectBase* obj) {
    if (_effectPool) _effectPool->ReturnInstance(obj);
}

}  // namespace Halcyra

namespace Halcyra::Extensions {

namespace {
struct CachedFactory {
    Engine::Ref<FactoryFX> factory;
    Detail::SceneChangeWatch watch;
};
}  // namespace

FactoryFX* FactoryFXExtenstion::Factory() {
    auto& cache = Engine::ContextLocal<CachedFactory>();
    cache.watch.Ensure(false, [&cache] { cache.factory = nullptr; });
    // The reference gives null once the factory is destroyed, which leads to a new lookup. A
    // failed lookup is not remembered either, so a factory registered later is still found.
    if (auto* cached = cache.factory.Get()) return cached;
    FactoryFX* found = Core::Get<FactoryFX>();
    cache.factory = found;
    return found;
}

Framework::FX::EffectBase* FactoryFXExtenstion::Spawn(const void* sender, Enums::EffectsId id,
                                                      Engine::Vector3 position) {
    return Spawn(sender, id, position, Engine::Quaternion::Identity());
}

Framework::FX::EffectBase* FactoryFXExtenstion::Spawn(const void* sender, Enums::EffectsId id,
                                                      Engine::Transform* parent) {
    (void)sender;
    FactoryFX* factory = Factory();
    return factory == nullptr ? nullptr : factory->Spawn(id, parent);
}

Framework::FX::EffectBase* FactoryFXExtenstion::Spawn(const void* sender, Enums::EffectsId id,
                                                      Engine::Vector3 position, Engine::Quaternion rotation) {
    (void)sender;
    FactoryFX* factory = Factory();
    return factory == nullptr ? nullptr : factory->Spawn(id, position, rotation, nullptr);
}

}  // namespace Halcyra::Extensions
