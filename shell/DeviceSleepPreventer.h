#pragma once
// Keeps the device from dimming or locking while the game runs: a start-up hook, run by the
// engine once per process after the first scene has loaded, sets the sleep time-out to never.
namespace Boltwick::Game {

class DeviceSleepPreventer {
public:
    // Call once at program start, before the first scene loads (an engine reset drops the hook).
    static void RegisterStartupHook();
    // What the hook does.
    static void PreventSleep();
};

}  // namespace Boltwick::Game
