// A returning player's boot, from scene 0 until the menu is ready and its garage window is on show
// (the walk mode's menu button pressed, no loading cover), against the same boot, with the same
// frame step, into an empty menu scene whose starter registers only the base managers. The
// difference is what the menu itself costs a player at each start.
//
// Headless, one in-process backend server for the whole run, one data folder: a first boot makes
// the account and the save, so every measured boot finds them (no registration, the stored token
// confirmed). The engine is reset before each boot, as a restart of the game is; the reset is not
// timed. Frames are stepped with a fixed dt and no sleep: the loading screen's minimum time and
// delays are game time, so they pass in few wall-clock milliseconds; the wall time of the frames
// until ready is what is measured, and each boot's frame count is reported with it.
// Target: the menu adds under 20 ms a boot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "bench/BenchRatio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITextView.h"
#include "framework/core/Starter.h"
#include "game/Boot.h"
#include "game/LocalRunSettings.h"
#include "game/scenes/MenuScene.h"
#include "server/testing/InProcessServer.h"
#include "shell/ScenesId.h"
#include "testing/EngineContext.h"
#include "testing/TempDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kMenuModeButton = "WalkMode/WalkModeUI/MenuButton";
constexpr const char* kGarageWindowShown = "UICanvas/Windows/GarageWindow/DealershipButton";
// A boot that has not got there in this much wall time is broken, not slow.
constexpr double kWallLimitSeconds = 60;
constexpr double kTargetExtraMs = 20;

// The server and the player's data folder, made once after the engine's first context.
struct World {
    Engine::Testing::TempDataFolder folder;
    Boltwick::Server::Testing::InProcessServer backend;
};
std::optional<World> world;

// The frames of the last boot of each side, for the report.
int menuFrames = 0;
int emptyFrames = 0;
bool failed = false;

// Every setting the game reads, as scripts/run passes them; a reset forgets them.
void Configure() { Boltwick::Game::ApplyLocalRunSettings(world->backend.BaseUrl()); }

// A restart of the game on the same folders, untimed.
void Restart() {
    Engine::Testing::ResetEngine();
    Engine::Log::SetStderrEnabled(false);
    Configure();
    Engine::Random::InitState(12345);
}

bool Shown(const std::string& path) {
    for (const auto& entry : Engine::UITextView::Entries())
        if (entry.Path == path) return true;
    return false;
}

bool LoadingCoverShown() {
    for (const auto& entry : Engine::UITextView::Entries())
        if (entry.Path.rfind("[LoadingUI]/LoadingScreen", 0) == 0) return true;
    return false;
}

// Steps frames until done holds; adds the frames stepped. False past the wall-time limit.
bool StepUntil(const std::function<bool()>& done, int& frames) {
    const auto end = Clock::now() + std::chrono::duration<double>(kWallLimitSeconds);
    while (!done()) {
        if (Clock::now() > end) return false;
        Engine::PlayerLoop::Step(kFrame);
        ++frames;
        // The server answers on its own threads; let them run between frames.
        std::this_thread::yield();
    }
    return true;
}

// The whole boot of the game up to its garage window; the frames it took, or -1.
int BootToGarageWindow() {
    int frames = 0;
    Boltwick::Game::Boot();
    if (!StepUntil([] { return Boltwick::Game::MenuReady() && !LoadingCoverShown(); }, frames)) return -1;
    if (!StepUntil([] { return Shown(kMenuModeButton) && !LoadingCoverShown(); }, frames)) return -1;
    if (!Engine::PointerInput::ClickPath(kMenuModeButton)) return -1;
    if (!StepUntil([] { return Shown(kGarageWindowShown) && !LoadingCoverShown(); }, frames)) return -1;
    return frames;
}

// The framework's starter as it is: the base managers and nothing of the game.
class PlainStarter : public Halcyra::Starters::Starter {};

void BuildEmptyMenuScene(Engine::Scene&) { Engine::SceneObject::Create("Starter")->AddComponent<PlainStarter>(); }

// The same boot with the menu's builder swapped for the empty scene's.
int BootToEmptyMenu() {
    int frames = 0;
    Boltwick::Game::Boot();
    const int menu = static_cast<int>(Boltwick::Loading::ScenesId::Menu);
    Engine::SceneManager::Register(menu, Engine::SceneManager::NameOf(menu), BuildEmptyMenuScene);
    if (!StepUntil([] { return Boltwick::Game::MenuReady() && !LoadingCoverShown(); }, frames)) return -1;
    return frames;
}

void Measure(benchmark::State& state, int (*boot)(), int& frames) {
    for (auto _ : state) {
        Restart();
        const auto start = Clock::now();
        const int stepped = boot();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (stepped < 0) {
            failed = true;
            state.SkipWithError("the boot did not get there");
            return;
        }
        frames = stepped;
    }
    state.counters["frames"] = frames;
}

void BM_BootToMenu(benchmark::State& state) { Measure(state, &BootToGarageWindow, menuFrames); }
void BM_BootToEmptyScene(benchmark::State& state) { Measure(state, &BootToEmptyMenu, emptyFrames); }

BENCHMARK(BM_BootToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToEmptyScene)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int Report(const BenchRatio::Times& times) {
    const auto menu = times.find("BM_BootToMenu");
    const auto empty = times.find("BM_BootToEmptyScene");
    if (menu == times.end() || empty == times.end()) return 0;
    // Both are in milliseconds, as the benchmarks report them.
    const double extra = menu->second - empty->second;
    std::printf("boot to menu with garage window: %8.2f ms (%d frames)\n", menu->second, menuFrames);
    std::printf("boot to empty scene:             %8.2f ms (%d frames)\n", empty->second, emptyFrames);
    std::printf("%-48s ratio %6.2f\n", "boot: menu / empty scene", menu->second / empty->second);
    std::printf("%-48s extra %6.2f ms (target < %.2f ms: %s)\n", "boot: the menu's extra time a boot", extra,
                kTargetExtraMs, extra < kTargetExtraMs ? "met" : "MISSED");
    return 0;
}

int main(int argc, char** argv) {
    Engine::Testing::StartEngine();
    Engine::Log::SetStderrEnabled(false);
    world.emplace();
    // The first run makes the account and the save every measured boot returns to.
    Configure();
    if (BootToGarageWindow() < 0) {
        std::fprintf(stderr, "the first boot did not reach the garage window\n%s\n",
                     Engine::UITextView::Describe().c_str());
        world.reset();
        Engine::Testing::EndEngine();
        return 1;
    }

    const BenchRatio::Times times = BenchRatio::RunAll(argc, argv);
    const int status = failed ? 1 : Report(times);
    world.reset();
    Engine::Testing::EndEngine();
    return status;
}
