#pragma once
// The game booted as the binary boots it, against the real backend started in this process and
// reached through a recording proxy (every request the game sends is kept, and a test may script
// the answer to the next one). The loads are recorded as a timeline, the screen is read through
// the text view, and the menu, which has not landed yet, can be stood in for by a scene with the
// same UI set-up as the login scene (plus a currency bar, screen 7) and the menu's connection
// systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/Auth.h"
#include "engine/base/Application.h"
#include "engine/base/Signal.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITextView.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/testing/StarterScene.h"
#include "game/Boot.h"
#include "game/scenes/LoginScene.h"
#include "http_client/HTTPv2.h"
#include "shell/LoadingController.h"
#include "shell/LoginSettings.h"
#include "shell/LogoutSystem.h"
#include "shell/SaveLoadSystem.h"
#include "shell/ScenesId.h"
#include "shell/State2EventSystem.h"
#include "shell/SuspendSystem.h"
#include "shell/UIPopupController.h"
#include "shell/tests/LoginTestServer.h"
#include "testing/EngineContext.h"
#include "testing/FaultServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/layers/UISetup.h"
#include "ui_framework/screens/Panel.h"

namespace LoginTesting {

using Engine::Testing::FaultServer;

constexpr int kLogin = 1;
constexpr int kMenu = 2;
constexpr const char* kMailDomain = "players.test";

// The stand-in menu's currency bar (screen 7), which the account windows hide and bring back.
class CurrencyBar : public Halcyra::UI::Panel::Panel<> {
public:
    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::UserCurrencyPanel); }
};

inline void BuildCurrencyBar(Engine::SceneObject& root) {
    Engine::EnsureRectTransform(&root)->SetSizeDelta({600, 80});
    root.AddComponent<CurrencyBar>();
    auto* label = Engine::CreateUIObject("Money", root.transform());
    label->SetAnchoredPosition({0, 480});
    label->SetSizeDelta({500, 60});
    label->gameObject()->AddComponent<Engine::Text>()->SetText("money 100");
}

class BootedGame : public ::testing::Test {
protected:
    BootedGame() { Configure(); }
    // The scenes end (and save) while the data folder is still there.
    ~BootedGame() override {
        connections.clear();
        Engine::SceneManager::LoadScene(static_cast<int>(Boltwick::Loading::ScenesId::Dummy));
    }

    // What main is given: the settings (again after an engine reset) and the device language.
    void Configure() {
        proxy.SetFallback(FaultServer::Reply::Forward(Upstream()));
        Engine::Application::SetSetting(Boltwick::Backend::HTTP::HTTPv2::UrlSetting, proxy.Url("/"));
        Engine::Application::SetSetting(Boltwick::Login::LoginSettings::MailDomainSetting, kMailDomain);
        Engine::Application::SetDeviceLanguage(Engine::SystemLanguage::English);
    }

    // The binary's boot, with the loads recorded from the first one on.
    void Boot() {
        connections.clear();
        connections.push_back(Boltwick::Loading::LoadingController::OnStartLoadingScene().Connect(
            [this](int scene, Engine::LoadSceneMode) { Note("start", scene); }));
        connections.push_back(Boltwick::Loading::LoadingController::OnEndLoadingScene().Connect(
            [this](int scene, Engine::LoadSceneMode) { Note("end", scene); }));
        connections.push_back(Engine::SceneManager::SceneLoaded().Connect(
            [this](Engine::Scene& scene, Engine::LoadSceneMode) { Note("loaded", scene.BuildIndex()); }));
        Boltwick::Game::Boot();
    }

    // As a restart of the process on the same data folder: a fresh engine, the settings again.
    void Restart() {
        connections.clear();
        timeline.clear();
        Engine::SceneManager::LoadScene(static_cast<int>(Boltwick::Loading::ScenesId::Dummy));
        log.reset();
        Engine::Testing::ResetEngine();
        log = std::make_unique<Engine::Testing::LogCapture>();
        Configure();
    }

    // The menu scene as a test scene: the login scene's screens and a currency bar, and the
    // menu's connection systems in the order the menu registers them.
    void StandInMenu() {
        Engine::Templates::Register("CurrencyBar", BuildCurrencyBar);
        FrameworkTesting::StarterScene menu;
        menu.Name = "Menu";
        menu.Data = [](Halcyra::Core& core) { core.Add<Boltwick::UI::DataUIManager>(); };
        menu.Systems = [](Halcyra::Core& core) {
            core.Add<Boltwick::Save::Systems::SaveLoadSystem>();
            core.Add<Boltwick::Backend::State2EventSystem>();
            core.Add<Boltwick::UI::UIControllerSystem>();
            core.Add<Boltwick::Backend::Systems::UIPopupController>();
            core.Add<Boltwick::Backend::Systems::LogoutSystem>();
            core.Add<Boltwick::Backend::Systems::SuspendSystem>();
            ::UI::Extensions::UIExtensions::ShowScreen(nullptr, ::UI::UIIDs::UserCurrencyPanel);
        };
        menu.Build = [](Engine::SceneObject& starter) {
            auto setup = Boltwick::Game::AccountUISetup();
            setup->screens.push_back("CurrencyBar");
            Boltwick::Game::AddUISetup(starter, setup);
            Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        };
        menu.Register(kMenu);
    }

