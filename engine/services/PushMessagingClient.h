#pragma once
// The phone's push-messaging client: start it, hear the device token and incoming messages, and
// have it check (and where it can, fix) what it needs on the device.
//
// The phone reports tokens and messages on a thread of its own; they reach the handlers on the
// main loop at a later update tick, whether or not Initialize succeeded. The token is a secret:
// nothing here writes it to the log or the services log. Headless, the stand-in
// (PushMessagingStandIn.h) raises what a test asks for; a phone backend implements
// IPushMessagingPlatform and reports through PushMessagingClient::Report*. Main thread only,
// unless marked.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/tasks/Task.h"

namespace Engine::Services {

struct PushMessage {
    std::string From;
    std::string MessageId;
    // Key and value, in the order the message carried them.
    std::vector<std::pair<std::string, std::string>> Data;
};

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

class PushMessagingClient {
public:
    // Starts the client. Throws what the platform throws (tests can make the stand-in throw);
    // handlers already added stay in place and keep hearing tokens.
    static void Initialize();
    // The device token, at every (re)issue, also when it did not change.
    static Signal<const std::string&>& TokenReceived();
    static Signal<const PushMessage&>& MessageReceived();
    // Checks the client's dependencies on the device and fixes what it can. Completes on the main
    // loop at a later update tick, never inside the call; ending the context leaves it pending.
    static Task<DependencyStatus> CheckAndFixDependencies();

    // The platform's side. Any thread.
    static void ReportToken(std::string token);
    static void ReportMessage(PushMessage message);
};

// What a phone's push-messaging client offers. Called on the main thread.
class IPushMessagingPlatform {
public:
    virtual ~IPushMessagingPlatform() = default;
    // May throw; the exception reaches the caller of PushMessagingClient::Initialize.
    virtual void Initialize() = 0;
    // Calls done exactly once, on any thread, possibly inside the call.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
};

// Installs a phone backend for this context; nullptr puts the stand-in back. Main thread only.
void SetPushMessagingPlatform(std::shared_ptr<IPushMessagingPlatform> platform);

}  // namespace Engine::Services
