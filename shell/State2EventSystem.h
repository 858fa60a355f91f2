#pragma once
// Turns the HTTP client's connection state into the scene's connection events: Online, Offline,
// Down and AnotherSession send OnlineEvent, OfflineEvent, DownEvent and AnotherSessionStartedEvent;
// None and Retry send nothing. It follows every change from its activation to its deactivation,
// and on the scene's first frame sends the event of the state the app is already in, once every
// system of the scene listens.
#include "engine/base/Signal.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Boltwick::Backend {

class State2EventSystem : public Halcyra::Managers::SystemBase, public Halcyra::IStart {
public:
    void Activate() override;
    void Deactivate() override;
    void OnStart() override;
    // Sends the event of HTTPv2::state(), if it has one.
    void StateHandler();

private:
    Engine::Signal<>::Handle _subscription = 0;
};

}  // namespace Boltwick::Backend
