#include "game/Boot.h"

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/AtomicFile.h"
#include "game/scenes/SceneTable.h"

namespace Boltwick::Game {

void Boot() {
    // Half-written files of a run that was cut off go before anything writes there again.
    Engine::RemoveLeftoverTemporaries(Engine::Application::PersistentDataPath());
    Engine::Log::SetLogFile(Engine::Application::PersistentDataPath() + "/log.txt");
    RegisterScenes();
    Engine::SceneManager::LoadScene(0);
    Engine::Log::Info("[Boltwick] started");
}

}  // namespace Boltwick::Game
