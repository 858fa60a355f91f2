// The game boots as the binary does, against the real backend, and its first scene opens the login
// scene through the loader, behind the loading screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITextView.h"
#include "game/Boot.h"
#include "server/testing/InProcessServer.h"
#include "shell/LoadingController.h"
#include "shell/ScenesId.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Loading::LoadingController;
using Boltwick::Loading::ScenesId;

// Gives the text of the first entry with exactly this path. No value means the element is not on
// show, which differs from an element shown with empty text.
std::optional<std::string> Shown(const std::string& path) {
    for (const auto& entry : Engine::UITextView::Entries())
        if (entry.Path == path) return entry.Text;
    return std::nullopt;
}

int ActiveScene() {
    // With no active scene the result is -1, so the pointer is never followed when null.
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    return active ? active->BuildIndex() : -1;
}

}  // namespace

// The load is watched in three stages: a few frames show its start, a bounded run records the
// active scenes up to its end, and 40 more frames let the screen disappear.
TEST(LoadingScene, TheFirstSceneOpensTheLoginSceneThroughTheLoaderBehindTheLoadingScreen) {
    Boltwick::Server::Testing::InProcessServer server;
    Engine::Testing::TempDataFolder folder;
    // Set before the boot, so the game talks to the in-process server from its first request.
    Engine::Application::SetSetting("backend_url", server.BaseUrl());
    // A fixed language keeps the expected title "LOADING" independent of the machine that runs the
    // test.
    Engine::Application::SetDeviceLanguage(Engine::SystemLanguage::English);
    Engine::Testing::SteppedLoop loop;

    Boltwick::Game::Boot();
    // Declared before the connections whose handlers write to it, so it outlives them.
    std::vector<std::string> heard;
    Engine::Connection starts =
        LoadingController::OnStartLoadingScene().Connect([&](int scene, Engine::LoadSceneMode mode) {
            // Scene 1 loaded in single mode gives "start 1 single"; another mode leaves the suffix
            // off, so the comparison below checks the mode too.
            heard.push_back("start " + std::to_string(scene) +
                            (mode == Engine::LoadSceneMode::Single ? " single" : ""));
        });
    Engine::Connection ends =
        LoadingController::OnEndLoadingScene().Connect([&](int scene, Engine::LoadSceneMode mode) {
            heard.push_back("end " + std::to_string(scene) +
                            (mode == Engine::LoadSceneMode::Single ? " single" : ""));
        });
    EXPECT_EQ(Engine::Application::SleepTimeout(), -1) << "the start-up hook keeps the device awake";

    loop.Frames(3);
    // Comparing the whole list also proves that the load has not ended yet, so the screen is read
    // while it runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"start 1 single"}))
        << "the auto-loader asks for the login scene";
    EXPECT_EQ(Shown("[LoadingUI]/LoadingScreen/Title"), "LOADING");
    const std::optional<std::string> advice = Shown("[LoadingUI]/LoadingScreen/Advice");
    ASSERT_TRUE(advice.has_value()) << Engine::UITextView::Describe();
    EXPECT_FALSE(advice->empty());
    // Searching backwards from position 0 can match only at the very start, so npos means the text
    // doesn't begin with the key prefix.
    EXPECT_EQ(advice->rfind("advice_", 0), std::string::npos)
        << "a localized advice, not its key: " << *advice;

    // Seeded with the current scene, so back() is valid at the first check and only changes are
    // appended.
    std::vector<int> actives{ActiveScene()};
    const bool opened = loop.RunUntil(
        [&] {
            if (actives.back() != ActiveScene()) actives.push_back(ActiveScene());
            // One start and one end make two entries; the run stops there, or at its limit of 20 *
            // 60 = 1200.
            return heard.size() == 2;
        },
        20 * 60);
    ASSERT_TRUE(opened) << "the load of the login scene ends";
    EXPECT_EQ(heard.back(), "end 1 single");
    EXPECT_EQ(actives,
              (std::vector<int>{static_cast<int>(ScenesId::Loading), static_cast<int>(ScenesId::Dummy),
                                static_cast<int>(ScenesId::Login)}))
        << "through the empty scene";
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->Name(), "Login");
    EXPECT_TRUE(Shown("[LoadingUI]/LoadingScreen/Advice").has_value())
        << "the screen fades out after the end";
    loop.Frames(40);
    EXPECT_FALSE(Shown("[LoadingUI]/LoadingScreen/Advice").has_value()) << Engine::UITextView::Describe();

    // The connection watcher turns this canvas on and off by the object's name.
    Engine::SceneObject* loadingUI = Engine::Find::ByName("[LoadingUI]");
    // An assertion that ends the test here, since the next line follows the pointer.
    ASSERT_NE(loadingUI, nullptr) << "kept alive across the loads";
    EXPECT_NE(loadingUI->GetComponent<Engine::Canvas>(), nullptr);
}
