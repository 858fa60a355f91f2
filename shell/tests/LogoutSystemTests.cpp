// Logout and the authentication check against the real backend, from the stand-in menu of a game
// booted as the binary boots: the wipe comes first, one new account follows and the login scene
// reloads with its longer loading screen; a refused logout recovers the same way; a refused
// account outside the login scene is wiped and sent back to it; a logout that ends after its
// scene did changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backend/Auth.h"
#include "engine/base/Guid.h"
#include "engine/core/Time.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageJson.h"
#include "shell/AccountEvents.h"
#include "shell/GameData.h"
#include "shell/LocalStorage.h"
#include "shell/tests/LoginTestSupport.h"

namespace LoginTesting {
namespace {

using Boltwick::Backend::Auth;
using Boltwick::Backend::LogoutEvent;
using Boltwick::Save::LocalStorage;

class Logout : public BootedGame {
protected:
    void SetUp() override { ASSERT_TRUE(BootToStandInMenu()) << ::testing::PrintToString(Lines()); }

    static bool SaveFileExists() { return std::filesystem::exists(Framework::Data::Storage::SavePath()); }
    // As the profile window asks for it.
    static void SendLogout() {
        Halcyra::Extensions::EventsExtensions::SendGlobalEvent(nullptr, LogoutEvent{});
    }
};

TEST_F(Logout, TheDeviceIsWipedFirstThenOneNewAccountIsMadeAndTheLoginSceneReloadsWithItsLongerScreen) {
    Engine::Preferences::SetInt("first_launch", 1);
    Framework::Data::Storage::Save(*LocalStorage::GameData(), Framework::Data::SaveFormat::JSON);
    ASSERT_TRUE(SaveFileExists());
    const auto progress = LocalStorage::GameData();

    SendLogout();
    // Before the send returns, so before the logout request is made.
    EXPECT_FALSE(Engine::Preferences::HasKey("first_launch"));
    EXPECT_FALSE(SaveFileExists());
    EXPECT_NE(LocalStorage::GameData(), progress) << "no later save writes the old progress back";
    const double asked = Engine::Time::UnscaledTimeSinceStart();

    ASSERT_TRUE(WaitForMenu(2)) << ::testing::PrintToString(Lines());
    const auto logouts = RequestsTo("/auth/logout/");
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].Header("Authorization"), "Token " + anonymousToken);
    EXPECT_EQ(Registrations(), 2) << "one at the first start, one after the logout";
    EXPECT_TRUE(IsAutoregistrated());
    EXPECT_NE(StoredToken(), anonymousToken);
    EXPECT_EQ(Auth::authenticated(), true);
    EXPECT_EQ(Count("start", kLogin), 2);
    EXPECT_EQ(Count("loaded", kMenu), 2);
    const double start = TimeOf("start", kLogin, 1);
    ASSERT_GT(start, asked);
    // The menu, which the login scene opened as soon as it started, ends its own load first.
    // 0.5 s, the empty scene and its 2 s, at least 5 s of loading (longer while the new
    // account's registration is still on its way), then 3 s more of the screen.
    const auto longerScreen = [&] {
        for (int n = 0; n < Count("end", kMenu); ++n)
            if (TimeOf("end", kMenu, n) - start > 10.45) return true;
        return false;
    };
    for (int frame = 0; frame < 900 && !longerScreen(); ++frame) loop.Frames(1);
    EXPECT_TRUE(longerScreen()) << "the login scene's load ends 3 s after it is done";
}

TEST_F(Logout, ARefusedLogoutStillEndsWithANewAccountAndTheMenu) {
    const auto before = proxy.RequestCount();
    proxy.Enqueue(FaultServer::Reply::Answer(500, "boom", "text/plain"));
    SendLogout();
    ASSERT_TRUE(WaitForMenu(2)) << ::testing::PrintToString(Lines());

    ASSERT_EQ(proxy.Requests().at(before).Path, "/auth/logout/");
    EXPECT_TRUE(log->Contains("[LogoutSystem] the logout request failed"));
    EXPECT_EQ(Registrations(), 2);
    EXPECT_NE(StoredToken(), anonymousToken);
    EXPECT_EQ(Auth::authenticated(), true) << "requests have a token to go out with";
    EXPECT_TRUE(IsAutoregistrated());
    EXPECT_EQ(Count("start", kLogin), 2);
}

TEST_F(Logout, AnAccountRefusedOutsideTheLoginSceneIsWipedAndSentBackToIt) {
    // The start-up refresh of this run refuses the account (it was signed in to elsewhere).
    const std::string email = Engine::NewGuidString() + "@elsewhere.test";
    const std::string token = RegisterElsewhere(email, "correct horse battery");
    ASSERT_TRUE(Engine::CredentialStore::Set(Auth::TOKEN_KEY, token));
    ASSERT_FALSE(LoginElsewhere(email, "correct horse battery").empty());
    Auth::Initialize();
    ASSERT_TRUE(loop.StepUntil([] { return Auth::authenticated() == false; }, 20));
    Engine::Preferences::SetInt("first_launch", 1);

    Boltwick::Loading::LoadingController::Load(kMenu, Engine::LoadSceneMode::Single, 0, nullptr, 0);
    ASSERT_TRUE(WaitForMenu(3)) << ::testing::PrintToString(Lines());

    EXPECT_EQ(Count("start", kLogin), 2) << "the menu's check sends the player back once";
    EXPECT_EQ(Registrations(), 2) << "the login scene makes one new account";
    EXPECT_FALSE(Engine::Preferences::HasKey("first_launch"));
    EXPECT_EQ(Auth::authenticated(), true);
    EXPECT_TRUE(IsAutoregistrated());
}

TEST_F(Logout, ALogoutThatEndsAfterItsSceneEndedChangesNothing) {
    proxy.Enqueue(HeldForward(1.5));
    FrameworkTesting::StarterScene next;
    next.Name = "Showroom";
    next.Register(10);

    SendLogout();
    Engine::SceneManager::LoadScene(10);
    ASSERT_TRUE(loop.StepUntil([] { return !Auth::hasToken(); }, 20)) << "the logout ends";
    loop.Frames(12 * 60);

    EXPECT_EQ(Registrations(), 1) << "no new account";
    EXPECT_EQ(Count("start", kLogin), 1) << "no load";
    EXPECT_EQ(ActiveScene(), 10);
}

}  // namespace
}  // namespace LoginTesting
