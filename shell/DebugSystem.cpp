/*
 * Polls the keyboard each tick and turns key presses into a screenshot, global events or a backend
 * call. It keeps no state of its own: what an event or call needs is looked up in the current Core
 * at the moment of the press. The keys are tested independently, so two pressed in the same frame
 * both act.
 */
#include "shell/DebugSystem.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "backend/Api.h"
#include "career/model/LevelData.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Input.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/FrameworkEvents.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageEvents.h"
#include "racing/model/DataRaceReplay.h"
#include "racing/model/RaceEvents.h"
#include "shell/AdsEvents.h"
#include "shell/SceneDataComponents.h"

namespace Boltwick::Debuging {

using Engine::Input;
using Engine::KeyCode;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

std::string DebugSystem::ScreenshotPath(const std::string& folder, int width, int height) {
    const std::string stem = folder + "/Screenshot_" + std::to_string(width) + "_" + std::to_string(height);
    std::string path = stem + ".png";
    // Counts up until a name is free. With Screenshot_1920_1080.png and Screenshot_1920_1080
    // (1).png present, the result is Screenshot_1920_1080 (2).png. The folder is only read here,
    // so the name is not reserved for the caller.
    for (int n = 1; Engine::File::Exists(path); ++n) path = stem + " (" + std::to_string(n) + ").png";
    return path;
}

void DebugSystem::TakeScreenshot() {
    const std::string path =
        ScreenshotPath(Engine::Application::DataPath(), Engine::Application::ScreenWidth(),
                       Engine::Application::ScreenHeight());
    // The file name carries the screen size, not the image size: a 1920 x 1080 screen gives a 5760
    // x 3240 picture under the name 1920_1080.
    Engine::ScreenCapture::CaptureScreenshot(path, kScreenshotScale);
    Engine::Log::Info("screen will be saved in " + path);
}

void DebugSystem::Tick() {
    if (Input::GetKeyDown(KeyCode::Q)) TakeScreenshot();
    if (Input::GetKeyDown(KeyCode::Alpha1)) {
        Game::GameOverEvent gameOver;
        gameOver.Position = 1;
        gameOver.isValid = false;
        // Without replay data the event is still sent, with RacersSorted as its constructor left
        // it.
        if (auto* replay = Core::Get<Game::DataRaceReplay>()) gameOver.RacersSorted = replay->GhostDatas;
        EventsExtensions::SendGlobalEvent(this, std::move(gameOver));
    }
    if (Input::GetKeyDown(KeyCode::Alpha2))
        EventsExtensions::SendGlobalEvent(this, Halcyra::ShowInterstitialAdsEvent{});
    if (Input::GetKeyDown(KeyCode::Alpha3))
        EventsExtensions::SendGlobalEvent(this, Ads::ShowRewardAdsEvent{});
    if (Input::GetKeyDown(KeyCode::Alpha7)) {
        auto* player = Core::Get<Game::DataPlayer>();
        // The event goes out even when no player is registered; its car is then null.
        EventsExtensions::SendGlobalEvent(
            this, Game::LastLapEndedEvent{player != nullptr ? player->Value : nullptr});
    }
    if (Input::GetKeyDown(KeyCode::Alpha8)) {
        if (auto* car = Core::Get<Garage::DataCar>())
            EventsExtensions::SendGlobalEvent(this, Garage::PreviewCarEvent{car->InstanceId});
    }
    if (Input::GetKeyDown(KeyCode::Alpha9)) {
        if (auto* level = Core::Get<Career::DataLevel>()) {
            const std::int32_t current = level->Level.Value();
            // At the largest 32-bit value the sum would overflow, which is undefined for signed
            // integers, so nothing is sent.
            if (current < std::numeric_limits<std::int32_t>::max())
                Backend::Api::SetLevelAsync(current + 1).Forget();
        }
    }
}

}  // namespace Boltwick::Debuging
