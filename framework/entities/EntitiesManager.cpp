/*
 * Keeps a list of shared entities beside a pool of idle ones. Taking an entity lists it as well,
 * while giving it back reaches the pool alone, so leaving the list needs its own Remove call.
 */
#include "framework/entities/EntitiesManager.h"

#include <algorithm>

namespace Halcyra::Entities {

EntitiesManager::EntitiesManager() = default;
EntitiesManager::~EntitiesManager() = default;

void EntitiesManager::OnAwake() {
    _pool.Register(kPrepared);
}

void EntitiesManager::Add(const std::shared_ptr<IEntity>& entity) {
    if (!entity) return;
    // The listed entry decides: with a plain entity of id 3 listed, another with id 3 is dropped
    // here.
    for (const auto& listed : _entities)
        if (listed->Equals(entity.get())) return;
    _entities.push_back(entity);
}

std::shared_ptr<IEntity> EntitiesManager::GetEntity() {
    std::shared_ptr<IEntity> entity = _pool.GetInstance();
    if (entity) _entities.push_back(entity);
    return entity;
}

void EntitiesManager::ReturnSubject(const std::shared_ptr<IEntity>& instance) {
    _pool.ReturnInstance(instance);
}

void EntitiesManager::Remove(const IEntity* entity) {
    auto found =
        std::find_if(_entities.begin(), _entities.end(),
                     [entity](const std::shared_ptr<IEntity>& listed) { return listed->Equals(entity); });
    // An entity that was never listed ends here, so removing twice is harmless.
    if (found == _entities.end()) return;
    // Released after the erase: the last owner's destructor must not see a half-updated list.
    std::shared_ptr<IEntity> released = std::move(*found);
    _entities.erase(found);
}

}  // namespace Halcyra::Entities
