/*
 * Passes the login scene's enum value as an int to LoadingController::Load from Start.
 */
#include "shell/AutoLoader.h"

#include "shell/LoadingController.h"
#include "shell/ScenesId.h"

namespace Boltwick::Loading {

void AutoLoader::Start() {
    LoadingController::Load(static_cast<int>(ScenesId::Login), Engine::LoadSceneMode::Single, 0.5f, nullptr,
                            0.0f);
}

}  // namespace Boltwick::Loading
