#include "testing/SteppedLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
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
