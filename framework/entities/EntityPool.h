#pragma once
// The pool of plain entities of one EntitiesManager. Ids are the making order: 0, 1, 2, ...,
// unique within the manager, so within one scene.
#include <cstdint>

#include "framework/entities/IEntity.h"
#include "framework/pools/Pool.h"

namespace Halcyra::Pools {

class EntityPool : public Pool<Entities::IEntity> {
public:
    static constexpr int32_t kComponentSlots = 10;

    // How many entities it has made, which is also the id of the next one.
    int32_t InstancesCreated() const { return _instancesCreated; }

protected:
    // A new Entity with the next id and 10 component slots.
    Handle CreateInstance() override;

private:
    int32_t _instancesCreated = 0;
};

}  // namespace Halcyra::Pools
