#pragma once
// RemoteConfig: the HTTP client's settings as the backend gives them, applied once per run.
//
// A start-up hook asks "api/remote_config/http/" (an authenticated request: it waits for the
// account's token) and applies each of attempts, time-out and retry delay that passes its test
// (attempts and time-out at least 1, retry delay above 0), each on its own. A refusal leaves the
// built-in defaults; an answer that is no settings record is logged once by the task machinery
// and changes nothing. Main thread.
#include "engine/tasks/Task.h"

namespace Boltwick::Backend {

class RemoteConfig {
public:
    static constexpr const char* Route = "api/remote_config/http/";

    // Call once at program start, before the first scene loads (an engine reset drops the hook).
    static void RegisterStartupHook();

private:
    // The hook: starts Apply without waiting for it.
    static void Initialize();
    static Engine::Task<void> Apply();
};

}  // namespace Boltwick::Backend
