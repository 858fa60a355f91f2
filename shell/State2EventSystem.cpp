/*
 * Translates the HTTP client's connection state into global events, so that listeners need not
 * know the client. StateHandler reads the current state, both at each change and once at start.
 */
#include "shell/State2EventSystem.h"

#include "framework/events/EventsExtensions.h"
#include "http_client/HTTPv2.h"
#include "shell/AccountEvents.h"

namespace Boltwick::Backend {

using Halcyra::Extensions::EventsExtensions;
using HTTP::HTTPv2;

void State2EventSystem::Activate() {
    // Zero means not subscribed; without this check a second activation would send each event
    // twice and lose the first handle.
    if (_subscription != 0) return;
    _subscription = HTTPv2::stateChanged().Add([this] { StateHandler(); });
}

void State2EventSystem::Deactivate() {
    if (_subscription == 0) return;
    HTTPv2::stateChanged().Remove(_subscription);
    _subscription = 0;
}

// The state may have been reached before the subscription, with no change left to report it.
void State2EventSystem::OnStart() {
    StateHandler();
}

void State2EventSystem::StateHandler() {
    switch (HTTPv2::state()) {
        case HTTPv2::State::Online:
            EventsExtensions::SendGlobalEvent(this, OnlineEvent{});
            break;
        case HTTPv2::State::Offline:
            EventsExtensions::SendGlobalEvent(this, OfflineEvent{});
            break;
        case HTTPv2::State::Down:
            EventsExtensions::SendGlobalEvent(this, DownEvent{});
            break;
        case HTTPv2::State::AnotherSession:
            EventsExtensions::SendGlobalEvent(this, AnotherSessionStartedEvent{});
            break;
        // These two send nothing, so listeners stay with the last event they received.
        case HTTPv2::State::None:
        case HTTPv2::State::Retry:
            break;
    }
}

}  // namespace Boltwick::Backend
