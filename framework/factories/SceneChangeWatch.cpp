#include "framework/factories/SceneChangeWatch.h"

#include <utility>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"

namespace Halcyra::Detail {

SceneChangeWatch::SceneChangeWatch(bool alsoOnUnload, std::function<void()> clear)
    : _clear(std::move(clear)), _alsoOnUnload(alsoOnUnload) {
    // Watches are function-local statics that live for the process.
    Engine::PlayerLoop::OnReset([this] {
        _subscribed = false;
        _clear();
    });
}

void SceneChangeWatch::Ensure() {
    if (_subscribed) return;
    _subscribed = true;
    Engine::SceneManager::SceneLoaded().Add([this](Engine::Scene&, Engine::LoadSceneMode) { _clear(); });
    if (_alsoOnUnload) Engine::SceneManager::SceneUnloaded().Add([this](Engine::Scene&) { _clear(); });
}

}  // namespace Halcyra::Detail
