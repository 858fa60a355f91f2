#include "game/Boot.h"

#include <string>

#include "backend/Auth.h"
#include "backend/Data.h"
#include "backend/Push.h"
#include "backend/RemoteConfig.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Assets.h"
#include "engine/storage/AtomicFile.h"
#include "framework/core/Localizator.h"
#include "game/scenes/LocResource.h"
#include "game/scenes/SceneTable.h"
#include "shell/DeviceSleepPreventer.h"
#include "shell/LocalizationExtensions.h"
#include "shell/Localizator.h"
#include "shell/PopupVisiableWatchDog.h"
#include "shell/PushNotifications.h"

namespace Boltwick::Game {

void Boot() {
    // Half-written files of a run that was cut off go before anything writes there again.
    Engine::RemoveLeftoverTemporaries(Engine::Application::PersistentDataPath());
    Engine::Log::SetLogFile(Engine::Application::PersistentDataPath() + "/log.txt");
    RegisterScenes();
    // The stored account is confirmed once per run, as scene 0 starts.
    Engine::SceneManager::AddStartupHook(&Backend::Auth::Initialize);
    // The catalogue download starts as scene 0 starts; it waits in the client for a token.
    Engine::SceneManager::AddStartupHook(&Backend::Data::Initialize);
    // The backend's HTTP settings and the push-token sender, once per run; both wait for a token.
    Backend::RemoteConfig::RegisterStartupHook();
    Backend::Push::RegisterStartupHook();
    // The phone's local notifications: the manager, the channel and the comeback reminder.
    PushNotifications::Push::RegisterStartupHook();
    // The string table, before anything on scene 0 looks a text up.
    Engine::Assets::AddText(std::string(Localization::Localizator::Filename), std::string(LocResourceText()));
    // Texts the feature models name (card rows) come from the same table.
    Framework::Localization::Localizator::SetTranslator(
        [](const std::string& key) { return Localization::LocalizationExtensions::Localize(key); });
    DeviceSleepPreventer::RegisterStartupHook();
    // The overlay canvases follow the connection state from the first scene on.
    Engine::SceneManager::AddStartupHook(&Backend::PopupVisiableWatchDog::Initilize);
    Engine::SceneManager::LoadScene(0);
    Engine::Log::Info("[Boltwick] started");
}

}  // namespace Boltwick::Game
