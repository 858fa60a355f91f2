#pragma once
// The scene's entity registry and its pool of plain entities, registered in every scene's Core by
// the starter. Waking makes 25 entities (ids 0 to 24) and keeps them, so the first entity taken
// in a scene has id 24, then 23 down to 0; the 26th is made on demand with id 25; a returned
// entity is the next one handed out. Equality in the registry is that of the listed entry: a
// listed plain entity equals any entity with its id.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/entities/EntityPool.h"
#include "framework/entities/IEntity.h"

namespace Halcyra::Entities {

class EntitiesManager : public Managers::SystemBase, public IAwake {
public:
    static constexpr int32_t kPrepared = 25;

    EntitiesManager();
    ~EntitiesManager() override;

    // Makes the 25 prepared entities (no OnCreate).
    void OnAwake() override;
    // Appends the entity unless an equal one is listed; null is ignored.
    void Add(const std::shared_ptr<IEntity>& entity);
    // An entity from the pool (its OnCreate puts it in the update loop), appended to the registry
    // without looking for it first.
    std::shared_ptr<IEntity> GetEntity();
    // Back into the pool as it is: no clean-up, the registry untouched.
    void ReturnSubject(const std::shared_ptr<IEntity>& instance);
    // Takes the first listed entry equal to the entity out; nothing when there is none.
    void Remove(const IEntity* entity);
    void Remove(const std::shared_ptr<IEntity>& entity) { Remove(entity.get()); }

    // For diagnostics and tests: what is listed, and the pool.
    const std::vector<std::shared_ptr<IEntity>>& Registered() const { return _entities; }
    const Pools::EntityPool& Pool() const { return _pool; }

private:
    std::vector<std::shared_ptr<IEntity>> _entities;
    Pools::EntityPool _pool;
};

}  // namespace Halcyra::Entities
