#pragma once
// The factory of pooled visual effects by EffectsId. Waking makes the scene object "EffectsPool"
// in the active scene, a pool parking effects under it and the advance copies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "framework/core/LifeCycle.h"
#include "framework/factories/Effects.h"
#include "framework/factories/EffectsId.h"
#include "framework/factories/Factory.h"
#include "framework/pools/ScenePool.h"

namespace Halcyra::Pools {

class EffectsPool final : public ScenePool<Framework::FX::EffectBase> {
public:
    explicit EffectsPool(Engine::Transform* parent) : ScenePool(parent) {}

protected:
    // The instance id of the effect's scene object; -1 when it is missing or destroyed.
    int32_t GetId(const Framework::FX::EffectBase* instance) const override;
    // To the scene root keeping its world position, then activated.
    void GetStuff(Framework::FX::EffectBase* instance) override;
    // Deactivated, then under the pool's parent keeping its world position.
    void ReturnStuff(Framework::FX::EffectBase* instance) override;
};

}  // namespace Halcyra::Pools

namespace Halcyra {

struct FXSpawnNode {
    // A label for the editor; read by no code.
    std::string _name;
    Enums::EffectsId Id = Enums::EffectsId::None;
    Engine::Ref<Framework::FX::EffectBase> Template;
    // Copies made in advance when the factory wakes.
    int32_t RegisterCount = 0;
};

class FactoryFX final : public Factory, public IAwake {
public:
    explicit FactoryFX(std::string name = "FactoryFX") : Factory(std::move(name)) {}

    // A new "EffectsPool" object and pool in the active scene, then the advance copies.
    void OnAwake() override;
    // Registers every node that has a template, making its copies at once.
    void RegisterObjects();

    // An effect from the first node of id that yields one: parented without keeping its pose, at
    // local scale 1, then placed at the world pose and played. Null when none yields one or before
    // the factory woke.
    Framework::FX::EffectBase* Spawn(Enums::EffectsId id, Engine::Vector3 position, Engine::Quaternion rotation,
                                     Engine::Transform* parent);
    // At the parent's world pose (the origin without a parent).
    Framework::FX::EffectBase* Spawn(Enums::EffectsId id, Engine::Transform* parent);
    // The spawned effect's first component T on its scene object; null when none.
    template <class T>
    T* Spawn(Enums::EffectsId id, Engine::Transform* parent) {
        return ComponentOf<T>(Spawn(id, parent));
    }
    template <class T>
    T* Spawn(Enums::EffectsId id, Engine::Vector3 position) {
        return ComponentOf<T>(Spawn(id, position, Engine::Quaternion::Identity(), nullptr));
    }
    template <class T>
    T* Spawn(Enums::EffectsId id, Engine::Vector3 position, Engine::Transform* parent) {
        return ComponentOf<T>(Spawn(id, position, Engine::Quaternion::Identity(), parent));
    }

    // Parks the effect (deactivated at once, not stopped); nothing before the factory woke.
    void ReturnInstance(Framework::FX::EffectBase* obj);

    std::vector<FXSpawnNode> Nodes;

private:
    template <class T>
    static T* ComponentOf(Framework::FX::EffectBase* effect) {
        return effect == nullptr ? nullptr : effect->gameObject()->GetComponent<T>();
    }

    std::unique_ptr<Pools::EffectsPool> _effectPool;
};

}  // namespace Halcyra

namespace Halcyra::Extensions {

// The static front-end of FactoryFX (the type's name is spelled so). The factory found in the
// current Core is kept until the next scene load. sender is not used; without a factory every
// Spawn gives null.
class FactoryFXExtenstion {
public:
    static Framework::FX::EffectBase* Spawn(const void* sender, Enums::EffectsId id, Engine::Vector3 position);
    // At the parent's world pose (the origin without a parent), as the parent's child.
    static Framework::FX::EffectBase* Spawn(const void* sender, Enums::EffectsId id, Engine::Transform* parent);
    static Framework::FX::EffectBase* Spawn(const void* sender, Enums::EffectsId id, Engine::Vector3 position,
                                            Engine::Quaternion rotation);

private:
    static FactoryFX* Factory();
};

}  // namespace Halcyra::Extensions
