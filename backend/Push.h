#pragma once
// Push: sends the phone's push-messaging token to the backend. A start-up hook listens for every
// token the client issues and posts each one, also a repeated one, to the route named by the
// setting "push_token_route" as {"token": ...}, without waiting for the answer; then it starts
// PushMessaging, whose failure is only printed, the token handler staying in place. The token is
// never logged. Not the phone's local notifications (PushNotifications in the shell). Main thread.
#include <string>

namespace Boltwick::Backend {

class Push {
public:
    // The setting holding the push-token route, relative to the backend base URL.
    static constexpr const char* RouteSetting = "push_token_route";

    // Call once at program start, before the first scene loads (an engine reset drops the hook).
    static void RegisterStartupHook();

private:
    // The hook.
    static void Initialize();
    // Starts the POST and completes at once; its answer and failures reach nobody. Without a
    // route setting nothing is sent and an error is logged.
    static void SendToBackend(const std::string& token);
};

}  // namespace Boltwick::Backend
