#pragma once
// The frame clocks. Advanced only by the player loop.
#include <cstdint>

namespace Engine {

class Time {
public:
    // Scaled delta of the frame: min(dt, 1/3 s) x time scale; the fixed step inside fixed callbacks.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    // At least 0. A change applies from the next frame's delta.
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled and unscaled seconds since start.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    static float time() { return static_cast<float>(TimeSinceStart()); }
    static float unscaledTime() { return static_cast<float>(UnscaledTimeSinceStart()); }
    static int64_t FrameCount();
    static bool InFixedStep();
    // Seconds of real (wall) time since the process started; for the app's runner and diagnostics.
    static double RealtimeSinceStartup();
};

}  // namespace Engine
