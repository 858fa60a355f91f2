#include <gtest/gtest.h>

#include <string>

#include "framework/core/Core.h"
#include "framework/core/GameSettings.h"
#include "framework/core/Starter.h"
#include "framework/entities/ComponentsTool.h"
#include "framework/pools/PoolComponents.h"
#include "framework/storage/Storage.h"
#include "framework/testing/StarterScene.h"
#include "framework/tests/TestSupport.h"
#include "testing/EngineContext.h"
#include "testing/TempDataFolder.h"

using namespace Halcyra;
using Extensions::ComponentsTool;
using Framework::Data::Storage;
using Settings::GameSettings;
using Starters::Starter;

namespace {

class EngineResetTest : public FrameworkTesting::FrameworkTest {};

}  // namespace

// A restart finds none of the old run's services: each starts as in a new process, and the
// caches that scene loads clear are watching the new run's loads.
TEST_F(EngineResetTest, EveryServiceStartsAgainAfterAReset) {
    Engine::Testing::TempDataFolder oldFolder;
    FrameworkTesting::StarterScene{}.Register(1);
    ASSERT_NE(FrameworkTesting::LoadStarterScene(1), nullptr);
    ASSERT_NE(Starter::Instance(), nullptr);
    ASSERT_NE(ComponentsTool::Pool(), nullptr);
    GameSettings::SoundVolume().SetValue(0.125f);
    ASSERT_EQ(Storage::SavePath(), oldFolder.File("data.gd"));

    // The restarted process is given another data folder.
    Engine::Testing::TempDataFolder newFolder;
    Engine::Testing::ResetEngine();

    EXPECT_EQ(Core::Instance(), nullptr);
    EXPECT_EQ(Starter::Instance(), nullptr);
    EXPECT_EQ(ComponentsTool::Pool(), nullptr) << "the old scene's pool is not kept";
    EXPECT_EQ(GameSettings::SoundVolume().Value(), GameSettings::kSoundVolume);
    EXPECT_EQ(Storage::SavePath(), newFolder.File("data.gd"));

    FrameworkTesting::StarterScene{}.Register(1);
    FrameworkTesting::StarterScene{}.Register(2);
    FrameworkTesting::LoadStarterScene(1);
    ASSERT_EQ(ComponentsTool::Pool(), Core::Get<Pools::PoolComponents>());
    FrameworkTesting::LoadStarterScene(2);
    EXPECT_EQ(ComponentsTool::Pool(), Core::Get<Pools::PoolComponents>()) << "a load in the new run clears the cache";
}
