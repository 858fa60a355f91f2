#pragma once
// Events carry entities by shared_ptr while behaviours and components know theirs by pointer.
//  - EntityShare: the shared form of an entity, and whether it is still there (a scene entity is
//    shared with the engine that owns it and is gone once destroyed; a plain entity shares itself)
//  - EntityHandle: a kept entity that reads as none once it is gone, and holds nothing alive
#include <memory>

#include "framework/entities/IEntity.h"

namespace Boltwick::Garage {

class EntityShare {
public:
    // Null for null or for a destroyed scene entity.
    static std::shared_ptr<Halcyra::Entities::IEntity> Of(Halcyra::Entities::IEntity* entity);
    // False for null and for a destroyed scene entity.
    static bool IsAlive(const Halcyra::Entities::IEntity* entity);
};

class EntityHandle {
public:
    EntityHandle() = default;
    EntityHandle(const std::shared_ptr<Halcyra::Entities::IEntity>& entity) : entity_(entity) {}

    // The entity while it is alive, else null.
    std::shared_ptr<Halcyra::Entities::IEntity> Get() const {
        auto entity = entity_.lock();
        return EntityShare::IsAlive(entity.get()) ? entity : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::weak_ptr<Halcyra::Entities::IEntity> entity_;
};

}  // namespace Boltwick::Garage
