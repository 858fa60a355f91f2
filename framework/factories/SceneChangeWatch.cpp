#include "framework/factories/SceneChangeWatch.h"

#include "engine/core/Scene.h"

namespace Halcyra::Detail {

SceneChangeWatch::~SceneChangeWatch() {
    // Watches end with the context's other locals, while its scenes still exist.
    if (_loaded) Engine::SceneManager::SceneLoaded().Remove(*_loaded);
    if (_unloaded) Engine::SceneManager::SceneUnloaded().Remove(*_unloaded);
}

void SceneChangeWatch::Ensure(bool alsoOnUnload, const std::function<void()>& clear) {
    if (_loaded) return;
    _loaded = Engine::SceneManager::SceneLoaded().Add([clear](Engine::Scene&, Engine::LoadSceneMode) { clear(); });
    if (alsoOnUnload) _unloaded = Engine::SceneManager::SceneUnloaded().Add([clear](Engine::Scene&) { clear(); });
}

}  // namespace Halcyra::Detail
