#pragma once
// A fresh engine for one test: reset on construction and destruction, frames stepped by hand.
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
};

}  // namespace Engine::Testing