    // Boots into the stand-in menu with the anonymous account of a first run; false when the menu
    // does not come.
    bool BootToStandInMenu() {
        Boot();
        StandInMenu();
        if (!WaitForMenu()) return false;
        anonymousToken = StoredToken();
        return !anonymousToken.empty();
    }

    static std::string StoredToken() {
        return Engine::CredentialStore::Get(Boltwick::Backend::Auth::TOKEN_KEY).value_or("");
    }

    // The request passed on to the backend, its answer held back this long (wall time).
    FaultServer::Reply HeldForward(double seconds) const {
        FaultServer::Reply reply = FaultServer::Reply::Forward(Upstream());
        reply.HoldSeconds = seconds;
        return reply;
    }

    // The scene has been loaded `loads` times and its loading screen is gone.
    bool WaitForScene(int scene, int loads, double wallSeconds = 45) {
        const bool done = loop.StepUntil(
            [&] { return Count("loaded", scene) >= loads && ActiveScene() == scene && !LoadingScreenUp(); },
            wallSeconds);
        // A few more frames: what the scene's first frame started settles.
        loop.Frames(3);
        return done;
    }
    bool WaitForMenu(int loads = 1) { return WaitForScene(kMenu, loads); }

    int Count(const std::string& what, int scene) const {
        const std::string line = what + " " + std::to_string(scene);
        return static_cast<int>(
            std::count_if(timeline.begin(), timeline.end(), [&](const Heard& h) { return h.what == line; }));
    }
    // The time of the n-th (from 0) such line; -1 when there is none.
    double TimeOf(const std::string& what, int scene, int n = 0) const {
        const std::string line = what + " " + std::to_string(scene);
        for (const Heard& h : timeline)
            if (h.what == line && n-- == 0) return h.at;
        return -1;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const Heard& h : timeline) out.push_back(h.what);
        return out;
    }

    static int ActiveScene() {
        Engine::Scene* active = Engine::SceneManager::GetActiveScene();
        return active ? active->BuildIndex() : -1;
    }
    static bool LoadingScreenUp() {
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Path.rfind("[LoadingUI]/LoadingScreen/", 0) == 0) return true;
        return false;
    }

    std::vector<FaultServer::Received> RequestsTo(const std::string& path) const {
        std::vector<FaultServer::Received> out;
        for (auto& r : proxy.Requests())
            if (r.Path == path) out.push_back(r);
        return out;
    }
    int Registrations() const { return static_cast<int>(RequestsTo("/auth/registration/").size()); }

    // The texts a player sees on the UI canvas, in draw order, joined by " | ".
    static std::string Visible() {
        std::string out;
        for (const auto& e : Engine::UITextView::Entries()) {
            if (e.Kind == "canvas" || e.Text.empty() || e.Path.rfind("UICanvas/", 0) != 0) continue;
            if (!out.empty()) out += " | ";
            out += e.Text;
        }
        return out;
    }
    // The state words of the entry at this path ("enabled", "disabled"...); empty when not shown.
    static std::string StateOf(const std::string& path) {
        for (const auto& e : Engine::UITextView::Entries())
            if (e.Path == path) return e.State;
        return {};
    }
    static bool Shown(const std::string& path) {
        for (const auto& e : Engine::UITextView::Entries())
            if (e.Path == path) return true;
        return false;
    }

    static bool IsAutoregistrated() {
        return Engine::Preferences::GetInt(Boltwick::Login::LoginSettings::IsAutoregistratedKey, -1) == 1;
    }

    // The backend's address as the proxy passes requests on to it.
    std::string Upstream() const {
        std::string url = backend.BaseUrl();
        if (!url.empty() && url.back() == '/') url.pop_back();
        return url;
    }
    std::string RegisterElsewhere(const std::string& email, const std::string& password) const {
        return backend.RegisterElsewhere(email, password);
    }
    std::string LoginElsewhere(const std::string& email, const std::string& password) const {
        return backend.LoginElsewhere(email, password);
    }

    // Made anew with every engine: the log belongs to it.
    std::unique_ptr<Engine::Testing::LogCapture> log = std::make_unique<Engine::Testing::LogCapture>();
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    TestBackend backend;
    FaultServer proxy;
    // The token BootToStandInMenu found stored.
    std::string anonymousToken;

private:
    struct Heard {
        double at;
        std::string what;
    };
    void Note(const char* what, int scene) {
        timeline.push_back(
            {Engine::Time::UnscaledTimeSinceStart(), std::string(what) + " " + std::to_string(scene)});
    }

    std::vector<Heard> timeline;
    std::vector<Engine::Connection> connections;
};

}  // namespace LoginTesting
