#include "testing/SteppedLoop.h"

#include <chrono>
#include <thread>

#include "engine/base/Application.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"

namespace Engine::Testing {

// The test runner gives every test a fresh engine; the loop only fixes the random seed.
SteppedLoop::SteppedLoop() { Random::InitState(12345); }

SteppedLoop::~SteppedLoop() = default;

bool SteppedLoop::StepUntil(const std::function<bool()>& done, double wallSeconds, float dt) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Step(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Engine::Testing
