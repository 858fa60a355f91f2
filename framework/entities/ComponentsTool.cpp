#include "framework/entities/ComponentsTool.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "framework/core/Core.h"

namespace Halcyra::Extensions {

std::shared_ptr<Pools::PoolComponents> ComponentsTool::_pool;

namespace {
// Subscribed once a pool is cached: the cache is the only thing a scene load has to drop.
bool subscribed = false;
}  // namespace

void ComponentsTool::WatchSceneLoads() {
    static const bool resetHooked = [] {
        // A fresh engine (tests) drops every scene-loaded handler, ours included.
        Engine::PlayerLoop::OnReset([] {
            _pool.reset();
            subscribed = false;
        });
        return true;
    }();
    (void)resetHooked;
    if (subscribed) return;
    subscribed = true;
    Engine::SceneManager::SceneLoaded().Add([](Engine::Scene&, Engine::LoadSceneMode) { _pool.reset(); });
}

Pools::PoolComponents* ComponentsTool::Pool() {
    if (_pool) return _pool.get();
    auto* found = Core::Get<Pools::PoolComponents>();
    if (found == nullptr) return nullptr;
    // A pool not owned by a shared_ptr (the starter's always is) is used but not cached.
    auto owner = found->weak_from_this().lock();
    if (!owner) return found;
    _pool = std::static_pointer_cast<Pools::PoolComponents>(owner);
    WatchSceneLoads();
    return found;
}

std::shared_ptr<void> ComponentsTool::TakeFromPool(int32_t key) {
    auto* pool = Pool();
    return pool == nullptr ? nullptr : pool->Take(key);
}

}  // namespace Halcyra::Extensions
