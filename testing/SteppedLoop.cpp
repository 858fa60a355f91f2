#include "testing/SteppedLoop.h"

#include "engine/base/Application.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"

namespace Engine::Testing {

SteppedLoop::SteppedLoop() {
    PlayerLoop::Reset();
    Application::Reset();
    Random::SetScriptedSource({});
    Random::InitState(12345);
}

SteppedLoop::~SteppedLoop() {
    PlayerLoop::Reset();
    Random::SetScriptedSource({});
}

}  // namespace Engine::Testing
