#pragma once
// The headless push-messaging client, driven by tests. Calls and arrivals are recorded ("push"
// in ServiceLog); a token's arrival is recorded without the token.
#include <optional>
#include <string>

#include "engine/services/PushMessagingClient.h"

namespace Engine::Services {

class PushMessagingStandIn {
public:
    // From now on Initialize throws std::runtime_error with this text; nullopt: it succeeds (the
    // default). Main thread only.
    static void SetInitializeFailure(std::optional<std::string> message);
    // What CheckAndFixDependencies answers from now on (Available by default). Main thread only.
    static void SetDependencyStatus(DependencyStatus status);

    // The phone issues a token or receives a message. Any thread, as the phone's own.
    static void RaiseToken(std::string token);
    static void RaiseMessage(PushMessage message);
};

}  // namespace Engine::Services
