#pragma once
// The clock the game's timers measure against: the difference between the phone's UTC time and
// an outside time service's, fetched when a menu or race scene starts. Values are shared by the
// whole run (not saved) and belong to the engine context. Main thread.
#include <string>

#include "engine/base/DateTime.h"
#include "engine/tasks/Task.h"

namespace Boltwick::Other {

class ServerTimeTool {
public:
    // The name of the setting holding the time service's address.
    static constexpr const char* UrlSetting = "time_service_url";

    // The service's time as last read, or the phone's UTC time when none could be read; zero at start.
    static Engine::DateTime MyDateTime();
    // The last fetch got no usable answer from the service.
    static bool NoInternet();
    // A fetch has ended and LocalTimeMinusServerTime holds its result; false while one runs.
    static bool IsReady();
    // Phone UTC time minus service time, taken when the answer was read.
    static Engine::TimeSpan LocalTimeMinusServerTime();

    // The service's time now: the phone's UTC time minus the difference when IsReady, the phone's
    // UTC time otherwise.
    static Engine::DateTime ConvertLocalToServerTime();
    // localTime minus the difference when IsReady; otherwise the phone's UTC time (not localTime).
    static Engine::DateTime ConvertLocalToServerTime(Engine::DateTime localTime);

    // Fetches the service's time with a bare GET of url (no headers, no time-out) and sets the
    // values above. An answer in "MM/dd/yyyy HH:mm:ss" or "MM/dd/yyyy HH:mm:ss tt" is taken as
    // UTC; any other text gives a zero difference. No answer or an error status: NoInternet, a
    // zero difference, one frame after the failure. Never fails; logs nothing. Run it as a routine
    // of the scene's starter, which ends it with the scene.
    static Engine::Task<void> GetServerTime(std::string url);
};

}  // namespace Boltwick::Other
