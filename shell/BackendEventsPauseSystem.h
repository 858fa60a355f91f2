#pragma once
// Pauses a running race when the connection is lost or the server is down: on OfflineEvent and
// DownEvent the race interface (RaceUI) found in the loaded scenes, if any, is paused. Nothing
// here resumes it; OnlineEvent and AnotherSessionStartedEvent change nothing.
#include "shell/ConnectionEventsListener.h"

namespace Boltwick::Backend::Systems {

class BackendEventsPauseSystem : public ConnectionEventsListener {
public:
    void handleCallback(OfflineEvent arguments) override;
    void handleCallback(OnlineEvent arguments) override;
    void handleCallback(AnotherSessionStartedEvent arguments) override;
    void handleCallback(DownEvent arguments) override;
    // Pauses the race interface of the loaded scenes; nothing without one.
    void Pause();
};

}  // namespace Boltwick::Backend::Systems
