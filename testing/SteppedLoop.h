#pragma once
// Frames of the test's engine stepped by hand, with a fixed random seed.
#include <functional>

#include "engine/core/PlayerLoop.h"

namespace Engine::Testing {

class SteppedLoop {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    SteppedLoop();
    ~SteppedLoop();
    SteppedLoop(const SteppedLoop&) = delete;
    void Step(float dt = kFrame) { PlayerLoop::Step(dt); }
    void Frames(int n, float dt = kFrame) { PlayerLoop::StepFrames(n, dt); }
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600, float dt = kFrame) {
        return PlayerLoop::RunUntil(pred, maxFrames, dt);
    }
    // For work on other threads (transfers, servers): steps frames with a short sleep between
    // them until done holds or wallSeconds of real time pass; false on time-out.
    bool StepUntil(const std::function<bool()>& done, double wallSeconds = 10, float dt = kFrame);
};

}  // namespace Engine::Testing
