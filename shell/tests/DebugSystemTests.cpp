// The developers' keyboard shortcuts over stepped frames: what each key sends with and without the
// scene data it reads, and where the screenshots go (a temporary data folder).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DeveloperToolsTestScene.h"
#include "backend/datamodel/Ghost.h"
#include "career/model/LevelData.h"
#include "engine/base/Application.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebTransport.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Input.h"
#include "framework/entities/Entity.h"
#include "framework/events/FrameworkEvents.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageEvents.h"
#include "http_client/HTTPv2.h"
#include "racing/model/DataRaceReplay.h"
#include "racing/model/RaceEvents.h"
#include "shell/AdsEvents.h"
#include "shell/DebugSystem.h"
#include "shell/SceneDataComponents.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Backend::DataModel::Ghost;
using Boltwick::Debuging::DebugSystem;
using DeveloperToolsTesting::Heard;
using Engine::Input;
using Engine::KeyCode;
using Halcyra::Core;

// Presses keys in a scene that has the shortcut system registered and turns what follows into
// lines of text that can be compared with a table. Events are caught by recorders in the core, and
// web requests by a scripted transport that is the process default for the length of a test. Start
// builds the scene with or without the data the shortcuts read, Press steps frames with a key
// down, and Outcome then gathers both sources. The screenshot test works on files in the temporary
// folder instead, and reads the written images back.
constexpr const char* kBackend = "https://backend.test/";

class DebugSystemTest : public DeveloperToolsTesting::DeveloperToolsScene {
protected:
    void SetUp() override {
        // The base set-up fills in the string table and the spawn factory that StartScene uses, so
        // it has to run before any scene is started.
        DeveloperToolsScene::SetUp();
        Engine::Application::SetSetting(Boltwick::Backend::HTTP::HTTPv2::UrlSetting, kBackend);
        Boltwick::Backend::HTTP::HTTPv2::SetToken("Token abc");
        Engine::SetDefaultWebTransport(transport);
        // Any request is answered at once with status 200 and an empty object, so nothing goes out
        // to a real server.
        transport->SetResponder([](const Engine::WebTransfer&) {
            return Engine::ScriptedWebTransport::Reply::Answer(200, "{}");
        });
    }
    // SetUp made this transport the default; left in place, it would go on answering requests of
    // later tests in the same process.
    void TearDown() override { Engine::SetDefaultWebTransport(nullptr); }

    // A normal build's scene with the shortcuts registered, as no scene of the game does.
    void Start(bool withData) {
        StartScene(
            false,
            [this, withData](Core& core) {
                // The four data components are added together or not at all, so a row without data
                // shows what a key does when its source is absent from the core.
                if (!withData) return;
                core.Add<Boltwick::Game::DataRaceReplay>()->GhostDatas = {
                    Ghost{"ghost-a", 1, "ann", 900, ""}, Ghost{"ghost-b", 2, "bob", 950, ""}};
                core.Add<Boltwick::Game::DataPlayer>()->Value = player;
                // The numbers return in the expected lines: car 7 is previewed as 7, while level 4
                // is sent to the backend as 5, one higher.
                core.Add<Boltwick::Garage::DataCar>()->InstanceId = 7;
                core.Add<Boltwick::Career::DataLevel>()->Level.SetValue(4);
            },
            [](Core& core) {
                core.Add<DebugSystem>();
                core.Add<Heard<Boltwick::Game::GameOverEvent>>();
                core.Add<Heard<Halcyra::ShowInterstitialAdsEvent>>();
                core.Add<Heard<Boltwick::Ads::ShowRewardAdsEvent>>();
                core.Add<Heard<Boltwick::Game::LastLapEndedEvent>>();
                core.Add<Heard<Boltwick::Garage::PreviewCarEvent>>();
            });
    }
    // Held for `frames` frames, then let go.
    void Press(KeyCode key, int frames = 1) {
        // The key stays down over all the stepped frames, so a shortcut that repeated while held
        // would show up more than once.
        Input::SetKey(key, true);
        loop.Frames(frames);
        Input::SetKey(key, false);
        // A frame with the key up ends the press; without it, a second Press of the same key, as
        // with Q below, would not be seen as going down again.
        loop.Step();
    }
    // What the scene heard and the backend was sent, one line each.
    std::vector<std::string> Outcome() const {
        // Lines are grouped by kind, not by time of arrival: events in the order of the loops
        // below, web requests last.
        std::vector<std::string> out;
        for (const auto& e :
             Core::Get<::DeveloperToolsTesting::Heard<Boltwick::Game::GameOverEvent>>()->Events) {
            std::string racers;
            // The space goes before each id, so an empty list of racers leaves the line ending at
            // "invalid".
            for (const auto& ghost : e.RacersSorted) racers += " " + ghost.uuid;
            out.push_back("game over " + std::to_string(e.Position) + (e.isValid ? " valid" : " invalid") +
                          racers);
        }
        for (const auto& e :
             Core::Get<::DeveloperToolsTesting::Heard<Halcyra::ShowInterstitialAdsEvent>>()->Events)
            out.push_back(std::string("interstitial") +
                          (e.SuccesCallback || e.CancelCallback ? " with callbacks" : ""));
        for (const auto& e :
             Core::Get<::DeveloperToolsTesting::Heard<Boltwick::Ads::ShowRewardAdsEvent>>()->Events)
            out.push_back(std::string("rewarded") +
                          (e.SuccesCallback || e.CancelCallback ? " with callbacks" : ""));
        // Entities are compared by identity with the fixture's own player; an event that carries
        // no entity reads "none".
        for (const auto& e :
             Core::Get<::DeveloperToolsTesting::Heard<Boltwick::Game::LastLapEndedEvent>>()->Events)
            out.push_back(std::string("last lap ") + (e.Entity == player && player ? "player"
                                                      : e.Entity                   ? "other"
                                                                                   : "none"));
        for (const auto& e :
             Core::Get<::DeveloperToolsTesting::Heard<Boltwick::Garage::PreviewCarEvent>>()->Events)
            out.push_back("preview " + std::to_string(e.InstanceId));
        // The backend prefix is cut off by its length, not searched for, so this expects transfer
        // addresses to begin with kBackend. A request without a body would leave a trailing space.
        for (const auto& t : transport->Transfers())
            out.push_back(std::string(Engine::WebVerbName(t.Verb)) + " " +
                          t.Url.substr(std::string(kBackend).size()) + " " + t.Upload.value_or(""));
        return out;
    }

