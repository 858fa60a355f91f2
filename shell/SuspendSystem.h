#pragma once
// Freezes the game when another session has taken the account over: on
// AnotherSessionStartedEvent the time scale goes to 0 and every UI input dispatcher of the engine
// (active or not, templates too) is switched off. Nothing undoes it; the game stays frozen behind
// the another-session popup until it is restarted.
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/AccountEvents.h"

namespace Boltwick::Backend::Systems {

class SuspendSystem : public Halcyra::Managers::SystemBase,
                      public Halcyra::IListen<AnotherSessionStartedEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    void handleCallback(AnotherSessionStartedEvent arguments) override;
};

}  // namespace Boltwick::Backend::Systems
