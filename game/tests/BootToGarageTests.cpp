// A new player's way from the first boot to a bought car in the menu's garage, against the real
// backend behind a server that forwards and records every request, and the same player's next
// runs on the same data folder: one after a restart, one over a damaged save. Played as a player
// plays: clicks on what the screen shows, read back through the UI's text view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backend/Auth.h"
#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/CredentialStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITextView.h"
#include "game/Boot.h"
#include "game/LocalRunSettings.h"
#include "game/scenes/MenuScene.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
#include "shell/GameData.h"
#include "shell/LocalStorage.h"
#include "shell/LocalizationExtensions.h"
#include "shell/ScenesId.h"
#include "testing/EngineContext.h"
#include "testing/FaultServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Backend::Auth;
using Boltwick::Backend::HTTP::HTTPv2;
using Boltwick::Loading::ScenesId;
using Boltwick::Localization::LocalizationExtensions;
using Boltwick::Save::GameData;
using Boltwick::Save::LocalStorage;
using Engine::Testing::FaultServer;

constexpr const char* kMenuModeButton = "WalkMode/WalkModeUI/MenuButton";
constexpr const char* kGarageWindow = "UICanvas/Windows/GarageWindow/";
constexpr const char* kShowroomWindow = "UICanvas/Windows/CarShowroomWindow/";
// Wall-clock bounds of each wait; the loads of the game take seconds of game time at most.
constexpr double kWait = 60;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Json(const GameData& data) {
    Engine::Json::Value json;
    to_json(json, data);
    return Engine::Json::DumpCompact(json);
}

std::optional<std::string> Shown(const std::string& path) {
    for (const auto& entry : Engine::UITextView::Entries())
        if (entry.Path == path) return entry.Text;
    return std::nullopt;
}

bool LoadingCoverShown() {
    for (const auto& entry : Engine::UITextView::Entries())
        if (entry.Path.rfind("[LoadingUI]/LoadingScreen", 0) == 0) return true;
    return false;
}

int ActiveScene() {
    const Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    return active != nullptr ? active->BuildIndex() : -1;
}

bool MenuUp() {
    return ActiveScene() == static_cast<int>(ScenesId::Menu) && !LoadingCoverShown();
}

// The first car of the catalogue the server hands out.
struct CatalogueCar {
    int Id = 0;
    std::string Brand;
    std::string Name;
    int Price = 0;
};

CatalogueCar FirstCatalogueCar() {
    const auto catalogue =
        Engine::Json::Parse(ReadFile(Boltwick::Server::Testing::InProcessServer::CataloguePath()));
    const auto& car = catalogue.at("cars").at(0);
    return {car.at("id").get<int>(), car.at("brand").get<std::string>(), car.at("name").get<std::string>(),
            car.at("price").get<int>()};
}

class BootToGarage : public ::testing::Test {
protected:
    BootToGarage() {
        std::string upstream = backend.BaseUrl();
        upstream.pop_back();
        proxy.SetFallback(FaultServer::Reply::Forward(upstream));
    }

    // The last run's scenes end (and save) while the data folder is still there.
    void TearDown() override { Engine::Testing::ResetEngine(); }

    // Every setting the game reads, as scripts/run passes them; a restart forgets them.
    void Configure() const { Boltwick::Game::ApplyLocalRunSettings(proxy.Url("/")); }

    void Boot() {
        Configure();
        Boltwick::Game::Boot();
    }

    // Plays until the menu is up with no loading cover on it.
    void StepToMenu() {
        ASSERT_TRUE(loop.StepUntil(MenuUp, kWait)) << Engine::UITextView::Describe();
        EXPECT_TRUE(Boltwick::Game::MenuReady());
    }

    void Click(const std::string& path) {
        std::string reason;
        ASSERT_TRUE(Engine::PointerInput::ClickPath(path, &reason)) << path << ": " << reason << "\n"
                                                                    << Engine::UITextView::Describe();
    }

    // Steps until the widget is on show and no loading cover hides it.
    void WaitFor(const std::string& path) {
        ASSERT_TRUE(loop.StepUntil([&] { return Shown(path).has_value() && !LoadingCoverShown(); }, kWait))
            << path << "\n"
            << Engine::UITextView::Describe();
    }

    // The garage starts in walk mode; its button turns to the menu, which opens the garage window.
    void OpenGarageWindow() {
        WaitFor(kMenuModeButton);
        Click(kMenuModeButton);
        WaitFor(std::string(kGarageWindow) + "DealershipButton");
    }

