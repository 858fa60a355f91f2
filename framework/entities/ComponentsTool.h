#pragma once
// The front-end of the scene's component pool (PoolComponents of Core::Instance()). The pool is
// looked up on first need and cached; every scene load (single or additive) drops the cache, so
// the next call finds the pool of the newest Core. Without a pool, takes make new objects and
// returns drop them; nothing is reported. The cache belongs to the engine context and ends with it.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "framework/core/IComponentHolder.h"
#include "framework/pools/PoolComponents.h"

namespace Halcyra::Extensions {

class ComponentsTool {
public:
    // A kept instance of TComponent (with its old values) or a new one.
    template <class TComponent>
    static std::shared_ptr<TComponent> GetInstanceFromPool() {
        static_assert(std::is_default_constructible_v<TComponent>, "components are made without arguments");
        if (auto* pool = Pool()) return pool->GetInstance<TComponent>();
        return std::make_shared<TComponent>();
    }
    // Keeps the instance under TComponent for the next take; without a pool, nothing.
    template <class TComponent>
    static void ReturnToPool(std::shared_ptr<TComponent> instance) {
        if (auto* pool = Pool()) pool->ReturnInstance<TComponent>(std::move(instance));
    }
    // Takes an instance as above and offers it to the holder (which may refuse it because it has
    // a TComponent already); returns the instance in either case. Without a pool the result is a
    // new instance added to nothing.
    template <class TComponent>
    static std::shared_ptr<TComponent> AddComponentFromPool(::Components::IComponentHolder* componentHolder) {
        auto* pool = Pool();
        std::shared_ptr<TComponent> instance = pool != nullptr ? pool->GetInstance<TComponent>() : nullptr;
        if (!instance) return std::make_shared<TComponent>();
        if (componentHolder != nullptr) componentHolder->Add<TComponent>(instance);
        return instance;
    }

    // The pool in use: the cached one, else the PoolComponents of Core::Instance() (then cached);
    // null without either.
    static Pools::PoolComponents* Pool();
    // An idle object kept under a type key; null when there is none or no pool.
    static std::shared_ptr<void> TakeFromPool(int32_t key);
};

}  // namespace Halcyra::Extensions
