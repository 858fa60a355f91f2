/*
 * Forwards the component's scene index to the shared loader without a done callback; scenes other
 * than login and menu get no end delay.
 */
#include "shell/LoadScene.h"

#include "shell/LoadingController.h"
#include "shell/ScenesId.h"

namespace Boltwick::Loading {

void LoadScene::Load() {
    const bool loginOrMenu =
        sceneIndex == static_cast<int>(ScenesId::Login) || sceneIndex == static_cast<int>(ScenesId::Menu);
    LoadingController::Load(sceneIndex, Engine::LoadSceneMode::Single, 0.5f, nullptr,
                            loginOrMenu ? 8.0f : 0.0f);
}

}  // namespace Boltwick::Loading
