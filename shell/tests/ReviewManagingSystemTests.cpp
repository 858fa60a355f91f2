// The store page through ReviewManagingSystem in a scene started as the game starts its scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/testing/StarterScene.h"
#include "shell/ReviewEvents.h"
#include "shell/ReviewManagingSystem.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace {

using Boltwick::Review::ReviewManagingSystem;
using Boltwick::Review::ReviewShowEvent;
using Engine::Application;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

constexpr int kMenuScene = 2;
constexpr int kOtherScene = 3;
constexpr const char* kStorePage = "https://store.test/apps/boltwick";

// Starts a menu scene that holds the review system, and registers a second, empty scene so that a
// test can leave the first one.
class ReviewManagingSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameworkTesting::StarterScene menu;
        menu.Systems = [](Core& core) { core.Add<ReviewManagingSystem>(); };
        menu.Register(kMenuScene);
        FrameworkTesting::StarterScene{}.Register(kOtherScene);
        FrameworkTesting::LoadStarterScene(kMenuScene);
        // The first frame passes before any request is sent, so the system is fully started by
        // then.
        loop.Step();
    }
    static void SendReview() { EventsExtensions::SendGlobalEvent(nullptr, ReviewShowEvent{}); }

    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
};

// Two requests give two openings of the same address: the system neither merges repeats nor
// remembers that the page was shown.
TEST_F(ReviewManagingSystemTest, EveryReviewRequestOpensTheStorePageAgain) {
    Application::SetSetting(ReviewManagingSystem::StorePageSetting, kStorePage);
    // The showroom's gift sends one, and the gift's fallback a second.
    SendReview();
    SendReview();
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{kStorePage, kStorePage}));

    // Once the scene has ended, nobody opens it.
    FrameworkTesting::LoadStarterScene(kOtherScene);
    // The menu scene and its system are gone after the load, so this request finds no listener and
    // the count stays at two.
    SendReview();
    EXPECT_EQ(Application::OpenedUrls().size(), 2u);
}

// Covers both ways of having no address, the setting never made and the setting empty. Each
// request logs one warning, which makes two.
TEST_F(ReviewManagingSystemTest, WithoutAStorePageAddressNothingOpens) {
    SendReview();
    Application::SetSetting(ReviewManagingSystem::StorePageSetting, "");
    SendReview();
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "no store page address"), 2);
}

}  // namespace