    // The requests the proxy has seen, from the `from`-th on, to that path.
    int Requests(const std::string& path, size_t from = 0) const {
        const auto all = proxy.Requests();
        int count = 0;
        for (size_t i = from; i < all.size(); ++i) count += all[i].Path == path ? 1 : 0;
        return count;
    }

    // The catalogue ids of the player's cars, as the server keeps them.
    std::vector<int> ServerCars(const std::string& token) const {
        const auto response = backend.Client()->Get("/api/userdata/cars/",
                                                    httplib::Headers{{"Authorization", "Token " + token}});
        if (!response || response->status != 200) return {};
        std::vector<int> cars;
        for (const auto& car : Engine::Json::Parse(response->body)) cars.push_back(car.at("car").get<int>());
        return cars;
    }

    std::string SavePath() const { return folder.File("data.gd"); }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    Boltwick::Server::Testing::InProcessServer backend;
    FaultServer proxy;
};

TEST_F(BootToGarage, ANewPlayerBuysTheFirstCarAndARestartFindsTheAccountTheCarAndTheSave) {
    Boot();
    StepToMenu();
    EXPECT_EQ(Requests("/auth/registration/"), 1) << "one automatic registration";
    const std::optional<std::string> header = HTTPv2::token();
    ASSERT_TRUE(header.has_value());
    const std::string token = header->substr(std::string("Token ").size());

    // Every screen the menu lists was built from its template.
    for (const std::string& screen : Boltwick::Game::MenuScene::ScreenNames()) {
        bool built = false;
        Engine::Find::Walk([&](Engine::SceneObject& object) {
            built = object.Name() == screen && object.Parent() != nullptr;
            return built;
        });
        EXPECT_TRUE(built) << screen;
    }

    // The showroom opens on the first catalogue car; buying it brings the garage back with it.
    OpenGarageWindow();
    Click(std::string(kGarageWindow) + "DealershipButton");
    WaitFor(std::string(kShowroomWindow) + "BuyButton");
    const CatalogueCar first = FirstCatalogueCar();
    const std::string brand = LocalizationExtensions::Localize(first.Brand);
    const std::string name = LocalizationExtensions::Localize(first.Name);
    ASSERT_NE(name, first.Name) << "a localized name, not its key";
    EXPECT_EQ(Shown(std::string(kShowroomWindow) + "BrandName"), brand);
    EXPECT_EQ(Shown(std::string(kShowroomWindow) + "CarName"), name);
    EXPECT_EQ(Shown(std::string(kShowroomWindow) + "Price"), std::to_string(first.Price));
    Click(std::string(kShowroomWindow) + "BuyButton");
    ASSERT_TRUE(loop.StepUntil(
        [&] {
            return Shown(std::string(kGarageWindow) + "Chooser/SecondName") == name && !LoadingCoverShown();
        },
        kWait))
        << Engine::UITextView::Describe();
    EXPECT_EQ(Shown(std::string(kGarageWindow) + "Chooser/FirstName"), brand);
    EXPECT_EQ(Shown(std::string(kGarageWindow) + "AdditionalInfo"), "1/1") << "the one car owned";
    EXPECT_EQ(ServerCars(token), std::vector<int>{first.Id}) << "the server has the car";
    const std::vector<std::string> garageScenes = [] {
        std::vector<std::string> names;
        for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i)
            names.push_back(Engine::SceneManager::GetSceneAt(i)->Name());
        return names;
    }();

    // A restart keeps only the data folders: every service starts over.
    Engine::Testing::ResetEngine();
    Configure();
    EXPECT_EQ(LocalStorage::GameData(), nullptr);
    EXPECT_FALSE(HTTPv2::token().has_value());
    EXPECT_FALSE(Auth::authenticated().has_value());
    ASSERT_TRUE(std::filesystem::exists(SavePath())) << "the first run wrote its save";
    GameData firstSave;
    from_json(Engine::Json::Parse(ReadFile(SavePath())), firstSave);
    EXPECT_NE(firstSave.GarageId, 0) << "the save holds the first run's garage";

    const size_t before = proxy.Requests().size();
    Boltwick::Game::Boot();
    // The save is read when the login scene wakes.
    ASSERT_TRUE(loop.StepUntil([] { return ActiveScene() == static_cast<int>(ScenesId::Login); }, kWait));
    ASSERT_NE(LocalStorage::GameData(), nullptr);
    EXPECT_EQ(Json(*LocalStorage::GameData()), Json(firstSave)) << "the first run's save, not a fresh one";
    StepToMenu();
    EXPECT_EQ(Requests("/auth/registration/", before), 0) << "no second registration";
    EXPECT_EQ(Requests("/auth/token/", before), 1) << "the stored token is confirmed once";
    EXPECT_EQ(Requests("/api/data/", before), 1) << "the catalogue is downloaded again, once";
    EXPECT_EQ(Auth::authenticated(), true);
    EXPECT_EQ(HTTPv2::token(), header);
    OpenGarageWindow();
    EXPECT_EQ(Shown(std::string(kGarageWindow) + "Chooser/FirstName"), brand);
    EXPECT_EQ(Shown(std::string(kGarageWindow) + "Chooser/SecondName"), name);
    EXPECT_EQ(Shown(std::string(kGarageWindow) + "AdditionalInfo"), "1/1");
    std::vector<std::string> scenes;
    for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i)
        scenes.push_back(Engine::SceneManager::GetSceneAt(i)->Name());
    EXPECT_EQ(scenes, garageScenes) << "the menu with the same garage";
}

