/*
 * Static forwards to the scene's entity registry: the manager is resolved inside each call and no
 * pointer is kept, so a replaced Core is followed from the next call on.
 */
#include "framework/entities/EntitiesExtensions.h"

#include "framework/core/Core.h"
#include "framework/entities/EntitiesManager.h"

namespace Halcyra {

void EntitiesExtensions::AddToEntities(const std::shared_ptr<Entities::IEntity>& entity) {
    if (auto* manager = Core::Get<Entities::EntitiesManager>()) manager->Add(entity);
}

void EntitiesExtensions::RemoveFromEntities(const std::shared_ptr<Entities::IEntity>& entity) {
    if (auto* manager = Core::Get<Entities::EntitiesManager>()) manager->Remove(entity);
}

// Null when no manager is found, so callers must check the result.
std::shared_ptr<Entities::IEntity> EntitiesExtensions::NewEntity() {
    auto* manager = Core::Get<Entities::EntitiesManager>();
    return manager == nullptr ? nullptr : manager->GetEntity();
}

}  // namespace Halcyra
