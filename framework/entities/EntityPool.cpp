/*
 * Makes plain entities on demand, using the running count as the id.
 */
#include "framework/entities/EntityPool.h"

#include "framework/entities/Entity.h"

namespace Halcyra::Pools {

EntityPool::Handle EntityPool::CreateInstance() {
    // The count is read before it grows: the first entity gets 0.
    auto entity = std::make_shared<Entities::Entity>(_instancesCreated, kComponentSlots);
    ++_instancesCreated;
    return entity;
}

}  // namespace Halcyra::Pools
