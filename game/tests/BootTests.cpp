// The game boots as the binary does; a reset between two boots in one process gives the second
// boot what a new process would see.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/core/Localizator.h"
#include "game/Boot.h"
#include "testing/EngineContext.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

struct Seen {
    std::string activeScene;
    int loadedScenes = 0;
    int registered = 0;
    int64_t frames = 0;
    bool operator==(const Seen&) const = default;
};

Seen BootAndPlay(Engine::Testing::SteppedLoop& loop) {
    Boltwick::Game::Boot();
    loop.Frames(5);
    Seen seen;
    if (auto* active = Engine::SceneManager::GetActiveScene()) seen.activeScene = active->Name();
    seen.loadedScenes = Engine::SceneManager::SceneCount();
    seen.registered = Engine::SceneManager::BuildCount();
    seen.frames = Engine::Time::FrameCount();
    return seen;
}

}  // namespace

TEST(GameBoot, ASecondBootAfterAResetSeesWhatAFreshProcessSees) {
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    // A half-written file of a run that was cut off.
    const std::string leftover = folder.File("save.json.1234-0.atomic-tmp");
    std::FILE* f = std::fopen(leftover.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    const Seen first = BootAndPlay(loop);
    EXPECT_EQ(first.activeScene, "Loading");
    EXPECT_EQ(first.loadedScenes, 1);
    EXPECT_EQ(first.registered, 40);
    EXPECT_EQ(first.frames, 5);
    EXPECT_FALSE(std::filesystem::exists(leftover)) << "the boot clears what a cut-off run left";
    EXPECT_TRUE(std::filesystem::exists(folder.File("log.txt")));

    Engine::Testing::ResetEngine();
    EXPECT_EQ(Engine::Application::PersistentDataPath(), folder.Path()) << "the same data folder";
    EXPECT_EQ(BootAndPlay(loop), first);
}

// The feature models' card rows read the framework's localizator; the boot points it at the game's
// table, in the device's language.
TEST(GameBoot, TheFeatureModelsTextsComeFromTheGamesTable) {
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    EXPECT_EQ(Framework::Localization::Localizator::Localize("car_slots_count"), "car_slots_count");
    Boltwick::Game::Boot();
    EXPECT_EQ(Framework::Localization::Localizator::Localize("car_slots_count"), "Car places");
    Engine::Testing::ResetEngine();
    Engine::Application::SetDeviceLanguage(Engine::SystemLanguage::French);
    Boltwick::Game::Boot();
    EXPECT_EQ(Framework::Localization::Localizator::Localize("equipment_slots_count"), "Emplacements d'équipement");
}