    Engine::Testing::TempDataFolder folder;
    std::shared_ptr<Engine::ScriptedWebTransport> transport =
        std::make_shared<Engine::ScriptedWebTransport>();
    std::shared_ptr<Halcyra::Entities::IEntity> player = std::make_shared<Halcyra::Entities::Entity>(1, 4);
};

TEST_F(DebugSystemTest, EachKeySendsItsShortcutOnceAsItGoesDown) {
    struct Row {
        const char* what;
        KeyCode key;
        bool withData;
        std::vector<std::string> heard;
    } rows[] = {
        {"1 with a replay", KeyCode::Alpha1, true, {"game over 1 invalid ghost-a ghost-b"}},
        {"1 without one", KeyCode::Alpha1, false, {"game over 1 invalid"}},
        {"2", KeyCode::Alpha2, false, {"interstitial"}},
        {"3", KeyCode::Alpha3, false, {"rewarded"}},
        {"7 with a player car", KeyCode::Alpha7, true, {"last lap player"}},
        {"7 without one", KeyCode::Alpha7, false, {"last lap none"}},
        {"8 with a shown car", KeyCode::Alpha8, true, {"preview 7"}},
        {"8 without one", KeyCode::Alpha8, false, {}},
        {"9 with a level", KeyCode::Alpha9, true, {"PATCH api/profile/ {\"level\":5}"}},
        {"9 without one", KeyCode::Alpha9, false, {}},
        {"a key without a shortcut", KeyCode::Alpha4, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The transport lives as long as the test and keeps its transfers from row to row, while
        // the recorders are added anew with each scene. Without this, the request of the "9 with a
        // level" row would also count for the row after it.
        transport->ClearTransfers();
        Start(row.withData);
        // Held for three frames, it acts on the first only.
        Press(row.key, 3);
        loop.Frames(2);
        // The whole list is compared, so a key that also set off some other recorded event would
        // fail its row.
        EXPECT_EQ(Outcome(), row.heard);
    }
}

TEST_F(DebugSystemTest, AScreenshotGoesIntoTheDataFolderUnderTheFirstFreeName) {
    const std::string shots = folder.File("shots");
    ASSERT_TRUE(Engine::EnsureDirectory(shots));
    // The rows build on one another, because files written for one row stay for the next. At "a
    // gap" the plain name, (1) and (3) exist, so the first free number is 2, not 4. A different
    // width makes a different base name, which is free again.
    struct Row {
        const char* what;
        std::vector<std::string> taken;
        const char* name;
    } rows[] = {
        {"a free name", {}, "Screenshot_40_30.png"},
        {"the name taken", {"Screenshot_40_30.png"}, "Screenshot_40_30 (1).png"},
        {"two taken", {"Screenshot_40_30 (1).png"}, "Screenshot_40_30 (2).png"},
        {"a gap", {"Screenshot_40_30 (3).png"}, "Screenshot_40_30 (2).png"},
        {"another size", {}, "Screenshot_41_30.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& name : row.taken)
            ASSERT_TRUE(Engine::File::WriteAllText(shots + "/" + name, "taken").Ok);
        // The width is read off the expected name: 41 if it starts with "Screenshot_41", otherwise
        // 40.
        const int width = std::string(row.name).rfind("Screenshot_41", 0) == 0 ? 41 : 40;
        // This call picks a name without creating the file, which is why (2) is still free in the
        // row after the one that first returned it.
        EXPECT_EQ(DebugSystem::ScreenshotPath(shots, width, 30), shots + "/" + row.name);
    }

    // Q, twice: two files in the folder, each at three times the screen size, each named in the log.
    Engine::Application::SetDataPath(folder.File("app"));
    Engine::Application::SetScreenSize(40, 30);
    Start(false);
    Press(KeyCode::Q);
    Press(KeyCode::Q);
    for (const char* name : {"Screenshot_40_30.png", "Screenshot_40_30 (1).png"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File("app") + "/" + name;
        const auto png = Engine::File::ReadAllBytes(path);
        ASSERT_TRUE(png.has_value());
        // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
        // type. Width is therefore at offset 16 and height at 20, and both end within the first 24
        // bytes.
        ASSERT_GT(png->size(), 24u);
        // PNG numbers have the high byte first. The first byte is widened to unsigned before the
        // shift by 24, which could otherwise reach the sign bit of an int.
        auto big = [&](int at) {
            return (std::uint32_t((*png)[at]) << 24) | ((*png)[at + 1] << 16) | ((*png)[at + 2] << 8) |
                   (*png)[at + 3];
        };
        // Three times the screen set above: 40 * 3 = 120 wide and 30 * 3 = 90 high.
        EXPECT_EQ(big(16), 120u);
        EXPECT_EQ(big(20), 90u);
        EXPECT_TRUE(log.Contains("screen will be saved in " + path));
    }
    // The number belongs before the extension, so that the second file is still a .png.
    EXPECT_FALSE(Engine::File::Exists(folder.File("app") + "/Screenshot_40_30.png (1)"));
}

}  // namespace
