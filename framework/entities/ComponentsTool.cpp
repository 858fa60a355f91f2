#include "framework/entities/ComponentsTool.h"

#include "engine/base/ContextLocal.h"
#include "framework/core/Core.h"
#include "framework/factories/SceneChangeWatch.h"

namespace Halcyra::Extensions {

namespace {
struct CachedPool {
    // Held, as a scene's objects may give components back after their Core was replaced.
    std::shared_ptr<Pools::PoolComponents> pool;
    // Subscribed once a pool is cached: the cache is the only thing a scene load has to drop.
    Detail::SceneChangeWatch watch;
};
}  // namespace

Pools::PoolComponents* ComponentsTool::Pool() {
    auto& cache = Engine::ContextLocal<CachedPool>();
    if (cache.pool) return cache.pool.get();
    auto* found = Core::Get<Pools::PoolComponents>();
    if (found == nullptr) return nullptr;
    // A pool not owned by a shared_ptr (the starter's always is) is used but not cached.
    auto owner = found->weak_from_this().lock();
    if (!owner) return found;
    cache.pool = std::static_pointer_cast<Pools::PoolComponents>(owner);
    cache.watch.Ensure(false, [&cache] { cache.pool.reset(); });
    return found;
}

std::shared_ptr<void> ComponentsTool::TakeFromPool(int32_t key) {
    auto* pool = Pool();
    return pool == nullptr ? nullptr : pool->Take(key);
}

}  // namespace Halcyra::Extensions
