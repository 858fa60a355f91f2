/*
 * Looks the main camera up in OnAwake, so DataCamera must be in the Core before that.
 */
#include "shell/CamerasInitMainCameraSystem.h"

#include "engine/core/Camera.h"
#include "framework/core/Core.h"
#include "shell/SceneDataComponents.h"

namespace Boltwick::Game {

void CamerasInitMainCameraSystem::OnAwake() {
    if (auto* data = Halcyra::Core::Get<DataCamera>()) data->Main = Engine::Camera::Main();
}

}  // namespace Boltwick::Game
