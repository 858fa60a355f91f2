/*
 * Marks the component's scene object as surviving scene loads when it wakes.
 */
#include "shell/KeepAliveAcrossScenes.h"

#include "engine/core/SceneObject.h"

namespace Boltwick::Game {

void KeepAliveAcrossScenes::Awake() {
    Engine::SceneObject::DontDestroyOnLoad(gameObject());
}

}  // namespace Boltwick::Game
