#include "shell/DeviceSleepPreventer.h"

#include "engine/base/Application.h"
#include "engine/core/Scene.h"

namespace Boltwick::Game {

namespace {
// The engine's sleep time-out that means never.
constexpr int kNeverSleep = -1;
}  // namespace

void DeviceSleepPreventer::RegisterStartupHook() {
    Engine::SceneManager::AddStartupHook(&DeviceSleepPreventer::PreventSleep);
}

void DeviceSleepPreventer::PreventSleep() {
    Engine::Application::SetSleepTimeout(kNeverSleep);
}

}  // namespace Boltwick::Game
