#pragma once
// The base of the systems that react to the four connection events: from activation to
// deactivation it listens to OfflineEvent, OnlineEvent, AnotherSessionStartedEvent and DownEvent,
// in this order.
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "shell/AccountEvents.h"

namespace Boltwick::Backend::Systems {

class ConnectionEventsListener : public Halcyra::Managers::SystemBase,
                                 public Halcyra::IListen<OfflineEvent>,
                                 public Halcyra::IListen<OnlineEvent>,
                                 public Halcyra::IListen<AnotherSessionStartedEvent>,
                                 public Halcyra::IListen<DownEvent> {
public:
    void Activate() override {
        using Halcyra::Extensions::EventsExtensions;
        EventsExtensions::ListenGlobalEvent<OfflineEvent>(this);
        EventsExtensions::ListenGlobalEvent<OnlineEvent>(this);
        EventsExtensions::ListenGlobalEvent<AnotherSessionStartedEvent>(this);
        EventsExtensions::ListenGlobalEvent<DownEvent>(this);
    }
    void Deactivate() override {
        using Halcyra::Extensions::EventsExtensions;
        EventsExtensions::UnlistenGlobalEvent<OfflineEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<OnlineEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<AnotherSessionStartedEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<DownEvent>(this);
    }
};

}  // namespace Boltwick::Backend::Systems
