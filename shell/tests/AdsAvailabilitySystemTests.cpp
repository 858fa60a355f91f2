// Switching adverts off and on: the banner at the scene start and after SetAdsDisabledEvent, the
// stored switch, and what a race scene makes of it. The systems run in the menu's order, so the
// availability system applies the value before the save-load system stores it and before the
// network system would hide the banner.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/AdsStandIn.h"
#include "framework/storage/Storage.h"
#include "shell/tests/AdsTestScene.h"
#include "shell/tests/SaveTestScene.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using namespace AdsTesting;
using Engine::Services::AdFormat;
using Engine::Services::AdsStandIn;
using Framework::Data::Storage;

// The banner the stand-in still knows, if any.
std::optional<Engine::Services::AdvertView> Banner() {
    // A destroyed banner is no longer listed, so the result is empty both when none was made and
    // after its destruction.
    for (const auto& advert : AdsStandIn::Adverts())
        if (advert.Setup.Format == AdFormat::Banner) return advert;
    return std::nullopt;
}

class AdsAvailabilitySystemTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the scenes end while the data folder and
    // the loop still exist.
    void TearDown() override { SaveTesting::EndScenes(); }

    Engine::Testing::TempDataFolder data;
    Engine::Testing::SteppedLoop loop;
};

// Each row stores a switch value, starts a scene, sends the changes one per frame and checks the
// banner, the flag and the storage. It then loads the same scene again to see what the stored
// value leads to.
TEST_F(AdsAvailabilitySystemTest, TheBannerFollowsTheSwitchAtTheSceneStartAndAfterEachChange) {
    enum class Scene { Menu, Race };
    const struct Row {
        const char* what;
        Scene scene;
        bool storedOff;
        // The values sent with SetAdsDisabledEvent, in order; true turns adverts off.
        std::vector<bool> switched;
        bool bannerMade;
        bool bannerShown;
        bool isDisabled;
        bool storedAfter;
        // In the menu this is the opposite of storedAfter, since the scene start reads the stored
        // value; in a race it is true regardless.
        bool bannerNextScene;
    } rows[] = {
        {"on: the banner is made, loaded and shown", Scene::Menu, false, {}, true, true, false, false, true},
        {"off at the scene start: no banner", Scene::Menu, true, {}, false, false, true, true, false},
        {"switched off: the banner is destroyed, and nothing asks it to hide",
         Scene::Menu,
         false,
         {true},
         true,
         false,
         true,
         true,
         false},
        {"switched off twice: the destroyed banner gets no second call",
         Scene::Menu,
         false,
         {true, true},
         true,
         false,
         true,
         true,
         false},
        {"switched on while off: only the flag changes; the banner comes with the next scene",
         Scene::Menu,
         true,
         {false},
         false,
         false,
         false,
         false,
         true},
        {"switched on while on: stored, the banner stays",
         Scene::Menu,
         false,
         {false},
         true,
         true,
         false,
         false,
         true},
        {"a race scene never reads the switch", Scene::Race, true, {}, true, true, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Engine::Testing::ResetEngine();
        SetAdUnits();
        Engine::Testing::LogCapture log;
        // Stored before the load, since the menu reads the switch when it starts.
        StorePreferences(0, true, row.storedOff);
        const auto scene = row.scene == Scene::Menu ? MenuScene() : RaceScene();
        const int index = row.scene == Scene::Menu ? kMenuScene : kRaceScene;
        SaveTesting::Load(index, scene);
        loop.Frames(3);
        for (bool off : row.switched) {
            SetAdsDisabled(off);
            loop.Step();
        }

        EXPECT_EQ(Count("banner.create"), row.bannerMade ? 1 : 0);
        EXPECT_EQ(Ads().BannerView != nullptr, row.bannerMade);
        const auto banner = Banner();
        // False both for a hidden banner and for one that is gone.
        EXPECT_EQ(banner && banner->Visible, row.bannerShown);
        // One destruction is expected only when a banner existed and the first change was off;
        // {true, true} still gives one, {false} none.
        EXPECT_EQ(Count("banner.destroy"),
                  !row.switched.empty() && row.switched[0] && row.bannerMade ? 1 : 0);
        EXPECT_EQ(Count("banner.hide"), 0);
        EXPECT_EQ(log.Count(Engine::LogType::Warning, "destroyed"), 0) << "a call reached a destroyed advert";
        EXPECT_EQ(Ads().IsDisabled, row.isDisabled);
        // The default is the opposite of the expected value, so a missing key fails the check too.
        EXPECT_EQ(Storage::LoadBool("IsAdsDisabled", !row.storedAfter), row.storedAfter);
        // Adverts off still start the SDK: rewarded videos are offered whatever the switch says.
        EXPECT_EQ(Count("rewarded.create"), 1);

        SaveTesting::Load(index, scene);
        loop.Frames(3);
        // The first scene's banner is taken off the total: for "switched on while off" that is 1 -
        // 0 = 1, for "switched off" 1 - 1 = 0.
        EXPECT_EQ(Count("banner.create") - (row.bannerMade ? 1 : 0), row.bannerNextScene ? 1 : 0)
            << "on the next scene start";
        SaveTesting::EndScenes();
    }
}

}  // namespace
