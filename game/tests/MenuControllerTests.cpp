// The menu's screen controller: each menu state asked for closes the windows or not, opens its
// screen with the settings read from the scene, and the screens' back buttons lead where they
// should. The windows' events are recorded off the scene's bus; a small menu scene with the
// built screens shows what an opened window reads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "career/model/CareerWindowsSettings.h"
#include "career/model/DataEmployers.h"
#include "career/model/DataShop.h"
#include "career/model/ExperienceData.h"
#include "career/model/LeaderboardData.h"
#include "career/model/LevelData.h"
#include "engine/render/Assets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITextView.h"
#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/events/ManagerEvents.h"
#include "framework/testing/StarterScene.h"
#include "game/scenes/GarageScreens.h"
#include "game/scenes/LocResource.h"
#include "game/scenes/ProfileScreens.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageWindowSettings.h"
#include "garage/model/ScriptableCar.h"
#include "racing/model/TrackWindowsSettings.h"
#include "shell/Localizator.h"
#include "shell/MenuState.h"
#include "shell/MenuStateSystem.h"
#include "shell/ProfileWindow.h"
#include "shell/SceneDataComponents.h"
#include "shell/UIMenuController.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "tuning/model/DataCurrentCarTuningProcesses.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/glue/UIEvents.h"
#include "ui_framework/layers/UISetup.h"

