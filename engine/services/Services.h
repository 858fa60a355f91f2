#pragma once
// What every stand-in of the phone's services shares: the record of calls and the hand-off of
// callbacks to the main loop.
//
// The stand-ins (notifications, push messaging, ads, analytics) record each call and each event
// they report, in memory for tests and as one line of the services log, "services.log" in the
// persistent data folder (owner-only), for a user. A record never holds a secret: push tokens,
// credentials and request contents stay out of it. Their callbacks reach the caller through
// PostToMainLoop, so never inside the call that caused them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Services {

// One recorded call or event of a stand-in.
struct ServiceCall {
    std::string Service;  // "notifications", "push", "ads", "analytics"
    std::string Name;     // the call or the event, e.g. "schedule", "interstitial.load"
    std::string Detail;   // key=value pairs, texts quoted; may be empty
    // As written to the services log: service, name and detail separated by spaces.
    std::string Line() const;
};

class ServiceLog {
public:
    static constexpr const char* kFileName = "services.log";

    // Appends a call to the in-memory record and its line to the services log, created owner-only
    // (0600) on first use and made so again if it was not. A detail with line breaks is the
    // caller's error: use Quote. A failed write keeps the record and logs one warning per file.
    // Any thread. Does nothing when no engine context is live.
    static void Record(std::string service, std::string name, std::string detail = {});
    // What this context recorded, in order; optionally only one service's calls. Any thread.
    static std::vector<ServiceCall> Calls();
    static std::vector<ServiceCall> Calls(std::string_view service);
    // The text as one JSON string literal: quotes, backslashes and control characters escaped,
    // invalid UTF-8 replaced, so a detail stays on one line.
    static std::string Quote(std::string_view text);
};

// Runs fn on the main loop at a later update tick: the next frame's when called on the main
// thread (also from inside a frame), the next one to run when called on another thread. Never
// inside the call. An exception from fn is logged and the next one runs. Work still waiting when
// the context ends is dropped without running. Any thread.
void PostToMainLoop(std::function<void()> fn);

}  // namespace Engine::Services
