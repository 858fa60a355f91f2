#pragma once
// A per-entity behaviour: linked to one entity, switched on when added, ticked with the entity.
#include "framework/core/LifeCycle.h"

namespace Halcyra::Entities {
class IEntity;
}

namespace Halcyra::Behaviours {

class IBehaviour : public virtual ISwitchable, public virtual IDisposable {
public:
    // Called once by the entity the behaviour is added to, before it is activated.
    virtual void Link(Entities::IEntity* entity) = 0;
};

}  // namespace Halcyra::Behaviours