namespace {

using Boltwick::Menu::DataMenuState;
using Boltwick::Menu::MenuStates;
using Boltwick::Menu::SetMenuStateEvent;
using Boltwick::Menu::Systems::MenuStateSystem;
using Boltwick::Menu::Systems::UIMenuController;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::UI::IScreenSettings;

// ---- the scene's data, as the controller finds it ----

class Track final : public Boltwick::Game::ITrack {
public:
    explicit Track(std::string name) : name(std::move(name)) {}
    const std::string& Name() const override { return name; }
    Boltwick::Mode RaceMode() const override { return Boltwick::Mode::Ring; }
    std::string name;
};

class Pack final : public Boltwick::Game::ITracksPack {};

std::shared_ptr<Boltwick::Garage::ScriptableCar> NamedCar(const char* name) {
    auto car = std::make_shared<Boltwick::Garage::ScriptableCar>();
    car->carName = name;
    return car;
}

std::shared_ptr<Boltwick::Career::IEmployer> Employee(int id) {
    return std::make_shared<Boltwick::Career::Employer>(
        id, 0.0f, Halcyra::Enums::ObjectsId::None, "employee", "",
        Boltwick::Career::EmployerSpecialization::CarMechanic, Engine::Ref<Engine::Sprite>(), false, 100, 1, false,
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
}

Boltwick::Career::LeaderboardRecord Record(const char* username, int value) {
    Boltwick::Career::LeaderboardRecord record;
    record.username = username;
    record.value = value;
    return record;
}

// ---- what the screens were asked ----

// "hide" for HideAllWindowsEvent, "show <id>" for ShowWindowEvent, "state <value>" for a state asked for.
class WindowsRecorder : public Halcyra::Managers::SystemBase,
                        public Halcyra::IListen<Boltwick::UI::ShowWindowEvent>,
                        public Halcyra::IListen<Boltwick::UI::HideAllWindowsEvent>,
                        public Halcyra::IListen<SetMenuStateEvent> {
public:
    void Activate() override {
        EventsExtensions::ListenGlobalEvent<Boltwick::UI::ShowWindowEvent>(this);
        EventsExtensions::ListenGlobalEvent<Boltwick::UI::HideAllWindowsEvent>(this);
        EventsExtensions::ListenGlobalEvent<SetMenuStateEvent>(this);
    }
    void Deactivate() override {
        EventsExtensions::UnlistenGlobalEvent<Boltwick::UI::ShowWindowEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<Boltwick::UI::HideAllWindowsEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<SetMenuStateEvent>(this);
    }
    void handleCallback(Boltwick::UI::ShowWindowEvent arguments) override {
        Log.push_back("show " + std::to_string(arguments.Id) + (arguments.WithoutAnimation ? " unanimated" : ""));
        LastSettings = std::move(arguments.Settings);
    }
    void handleCallback(Boltwick::UI::HideAllWindowsEvent) override { Log.push_back("hide"); }
    void handleCallback(SetMenuStateEvent arguments) override {
        Log.push_back("state " + std::to_string(static_cast<int>(arguments.Value)));
    }

    std::vector<std::string> Log;
    std::shared_ptr<IScreenSettings> LastSettings;
};

template <class T>
const T* As(const std::shared_ptr<IScreenSettings>& settings) {
    return dynamic_cast<const T*>(settings.get());
}

// The settings as one line: the type's fields the controller fills; "none" without settings.
std::string Describe(const std::shared_ptr<IScreenSettings>& settings) {
    std::ostringstream out;
    auto join = [&out](const auto& items, auto field) {
        for (std::size_t i = 0; i < items.size(); ++i) out << (i ? "," : "") << field(items[i]);
    };
    if (settings == nullptr) {
        out << "none";
    } else if (const auto* garage = As<Boltwick::Garage::GarageWindowSettings>(settings)) {
        out << "car=" << garage->ChoosedCarInstanceId << " priority=" << static_cast<int>(garage->Priority())
            << " keep=" << garage->DontHideIfNotForeground() << " popup=" << garage->IsPopup();
    } else if (const auto* choose = As<Boltwick::Game::ChooseTrackWindowSettings>(settings)) {
        out << "tracks=";
        join(choose->Tracks, [](const auto& track) { return track->Name(); });
    } else if (const auto* packs = As<Boltwick::Game::TracksPacksWindowSettings>(settings)) {
        out << "packs=" << packs->Packs.size();
    } else if (const auto* employers = As<Boltwick::Career::EmployersWindowSetting>(settings)) {
        out << "employers=";
        join(employers->Employers, [](const auto& employer) { return employer->Id(); });
    } else if (const auto* board = As<Boltwick::Career::LeaderboardWindowSetting>(settings)) {
        out << "week=";
        join(board->WeekRecords, [](const auto& record) { return record.username; });
        out << " global=";
        join(board->GlobalRecords, [](const auto& record) { return record.username; });
    } else if (const auto* shop = As<Boltwick::Career::ShopWindowSettings>(settings)) {
        out << "products=";
        join(shop->Products, [](const auto& product) { return product->ProductName(); });
    } else if (const auto* profile = As<Boltwick::Profile::UI::Windows::ProfileWindowSettings>(settings)) {
        out << "level=" << profile->Level << " exp=" << profile->MinExperience << "/" << profile->CurrentExperience
            << "/" << profile->MaxExperience;
    } else {
        out << "unknown";
    }
    return out.str();
}

// The back button's action of the settings; empty when they have none.
std::function<void()> BackOf(const std::shared_ptr<IScreenSettings>& settings) {
    if (const auto* s = As<Boltwick::Game::ChooseTrackWindowSettings>(settings)) return s->BackButtonAction;
    if (const auto* s = As<Boltwick::Game::TracksPacksWindowSettings>(settings)) return s->BackButtonAction;
    if (const auto* s = As<Boltwick::Career::EmployersWindowSetting>(settings)) return s->BackAction;
    if (const auto* s = As<Boltwick::Career::LeaderboardWindowSetting>(settings)) return s->BackAction;
    if (const auto* s = As<Boltwick::Career::ShopWindowSettings>(settings)) return s->BackAction;
    return {};
}

// A menu Core as the menu starter fills it as far as the controller reads, the controller before
// the menu state system (as the menu registers them), and the recorder last.
class MenuCore : public ::testing::Test {
protected:
    void SetUp() override {
        core = Core::Create();
        core->Add<Halcyra::Managers::ManagerEvents>();
        menuState = core->Add<DataMenuState>();
        auto tracks = core->Add<Boltwick::Game::DataTracks>();
        tracks->Tracks = {std::make_shared<Track>("track_ring"), std::make_shared<Track>("track_sprint")};
        tracks->TracksPacks = {std::make_shared<Pack>(), std::make_shared<Pack>(), std::make_shared<Pack>()};
        core->Add<Boltwick::Career::DataEmployers>()->All = {Employee(1), Employee(4)};
        auto records = core->Add<Boltwick::Career::DataLeaderboardRecords>();
        records->Week = {Record("ana", 90)};
        records->All = {Record("bo", 120), Record("ana", 90)};
        core->Add<Boltwick::Career::DataShop>()->Products = {NamedCar("shop_coins"), NamedCar("shop_gems")};
        core->Add<Boltwick::Career::DataLevel>()->Level.SetValue(4);
        auto experience = core->Add<Boltwick::Career::DataExperience>();
        experience->Experience.SetValue(120.0f);
        experience->TargetExperience.SetValue(300.0f);
        car = core->Add<Boltwick::Garage::DataCar>();
        cars = core->Add<Boltwick::Garage::DataCars>();
        core->Add<UIMenuController>();
        core->Add<MenuStateSystem>();
        recorder = core->Add<WindowsRecorder>();
    }

    static void Ask(MenuStates state) { EventsExtensions::SendGlobalEvent(nullptr, SetMenuStateEvent{state}); }
    // Presses the back button of the window opened last.
    void Back() {
        auto back = BackOf(recorder->LastSettings);
        ASSERT_TRUE(back) << "no back action in " << Describe(recorder->LastSettings);
        recorder->Log.clear();
        back();
    }
    // The windows' events recorded, without the states asked for.
    std::vector<std::string> Windows() const {
        std::vector<std::string> windows;
        for (const auto& line : recorder->Log)
            if (line.rfind("state ", 0) != 0) windows.push_back(line);
        return windows;
    }
    static std::string StateText(MenuStates state) { return "state " + std::to_string(static_cast<int>(state)); }

    std::shared_ptr<Core> core;
    std::shared_ptr<DataMenuState> menuState;
    std::shared_ptr<Boltwick::Garage::DataCar> car;
    std::shared_ptr<Boltwick::Garage::DataCars> cars;
    std::shared_ptr<WindowsRecorder> recorder;
};

// ---- one row per state ----

struct StateRow {
    const char* name;
    MenuStates state;
    // The windows' events in order (the state asked for itself not listed).
    std::vector<std::string> windows;
    // The opened window's settings as Describe writes them; empty when nothing opens.
    std::string settings;
    // Where the opened window's back button leads; none for a window without one.
    std::optional<MenuStates> back;
};

void PrintTo(const StateRow& row, std::ostream* os) {
    *os << row.name;
}

class MenuStateScreens : public MenuCore, public ::testing::WithParamInterface<StateRow> {};

TEST_P(MenuStateScreens, OpenTheirScreenWithTheSceneDataAndBackLeadsOn) {
    const StateRow& row = GetParam();
    Ask(row.state);

    EXPECT_EQ(Windows(), row.windows);
    if (!row.settings.empty()) {
        EXPECT_EQ(Describe(recorder->LastSettings), row.settings);
    }

    if (row.back) {
        Back();
        ASSERT_FALSE(recorder->Log.empty());
        // The controller hears the state before the recorder does.
        EXPECT_EQ(recorder->Log.back(), StateText(*row.back));
        EXPECT_EQ(menuState->State.Value(), *row.back);
    } else if (recorder->LastSettings != nullptr) {
        EXPECT_FALSE(BackOf(recorder->LastSettings)) << row.name << " has no back button";
    }
}

// The menu stands in the garage (nothing chosen, nothing owned) when each state is asked for.
INSTANTIATE_TEST_SUITE_P(
    MenuController, MenuStateScreens,
    ::testing::Values(
        StateRow{"Garage", MenuStates::Garage, {"hide", "show 1"}, "car=0 priority=0 keep=1 popup=0", std::nullopt},
        // Opens over the current screen.
        StateRow{"Settings", MenuStates::Settings, {"show 31"}, "none", std::nullopt},
        StateRow{"ChooseTrack",
                 MenuStates::ChooseTrack,
                 {"hide", "show 10"},
                 "tracks=track_ring,track_sprint",
                 MenuStates::TracksPacks},
        StateRow{"Employers", MenuStates::Employers, {"hide", "show 13"}, "employers=1,4", MenuStates::Garage},
        // The week's rows and the all-time rows, not swapped.
        StateRow{"LeaderBoard",
                 MenuStates::LeaderBoard,
                 {"hide", "show 19"},
                 "week=ana global=bo,ana",
                 MenuStates::ChooseTrack},
        StateRow{"CarShowroom", MenuStates::CarShowroom, {"hide", "show 22"}, "none", std::nullopt},
        // Back to the state the menu was in before the shop.
        StateRow{"Shop", MenuStates::Shop, {"hide", "show 18"}, "products=shop_coins,shop_gems", MenuStates::Garage},
        // Opens over the current screen with the level and the experience within it.
        StateRow{"Profile", MenuStates::Profile, {"show 25"}, "level=4 exp=0/120/300", std::nullopt},
        StateRow{"Notifications", MenuStates::Notifications, {}, "", std::nullopt},
        StateRow{"TracksPacks", MenuStates::TracksPacks, {"hide", "show 39"}, "packs=3", MenuStates::Garage},
        // States whose screens their own systems open only close the windows.
        StateRow{"None", MenuStates::None, {"hide"}, "", std::nullopt},
        StateRow{"Tuning", MenuStates::Tuning, {"hide"}, "", std::nullopt},
        StateRow{"Garages", MenuStates::Garages, {"hide"}, "", std::nullopt},
        StateRow{"GarageEquipment", MenuStates::GarageEquipment, {"hide"}, "", std::nullopt},
        StateRow{"Equipment", MenuStates::Equipment, {"hide"}, "", std::nullopt},
        StateRow{"Wheels", MenuStates::Wheels, {"hide"}, "", std::nullopt},
        StateRow{"GameVideosShooting", MenuStates::GameVideosShooting, {"hide"}, "", std::nullopt},
        StateRow{"GameVideosEditing", MenuStates::GameVideosEditing, {"hide"}, "", std::nullopt},
        // A combination is no state of its own, even with the garage's flag in it.
        StateRow{"GarageAndShop",
                 static_cast<MenuStates>(static_cast<int>(MenuStates::Garage) | static_cast<int>(MenuStates::Shop)),
                 {"hide"},
                 "",
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the back buttons, pressed one after another ----

struct BackChain {
    const char* name;
    // Asked for in turn before the first press.
    std::vector<MenuStates> asked;
    // The window each press opens, in turn.
    std::vector<int> opened;
};

void PrintTo(const BackChain& chain, std::ostream* os) {
    *os << chain.name;
}

class MenuBackChains : public MenuCore, public ::testing::WithParamInterface<BackChain> {};

TEST_P(MenuBackChains, EachPressOpensTheScreenOfTheStateItLeadsTo) {
    const BackChain& chain = GetParam();
    for (MenuStates state : chain.asked) Ask(state);
    for (int window : chain.opened) {
        Back();
        EXPECT_EQ(Windows(), (std::vector<std::string>{"hide", "show " + std::to_string(window)}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    MenuController, MenuBackChains,
    ::testing::Values(BackChain{"ChooseTrackToPacksToGarage", {MenuStates::ChooseTrack}, {39, 1}},
                      BackChain{"LeaderBoardToChooseTrack", {MenuStates::LeaderBoard}, {10}},
                      // The shop's back reads the previous state when pressed: by then it is the
                      // employees, not the garage the menu left for them.
                      BackChain{"ShopBackToTheEmployees", {MenuStates::Employers, MenuStates::Shop}, {13, 1}},
                      BackChain{"ShopBackToTheShowroom", {MenuStates::CarShowroom, MenuStates::Shop}, {22}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the garage ----

TEST_F(MenuCore, TheSceneStartOpensTheCurrentStateAndTheGarageTwiceOpensItTwice) {
    core->OnStart();
    EXPECT_EQ(recorder->Log, (std::vector<std::string>{"hide", "show 1"}));

    Ask(MenuStates::Garage);
    Ask(MenuStates::Garage);
    EXPECT_EQ(recorder->Log, (std::vector<std::string>{"hide", "show 1", "hide", "show 1", "state 1", "hide", "show 1",
                                                       "state 1"}));
    EXPECT_EQ(menuState->PreviousState, MenuStates::None);
}

TEST_F(MenuCore, TheSceneStartOpensTheStateTheMenuHolds) {
    menuState->State.SetValue(MenuStates::Shop);
    core->OnStart();
    EXPECT_EQ(recorder->Log, (std::vector<std::string>{"hide", "show 18"}));
}

TEST_F(MenuCore, SettingsAndProfileOpenOverTheShopWithoutClosingIt) {
    Ask(MenuStates::Shop);
    recorder->Log.clear();
    Ask(MenuStates::Settings);
    Ask(MenuStates::Profile);
    EXPECT_EQ(recorder->Log, (std::vector<std::string>{"show 31", "state 4", "show 25", "state 2048"}));
}

struct GarageCase {
    const char* name;
    // What DataCar holds when the garage is asked for: the instance id and the car (index into
    // the owned cars, or none).
    int heldId;
    std::optional<int> heldCar;
    // The owned cars' instance ids, in the order they were added.
    std::vector<int> owned;
    int shownId;
    std::optional<int> shownCar;
};

void PrintTo(const GarageCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuGarage : public MenuCore, public ::testing::WithParamInterface<GarageCase> {};

TEST_P(MenuGarage, OpensOnTheChosenCarOrTheFirstOwnedOne) {
    const GarageCase& c = GetParam();
    std::vector<std::shared_ptr<Boltwick::Garage::ICar>> ownedCars;
    for (int id : c.owned) {
        ownedCars.push_back(NamedCar(("car_" + std::to_string(id)).c_str()));
        cars->Owned.Add(id, ownedCars.back());
    }
    car->InstanceId = c.heldId;
    if (c.heldCar) car->Car.SetValue(ownedCars[*c.heldCar]);

    Ask(MenuStates::Garage);

    EXPECT_EQ(recorder->Log, (std::vector<std::string>{"hide", "show 1", "state 1"}));
    EXPECT_EQ(Describe(recorder->LastSettings),
              "car=" + std::to_string(c.shownId) + " priority=0 keep=1 popup=0");
    EXPECT_EQ(car->InstanceId, c.shownId);
    EXPECT_EQ(car->Car.Value(), c.shownCar ? ownedCars[*c.shownCar] : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    MenuController, MenuGarage,
    ::testing::Values(
        // The first key added, not the smallest.
        GarageCase{"NothingChosenTakesTheFirstOwnedCar", 0, std::nullopt, {7, 3}, 7, 0},
        GarageCase{"NothingOwnedKeepsTheHeldId", 5, std::nullopt, {}, 5, std::nullopt},
        GarageCase{"AChosenCarStays", 3, 1, {7, 3}, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the built screens, as a player sees them ----

constexpr int kMenuScene = 2;

// A menu scene with the screens built so far and the data they and the controller read; the
// scene's start applies the garage state it begins in.
class MenuScreens : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Assets::AddText(std::string(Boltwick::Localization::Localizator::Filename),
                                std::string(Boltwick::Game::LocResourceText()));
        Boltwick::Localization::Localizator::SetLanguage(Engine::SystemLanguage::English);
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        Boltwick::Game::ProfileScreens::RegisterTemplates();
        Boltwick::Game::GarageScreens::RegisterTemplates();
    }

    // Loads the scene; `fill` sets its data before the first frame starts it.
    void Start(const std::function<void(Core&)>& fill) {
        FrameworkTesting::StarterScene scene;
        scene.Name = "Menu";
        scene.Data = [fill](Core& core) {
            auto setup = std::make_shared<Halcyra::UI::UISetup>();
            setup->screens = Boltwick::Game::GarageScreens::TemplateNames();
            for (const auto& name : Boltwick::Game::ProfileScreens::TemplateNames()) setup->screens.push_back(name);
            core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
            core.Add<Boltwick::UI::DataUIManager>();
            core.Add<DataMenuState>();
            core.Add<Boltwick::Career::DataLevel>();
            core.Add<Boltwick::Career::DataExperience>();
            core.Add<Boltwick::Garage::DataCar>();
            core.Add<Boltwick::Garage::DataCars>();
            core.Add<Boltwick::Tuning::DataCurrentCarTuningProcesses>();
            fill(core);
        };
        scene.Systems = [](Core& core) {
            core.Add<Boltwick::UI::UIControllerSystem>();
            core.Add<UIMenuController>();
            core.Add<MenuStateSystem>();
        };
        scene.Build = [](Engine::SceneObject&) {
            Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        };
        scene.Register(kMenuScene);
        ASSERT_NE(FrameworkTesting::LoadStarterScene(kMenuScene), nullptr);
        loop.Frames(2);
    }

    // The text shown at the end of this path ("" when nothing is shown there).
    static std::string TextAt(const std::string& suffix) {
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Path.size() >= suffix.size() &&
                entry.Path.compare(entry.Path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return entry.Text;
        return {};
    }

    Engine::Testing::SteppedLoop loop;
};

TEST_F(MenuScreens, TheGarageWindowOpensOnTheFirstOwnedCarWhenNoneIsChosen) {
    Start([](Core&) {
        auto* cars = Core::Get<Boltwick::Garage::DataCars>();
        cars->Owned.Add(7, NamedCar("car_carrio"));
        cars->Owned.Add(3, NamedCar("car_busik"));
    });

    EXPECT_EQ(TextAt("GarageWindow/Chooser/SecondName"), "Carrio") << Engine::UITextView::Describe();
    EXPECT_EQ(TextAt("GarageWindow/AdditionalInfo"), "1/2");
}

TEST_F(MenuScreens, TheProfileWindowShowsTheLevelAndExperienceTheSceneHolds) {
    Start([](Core&) {
        Core::Get<Boltwick::Career::DataLevel>()->Level.SetValue(7);
        auto* experience = Core::Get<Boltwick::Career::DataExperience>();
        experience->Experience.SetValue(45.5f);
        experience->TargetExperience.SetValue(250.0f);
    });
    Engine::Testing::LogCapture log;  // the window's revenue asks a backend this scene has none of

    EventsExtensions::SendGlobalEvent(nullptr, SetMenuStateEvent{MenuStates::Profile});
    loop.Frames(2);

    EXPECT_EQ(TextAt("ProfileWindow/Level"), "7 level") << Engine::UITextView::Describe();
    EXPECT_EQ(TextAt("ProfileWindow/Exp"), "45.5");
    EXPECT_EQ(TextAt("ProfileWindow/MinExp"), "0");
    EXPECT_EQ(TextAt("ProfileWindow/MaxExp"), "250");
    // Over the garage, which stays open.
    EXPECT_EQ(TextAt("GarageWindow/AdditionalInfo"), "--/0");
}

}  // namespace
