/*
 * Finds the shared owner of an entity known by raw pointer, trying the engine object first and the
 * plain entity second.
 */
#include "garage/EntityShare.h"

#include "engine/core/Object.h"
#include "framework/entities/Entity.h"

namespace Boltwick::Garage {

std::shared_ptr<Halcyra::Entities::IEntity> EntityShare::Of(Halcyra::Entities::IEntity* entity) {
    if (entity == nullptr) return nullptr;
    if (auto* object = dynamic_cast<Engine::Object*>(entity)) {
        if (object->IsDestroyed()) return nullptr;
        auto owner = object->weak_from_this().lock();
        // The aliasing constructor joins the owner's reference count while pointing at the entity.
        // Building a shared_ptr from the raw pointer would start a second count and delete the
        // object twice.
        return owner != nullptr ? std::shared_ptr<Halcyra::Entities::IEntity>(owner, entity) : nullptr;
    }
    if (auto* plain = dynamic_cast<Halcyra::Entities::Entity*>(entity)) {
        auto self = plain->weak_from_this().lock();
        return self != nullptr ? std::shared_ptr<Halcyra::Entities::IEntity>(self, entity) : nullptr;
    }
    return nullptr;
}

// The cast reads the object, so the pointer must not dangle; EntityHandle locks its weak pointer
// before asking.
bool EntityShare::IsAlive(const Halcyra::Entities::IEntity* entity) {
    if (entity == nullptr) return false;
    if (auto* object = dynamic_cast<const Engine::Object*>(entity)) return !object->IsDestroyed();
    return true;
}

}  // namespace Boltwick::Garage
