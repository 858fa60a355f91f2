#pragma once
// The base of entity behaviours. Derived behaviours add ITick, ITickFixed, ITickLate, IStart and
// IListen<T> as they need, usually fetch their data components in Link (after the base) and
// listen on the entity's bus in Activate. Behaviours are owned by shared_ptr, so `this` can be
// handed to the entity's bus.
#include <memory>

#include "framework/entities/IBehaviour.h"

namespace Halcyra::Behaviours {

class Behaviour : public IBehaviour, public std::enable_shared_from_this<Behaviour> {
public:
    // Stores the entity; it is not owned.
    void Link(Entities::IEntity* entity) override { Entity = entity; }
    void Activate() override {}
    void Deactivate() override {}
    // Deactivates, then forgets the entity.
    void Dispose() override {
        Deactivate();
        Entity = nullptr;
    }

protected:
    Entities::IEntity* Entity = nullptr;
};

}  // namespace Halcyra::Behaviours
