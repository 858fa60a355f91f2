#pragma once
// Base of every system, the framework's managers included. Systems are owned by shared_ptr
// (the Core keeps them), so `this` can be handed to the update manager and the event buses.
#include <memory>

#include "framework/core/ISystem.h"

namespace Halcyra::Managers {

class SystemBase : public ISystem, public std::enable_shared_from_this<SystemBase> {
public:
    SystemBase() = default;
    // Systems start listening to their events here.
    void Activate() override {}
    // And stop here.
    void Deactivate() override {}
    // Deactivates: disposing a system unsubscribes it unless it overrides this.
    void Dispose() override { Deactivate(); }
};

}  // namespace Halcyra::Managers
