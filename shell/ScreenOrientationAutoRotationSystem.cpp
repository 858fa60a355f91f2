/*
 * Turns on automatic rotation when the system wakes and allows just the two landscape directions,
 * so the screen does not turn to portrait.
 */
#include "shell/ScreenOrientationAutoRotationSystem.h"

#include "engine/base/Application.h"

namespace Boltwick::Game {

void ScreenOrientationAutoRotationSystem::OnAwake() {
    Engine::Application::SetOrientation(Engine::ScreenOrientation::AutoRotation);
    Engine::Application::SetAllowedAutoRotations(
        {Engine::ScreenOrientation::LandscapeLeft, Engine::ScreenOrientation::LandscapeRight});
}

}  // namespace Boltwick::Game
