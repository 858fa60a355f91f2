#pragma once
// The poolable scene component: hands its own scene object back to the spawn factory. The game's
// pooled widgets and the effects derive from it.
#include <type_traits>

#include "engine/core/Component.h"
#include "framework/core/IPoolable.h"

namespace Halcyra::Entities {

class ScenePoolable : public Engine::Component, public virtual IPoolable {
public:
    // Nothing; derived classes prepare themselves when a pool hands them out.
    void OnCreate() override {}
    // Its scene object to the FactorySpawn of Core::Instance(); nothing without one. A failure
    // while handing it back is written to standard output and goes no further.
    void ReturnToPool() override;
    // Releases its scene object as one loaded on demand (for objects the loadable factory made).
    virtual void ReleaseLoadable();
};

}  // namespace Halcyra::Entities

namespace Extensions {

class PoolablesExtensions {
public:
    // ReturnToPool on each element in list order, skipping missing ones, then empties the list.
    // Elements are pointers or Engine::Refs to poolables.
    template <class List>
    static void ClearPoolables(List& poolables) {
        for (auto& poolable : poolables)
            if (auto* live = Live(poolable)) live->ReturnToPool();
        poolables.clear();
    }

private:
    template <class T>
    static T* Live(T* poolable) {
        if constexpr (std::is_base_of_v<Engine::Object, T>)
            return Engine::IsAlive(poolable) ? poolable : nullptr;
        else
            return poolable;
    }
    template <class T>
    static T* Live(const Engine::Ref<T>& poolable) {
        return poolable.Get();
    }
};

}  // namespace Extensions