TEST_F(BootToGarage, ADamagedSaveIsKeptAsideAndTheGameStillReachesTheMenu) {
    Boot();
    StepToMenu();
    Engine::Testing::ResetEngine();
    const std::string damaged = "{\"SoftMoney\": 12";
    {
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out << damaged;
    }
    const size_t before = proxy.Requests().size();
    Boot();
    StepToMenu();
    EXPECT_EQ(Requests("/auth/registration/", before), 0) << "the account is not the save's";
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("data.gd.", 0) == 0 && file.size() > 4 && file.substr(file.size() - 4) == ".bad")
            aside.push_back(entry.path().string());
    }
    ASSERT_EQ(aside.size(), 1u) << "the damaged file is moved aside";
    EXPECT_EQ(ReadFile(aside.front()), damaged) << "whole, as it was";
    EXPECT_NE(ReadFile(folder.File("log.txt")).find("the save file is damaged"), std::string::npos)
        << "the log file says so";
    ASSERT_NE(LocalStorage::GameData(), nullptr) << "a fresh record in its place";
    // The next autosave writes a whole record where the damaged file was.
    loop.Frames(6 * 60);
    GameData written;
    EXPECT_NO_THROW(from_json(Engine::Json::Parse(ReadFile(SavePath())), written));
    EXPECT_EQ(Json(written), Json(*LocalStorage::GameData()));
}

// The way to the menu also holds when the stored token is refused (a new account replaces it) and
// when the server cannot be reached for a while (the sign-in waits on the login scene).
TEST_F(BootToGarage, ARefusedTokenOrAnUnreachableServerStillLeadsToTheMenu) {
    struct Case {
        const char* name;
        bool storedTokenRefused;
        bool serverDownAtStart;
    };
    bool first = true;
    for (const Case& c : {Case{"refused token", true, false}, Case{"server down at start", false, true}}) {
        SCOPED_TRACE(c.name);
        if (!first) Engine::Testing::ResetEngine();
        first = false;
        Boot();
        StepToMenu();
        Engine::Testing::ResetEngine();
        // A token the server never gave out.
        if (c.storedTokenRefused) Engine::CredentialStore::Set(Auth::TOKEN_KEY, std::string(40, 'f'));
        if (c.serverDownAtStart) proxy.Stop();
        const size_t before = proxy.Requests().size();
        Boot();
        if (c.serverDownAtStart) {
            EXPECT_FALSE(loop.StepUntil(MenuUp, 3));
            EXPECT_EQ(ActiveScene(), static_cast<int>(ScenesId::Login)) << "waiting for the server";
            proxy.Start();
        }
        StepToMenu();
        EXPECT_EQ(Requests("/auth/registration/", before), c.storedTokenRefused ? 1 : 0);
        EXPECT_EQ(Auth::authenticated(), true);
    }
}

// The menu holds the developer tools in a developer build only.
TEST_F(BootToGarage, OnlyADeveloperBuildsMenuHoldsTheDeveloperTools) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer build" : "normal build");
        if (developer) Engine::Testing::ResetEngine();
        Engine::Application::SetDevelopmentBuild(developer);
        Boot();
        StepToMenu();
        for (const char* tool : {"DebugLogsPanel", "RaceDebugWindow", "DebugMenuPanel"}) {
            bool found = false;
            Engine::Find::Walk([&](Engine::SceneObject& object) {
                found = object.Name() == tool && object.Parent() != nullptr;
                return found;
            });
            EXPECT_EQ(found, developer) << tool;
        }
    }
}

}  // namespace
