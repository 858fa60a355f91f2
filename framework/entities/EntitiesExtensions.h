#pragma once
// The front-end of the scene's EntitiesManager (that of Core::Instance(), looked up on every
// call). Without a Core or a manager, additions and removals do nothing and GetNewEntity gives
// null; nothing is reported.
#include <memory>

#include "framework/entities/IEntity.h"

namespace Halcyra {

class EntitiesExtensions {
public:
    static void AddToEntities(const std::shared_ptr<Entities::IEntity>& entity);
    static void RemoveFromEntities(const std::shared_ptr<Entities::IEntity>& entity);
    // The way to obtain a plain entity: taken from the pool, in the update loop, listed. sender
    // (any object, or null) is not used.
    template <class S>
    static std::shared_ptr<Entities::IEntity> GetNewEntity(const S& sender) {
        (void)sender;
        return NewEntity();
    }

private:
    static std::shared_ptr<Entities::IEntity> NewEntity();
};

}  // namespace Halcyra
