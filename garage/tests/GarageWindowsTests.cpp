// A registered player in the garage test scene against the real backend in this process, using
// the garage's windows as a player does: the garage window over the owned cars (stepping, selling,
// starting a race), the garage choice window and the equipment window with their purchases, and the
// staff-or-equipment switch panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "backend/Api.h"
#include "backend/datamodel/DataModel.h"
#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITextView.h"
#include "framework/core/Core.h"
#include "garage/model/CarsExtensions.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/tests/GarageServerFixture.h"
#include "garage/tests/GarageTestSupport.h"
#include "garage/tests/GarageWindowsFixture.h"
#include "http_client/HTTPv2.h"
#include "racing/model/CarStatsData.h"
#include "racing/model/RaceSceneData.h"
#include "server/testing/InProcessServer.h"
#include "shell/LocalizationExtensions.h"
#include "shell/Localizator.h"
#include "shell/MenuState.h"
#include "shell/NotificationsEvents.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"
#include "testing/garage/GarageTestScene.h"
#include "tuning/model/DataTuning.h"

namespace {

using namespace Boltwick;
using namespace Boltwick::Garage;
using namespace GarageTesting;
using Backend::Api;
using Backend::HTTP::HTTPv2;
using Menu::MenuStates;
using DataCarsConfig = CarConfig;
namespace DM = Backend::DataModel;

// Expected captions are built from the localisation key instead of literal text, so the
// comparisons do not depend on the language in force.
std::string Loc(const char* key) { return Localization::LocalizationExtensions::Localize(key); }

// The fixture behind every test here. A recorder inside the scene's core writes what the windows
// send into the fields at the bottom, the static helpers read the drawn UI by path suffix, and
// StartWith brings up a player and the menu. The scene, the stepped loop and the log capture come
// from the base.
class GarageWindows : public GarageServerFixture {
protected:
    GarageWindows() {
        // Set through a static call before Register sends anything, so the player's registration
        // and purchases already run with the short delay.
        HTTPv2::SetRetryDelay(0.05f);
        GarageWindowsTesting::AddGarageWindowsToMenu(scene);
        // Stored now and run when the scene builds its core, so it has to be in place before
        // StartMenu registers and loads the scene.
        scene.Systems[139] = [this](Halcyra::Core& core) {
            // One listener covers both uses of the recorder: the first two events tell StartMenu
            // that the menu is up, the other four are what the tests assert on.
            auto heard = core.Add<Listener<GarageSpawnedEvent, EquipmentListUpdatedEvent, Menu::SetMenuStateEvent,
                                           Notifications::ShowInfoNotificationEvent, Career::NotEnoughMoneyEvent,
                                           ChooseCarEvent>>();
            heard->On<GarageSpawnedEvent>([this](const GarageSpawnedEvent&) { ++spawns; });
            heard->On<EquipmentListUpdatedEvent>([this](const EquipmentListUpdatedEvent&) { ++equipmentLoads; });
            heard->On<Menu::SetMenuStateEvent>([this](const Menu::SetMenuStateEvent& e) { states.push_back(e.Value); });
            heard->On<Notifications::ShowInfoNotificationEvent>(
                [this](const Notifications::ShowInfoNotificationEvent& e) { notices.push_back(e.Title); });
            heard->On<Career::NotEnoughMoneyEvent>([this](const Career::NotEnoughMoneyEvent&) { ++shortOfMoney; });
            heard->On<ChooseCarEvent>([this](const ChooseCarEvent& e) { chosen.push_back(e.InstanceId); });
        };
    }
    // The listeners capture this, so another scene is loaded while the counters and vectors still
    // exist; a derived destructor's body runs before its members are destroyed.
    ~GarageWindows() override { Engine::SceneManager::LoadScene(39); }

    // Hides the base's Register, which takes the name. Eight characters of a new GUID keep players
    // apart, since a test may register several and a reused name would bring its earlier cars
    // along.
    void Register() { GarageServerFixture::Register("player" + Engine::NewGuidString().substr(0, 8)); }

    // Brings the menu up for the player registered before it. The ASSERTs leave only this helper,
    // so a caller carries on after a failed start with the failure already recorded.
    void StartMenu() {
        // Zeroed for each start, because one test can start the menu several times and counts left
        // from the last one would end the wait below at once.
        spawns = equipmentLoads = 0;
        scene.Register();
        ASSERT_NE(scene.Load(), nullptr);
        // Waits for three separate results: a spawned garage, an equipment list and the car
        // configs. Going on after the first would let the later helpers read data that has not
        // arrived.
        ASSERT_TRUE(loop.StepUntil(
            [&] { return spawns > 0 && equipmentLoads > 0 && Halcyra::Core::Get<DataCars>()->CarConfigs; }, 60))
            << "the menu did not come up";
        // The garage as the menu shows it: the walk mode's controls put away.
        if (auto* mode = Halcyra::Core::Get<DataGarageMode>(); mode != nullptr && mode->WalkModeObject.Get() != nullptr)
            mode->WalkModeObject->SetActive(false);
        loop.Frames(5);
    }
    // The place of the kind's card in the equipment window.
    static int CardOf(GarageEquipmentType type) {
        // The index within Groups serves as the card's index, so this relies on the window laying
        // its cards out in Groups order. A kind without a group gives -1.
        const auto& groups = Halcyra::Core::Get<DataGarageEquipment>()->Groups;
        for (int i = 0; i < groups.Count(); ++i)
            if (groups.PairAt(i).first == type) return i;
        return -1;
    }

    // A fresh player owning these cars, in the menu with the garage window open on the first.
    void StartWith(const std::vector<CarId>& cars) {
        // Registers a new player on each call, so a test that loops over cases starts every one
        // with nothing left from the case before.
        Register();
        // Bought before the menu starts, so the menu loads them as owned cars. Each purchase is
        // awaited before the next is sent, which keeps them in the order of the list.
        for (CarId car : cars) Await(Api::PurchaseCarAsync(car));
        StartMenu();
        // The window previews its car again as it opens; a request while the first model is still
        // on its way would release it and leave choosing locked, as a player tapping that fast would.
        ASSERT_TRUE(loop.StepUntil([] { return Halcyra::Core::Get<DataCar>()->IsAllowToChoose.Value(); }, 20));
        // With no cars FirstOwned gives 0, and the window then opens on an id that names no car.
        GarageWindowsTesting::OpenGarageWindow(FirstOwned());
        Settle();
    }
    // Gives events and redraws ten frames to pass through. Results that depend on the server are
    // waited for with StepUntil instead, as a fixed number of frames does not bound a request.
    void Settle() { loop.Frames(10); }
    // Long enough for a request sent by mistake to have reached the server.
    void AWhile() { loop.StepUntil([] { return false; }, 1); }

    static DataCars* Cars() { return Halcyra::Core::Get<DataCars>(); }
    // The key in Owned is the instance id, not the car's kind, so two cars of one kind stay
    // distinct. 0 stands for no owned car.
    static int FirstOwned() { return Cars()->Owned.Count() > 0 ? Cars()->Owned.PairAt(0).first : 0; }
    static int Money() { return Halcyra::Core::Get<Career::DataSoftMoney>()->Money.Value(); }

    // The entry on show whose path ends in suffix (under a screen named by its template).
    static std::optional<Engine::UIViewEntry> Shown(const std::string& suffix) {
        // The length is compared first because the subtraction is unsigned and would wrap around
        // for a path shorter than the suffix. The first match wins, so a suffix shared by several
        // cards yields the first card only; All and TextsOf are for those.
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Path.size() >= suffix.size() &&
                entry.Path.compare(entry.Path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return entry;
        return std::nullopt;
    }
    // A missing entry gives a marker text instead of failing, so a test can assert that something
    // is not drawn, and a failed comparison shows that the entry was absent.
    static std::string Text(const std::string& suffix) {
        const auto entry = Shown(suffix);
        return entry ? entry->Text : "<not shown>";
    }
    // False for an entry that is not shown as well as for a disabled one, so an EXPECT_FALSE on it
    // does not tell the two apart.
    static bool Enabled(const std::string& suffix) {
        const auto entry = Shown(suffix);
        return entry && entry->State.find("disabled") == std::string::npos;
    }
    // Resolves the suffix to the full path of the entry on show and clicks that through the
    // pointer input, so a button that cannot be reached fails here with its reason. The ASSERT
    // leaves only this helper and the test goes on.
    static void Click(const std::string& suffix) {
        const auto entry = Shown(suffix);
        ASSERT_TRUE(entry) << suffix << " is not shown:\n" << Engine::UITextView::Describe();
        std::string reason;
        EXPECT_TRUE(Engine::PointerInput::ClickPath(entry->Path, &reason)) << suffix << ": " << reason;
    }
    // The clickable paths of every shown entry ending in suffix, in draw order.
    static std::vector<std::string> All(const std::string& suffix) {
        // The tests use the number of paths found here; which card to click goes through the
        // fixture's own card functions by index.
        std::vector<std::string> paths;
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Path.size() >= suffix.size() &&
                entry.Path.compare(entry.Path.size() - suffix.size(), suffix.size(), suffix) == 0)
                paths.push_back(entry.Path);
        return paths;
    }
    // Follows the same entry order as All, so for one suffix the text at an index belongs to the
    // path at that index.
    static std::vector<std::string> TextsOf(const std::string& suffix) {
        std::vector<std::string> texts;
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Path.size() >= suffix.size() &&
                entry.Path.compare(entry.Path.size() - suffix.size(), suffix.size(), suffix) == 0)
                texts.push_back(entry.Text);
        return texts;
    }

    // StartMenu resets this and equipmentLoads. The recorders below them keep growing across menu
    // starts until a test clears them.
    int spawns = 0;
    int equipmentLoads = 0;
    int shortOfMoney = 0;
    // Every state asked for, in order, including those a test sends itself; a test about a
    // button's own request clears the list right before the click.
    std::vector<MenuStates> states;
    std::vector<std::string> notices;
    std::vector<int> chosen;
};

// Each case is a new player with a newly loaded menu. The place counts from one: the car at index
// 1 of three owned ones reads 2/3, and with no car the place is dashes over a total of 0.
TEST_F(GarageWindows, TheGarageWindowShowsTheCarsPlaceAmongTheOwnedOnes) {
    struct Case {
        std::vector<CarId> cars;
        int previewIndex;  // -1: the window is opened with no owned car
        std::string position;
        bool carButtons;
    };
    const std::vector<Case> cases = {
        {{}, -1, "--/0", false},
        {{CarId::Stellan}, 0, "1/1", true},
        {{CarId::Stellan, CarId::Busik, CarId::Stellan}, 1, "2/3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        StartWith(c.cars);
        // StartWith has already opened the window on the first car, so only a later index needs it
        // opened again.
        if (c.previewIndex > 0) {
            GarageWindowsTesting::OpenGarageWindow(Cars()->Owned.PairAt(c.previewIndex).first);
            Settle();
        }
        EXPECT_EQ(Text("GarageWindow/AdditionalInfo"), c.position) << Engine::UITextView::Describe();
        for (const char* button : {"GarageWindow/SellButton", "GarageWindow/StartRaceButton", "GarageWindow/TuningButton"})
            EXPECT_EQ(Enabled(button), c.carButtons) << button;
        if (c.carButtons) {
            const auto car = Halcyra::Core::Get<DataCar>()->Car.Value();
            ASSERT_NE(car, nullptr);
            EXPECT_NE(Text("Chooser/SecondName"), "<not shown>");
            // Only the number is looked for here, for the previewed instance id; the whole caption
            // and the way the value is worked out are checked by the sell text test.
            EXPECT_NE(Text("GarageWindow/SellButton").find(std::to_string(Garage::Extensions::CarsExtensions::GetCarCost(
                          Halcyra::Core::Get<DataCar>()->InstanceId))),
                      std::string::npos)
                << Text("GarageWindow/SellButton");
        } else {
            EXPECT_EQ(Text("Chooser/FirstName"), "<not shown>") << "an empty name is not drawn";
            EXPECT_EQ(Text("Chooser/SecondName"), "<not shown>");
        }
    }
    // Covers all the cases together: opening the window without any car must not log an error
    // either.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

TEST_F(GarageWindows, NextAndPreviousStepThroughTheCarsWhileThePreviewAllows) {
    StartWith({CarId::Stellan, CarId::Busik, CarId::Stellan});
    EXPECT_EQ(Text("GarageWindow/AdditionalInfo"), "1/3");
    // Opening the window starts a preview of its own, so the chooser may still be locked at this
    // point and a click on it would be refused.
    ASSERT_TRUE(loop.StepUntil([] { return Halcyra::Core::Get<DataCar>()->IsAllowToChoose.Value(); }, 10));
    Settle();
    // No frame is stepped here between the click and the next two checks: the lock has to be in
    // place by the time the click returns, not a frame later.
    Click("Chooser/NextButton");
    // While the next car loads, the chooser is locked: a second click cannot start a second preview.
    EXPECT_FALSE(Enabled("Chooser/NextButton"));
    EXPECT_FALSE(Enabled("Chooser/PreviousButton"));
    ASSERT_TRUE(loop.StepUntil([] { return Halcyra::Core::Get<DataCar>()->IsAllowToChoose.Value(); }, 10));
    Settle();
    EXPECT_EQ(Text("GarageWindow/AdditionalInfo"), "2/3");
    EXPECT_TRUE(Enabled("Chooser/NextButton"));
    // Goes back from the second car, so the place must return to 1/3; the unlock is waited for
    // again because stepping back loads a model too.
    Click("Chooser/PreviousButton");
    ASSERT_TRUE(loop.StepUntil([] { return Halcyra::Core::Get<DataCar>()->IsAllowToChoose.Value(); }, 10));
    Settle();
    EXPECT_EQ(Text("GarageWindow/AdditionalInfo"), "1/3");
}

TEST_F(GarageWindows, TheStatsShowTheCarsOwnValuesWithTheirTuningBonuses) {
    StartWith({CarId::Stellan});
    const auto car = Halcyra::Core::Get<DataCar>()->Car.Value();
    ASSERT_NE(car, nullptr);
    // The three bonuses differ from one another, so a row that took another row's bonus would show
    // a wrong number. They are written straight into the data and the window is opened again to
    // draw them.
    Halcyra::Core::Get<Game::DataAccelerationBonus>()->Value = 1.5f;
    Halcyra::Core::Get<Game::DataMaxSpeedBonus>()->Value = 20.0f;
    Halcyra::Core::Get<Game::DataControllsBonus>()->Value = 0.25f;
    GarageWindowsTesting::OpenGarageWindow(FirstOwned());
    Settle();
    const auto oneDigit = [](float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        return std::string(text);
    };
    // The sum is formatted, not each part on its own: a base of 1.04 with a bonus of 0.25 makes
    // 1.29 and shows as 1.3.
    EXPECT_EQ(Text("Stats/AccelerationValue"), oneDigit(Halcyra::Core::Get<Game::DataAcceleration>()->Value + 1.5f));
    EXPECT_EQ(Text("Stats/MaxSpeedValue"), oneDigit(Halcyra::Core::Get<Game::DataMaxSpeed>()->Value + 20.0f));
    EXPECT_EQ(Text("Stats/ControllsValue"), oneDigit(Halcyra::Core::Get<Game::DataControlls>()->Value + 0.25f));
}

TEST_F(GarageWindows, ASaleThroughTheConfirmPopupRemovesTheCarOnTheServerAndPaysItsValue) {
    StartWith({CarId::Stellan, CarId::Busik});
    // The id, its value and the balance are read while the car is still owned; after the sale the
    // first owned car is a different one.
    const int sold = FirstOwned();
    const int value = Garage::Extensions::CarsExtensions::GetCarCost(sold);
    const int before = Money();
    ASSERT_GT(value, 0);

    // This only opens the popup. The count checked after settling shows that the sale waits for
    // the second button.
    Click("GarageWindow/SellButton");
    Settle();
    EXPECT_EQ(Cars()->Owned.Count(), 2) << "nothing is sold before the player says yes";
    Click("ConfirmPanel/SecondButton");
    // Waits on the game's own list first. The server's list and balance are polled separately
    // below, since they may lag behind it.
    ASSERT_TRUE(loop.StepUntil([&] { return Cars()->Owned.Count() == 1; }, 20));
    Settle();

    EXPECT_EQ(Money(), before + value);
    // The sale's request goes out in the background: the server has it a moment later.
    std::vector<DataCarsConfig> serverCars;
    // The assignment inside the condition keeps the last answer, so the check after the wait reads
    // the same list that ended it.
    ASSERT_TRUE(loop.StepUntil([&] { return (serverCars = Await(Api::GetUserCarsAsync())).size() == 1; }, 20));
    // The second element of a server car is its instance id. The one left must not be the sold
    // one, which a count of one alone would not show.
    EXPECT_NE(std::get<1>(serverCars[0]), sold);
    ASSERT_TRUE(loop.StepUntil([&] { return Await(Api::GetSoftMoneyAsync()) == Money(); }, 20))
        << "the game's balance and the server's";
    // FirstOwned is read again here and now names the car that was second before the sale.
    EXPECT_EQ(Halcyra::Core::Get<DataCar>()->InstanceId, FirstOwned()) << "the remaining car is previewed";
    EXPECT_EQ(Text("GarageWindow/AdditionalInfo"), "1/1");
    EXPECT_EQ(states.back(), MenuStates::Garage);
}

TEST_F(GarageWindows, TheSellTextIsEightyPercentOfThePriceWithTheInstalledParts) {
    StartWith({CarId::Stellan});
    const int car = FirstOwned();
    const auto parts = Await(Api::GetPartsAsync());
    ASSERT_NE(parts, nullptr);
    // A part with a price above 0 is needed: a free one would leave the total at the car's own
    // price and the test could not tell whether parts count.
    const auto part = std::find_if(parts->begin(), parts->end(), [](const auto& p) { return p && p->Price() > 0; });
    ASSERT_NE(part, parts->end());
    Tuning::DataTuning::CarParts mounted{Tuning::DataTuning::kCarPartsCapacity};
    mounted.Add(1, *part);
    // Installed is keyed by the car's instance id. The part is mounted in the game's data alone,
    // which is enough because the caption is worked out from it when the window opens.
    Halcyra::Core::Get<Tuning::DataTuning>()->Installed.Add(car, mounted);

    GarageWindowsTesting::OpenGarageWindow(car);
    Settle();
    const int price = Cars()->Owned.GetValue(car)->Price();
    // The share is taken of car and parts together and cut, not rounded: a total of 1001 makes
    // 800.8 and shows as 800. The same float steps are used so that the last digit agrees.
    const int expected = static_cast<int>(static_cast<float>(price + (*part)->Price()) * 0.8f);
    EXPECT_EQ(Text("GarageWindow/SellButton"), Loc("sell") + "\n" + std::to_string(expected) + " <sprite index=0>");
}

TEST_F(GarageWindows, ASaleOfAPreviewedIdThatNamesNoOwnedCarSendsAndPaysNothing) {
    StartWith({CarId::Stellan});
    const int before = Money();
    // The popup opens while the id still names an owned car; the id changes between the question
    // and the answer, so the check has to happen when the player says yes.
    Click("GarageWindow/SellButton");
    Settle();
    // The preview keeps an id the player does not own.
    Halcyra::Core::Get<DataCar>()->InstanceId = 999999;
    // Nothing is expected to happen, so there is no condition to wait for. Time is let pass before
    // looking, or a request sent by mistake could arrive after the checks.
    Click("ConfirmPanel/SecondButton");
    AWhile();
    EXPECT_EQ(Cars()->Owned.Count(), 1);
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(Await(Api::GetUserCarsAsync()).size(), 1u);
}

// One test for both sides of the block, with the same car and button: first refused with a single
// notice, then let through once the process is gone.
TEST_F(GarageWindows, TheRaceStartsOnlyWithoutRunningTuning) {
    StartWith({CarId::Stellan});
    const int car = FirstOwned();

    GarageWindowsTesting::SetRunningTuning(true);
    Settle();
    EXPECT_EQ(Text("GarageWindow/StartRaceButton"), Loc("start_race_blocked"));
    // Starting the menu may have recorded states already, and only those asked for by the click
    // matter from here.
    states.clear();
    Click("GarageWindow/StartRaceButton");
    Settle();
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(chosen.empty());
    ASSERT_EQ(notices.size(), 1u);

    GarageWindowsTesting::SetRunningTuning(false);
    Settle();
    EXPECT_NE(Text("GarageWindow/StartRaceButton"), Loc("start_race_blocked"));
    Click("GarageWindow/StartRaceButton");
    loop.Frames(20);
    EXPECT_EQ(chosen, std::vector<int>{car});
    // The state is asked for twice on this path. Comparing the whole list also catches a third
    // request or a detour through another state.
    EXPECT_EQ(states, (std::vector<MenuStates>{MenuStates::TracksPacks, MenuStates::TracksPacks}));
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(GarageWindows, TheGarageChoiceShowsGaragesBeforeTheCurrentOneAsSoldAndBuysAnother) {
    StartWith({});
    auto& catalogue = *Halcyra::Core::Get<DataGarages>()->Values;
    // Indices 2 and 3 are used below, so the catalogue must hold at least four garages.
    ASSERT_GE(catalogue.size(), 4u);
    // The current garage third in the list: the first two are behind the player.
    Halcyra::Core::Get<DataGarage>()->Value = catalogue[2];
    Send(Menu::SetMenuStateEvent{MenuStates::Garages});
    Settle();
    EXPECT_EQ(All("/Sold/Label").size(), 2u) << Engine::UITextView::Describe();
    // Cards marked as sold still have their buy button entry, so the buttons count the whole
    // catalogue and not just the garages on offer.
    EXPECT_EQ(All("/BuyButton").size(), catalogue.size());

    // The fourth garage is on sale: bought from its card.
    auto target = catalogue[3];
    ASSERT_FALSE(target->IsOwned());
    // The player is given its price.
    const int before = Money();
    const int tradeIn = catalogue[2]->Price();
    // Read the balance first, then add the price, so that the price cancels out: 100 plus 120000,
    // less 120000, plus a trade-in of 10000 leaves 10100, which is the old balance plus the
    // trade-in.
    Send(Career::AddMoneyEvent{target->Price(), Career::CurrencyType::Soft});
    Settle();
    const auto buttons = All("/BuyButton");
    ASSERT_EQ(buttons.size(), catalogue.size());
    std::string reason;
    ASSERT_TRUE(GarageWindowsTesting::ClickGarageCard(3, &reason)) << reason;
    Settle();
    EXPECT_TRUE(target->IsOwned());
    EXPECT_EQ(Money(), before + tradeIn) << "paid, and the garage left behind taken back";
    // The refusal comes from the click itself; the unchanged balance after it shows that neither a
    // second payment nor a second trade-in took place.
    EXPECT_FALSE(GarageWindowsTesting::ClickGarageCard(3, &reason)) << "a bought garage cannot be bought again";
    EXPECT_EQ(Money(), before + tradeIn) << "paid, and the garage left behind taken back";
    ASSERT_TRUE(loop.StepUntil([&] { return Await(Api::GetSoftMoneyAsync()) == Money(); }, 20))
        << "the game's balance and the server's";
}

TEST_F(GarageWindows, TheEquipmentCardsOfferTheLevelAboveTheOwnedOne) {
    StartWith({});
    auto* equipment = Halcyra::Core::Get<DataGarageEquipment>();
    const auto lifters = equipment->Groups.GetValue(GarageEquipmentType::Lifters);
    ASSERT_EQ(lifters.size(), 3u);  // top first
    // Index 0 is the top level and index 2 the lowest. With nothing owned the lowest is offered;
    // with 1 and 2 owned the offer moves up to 0; with all owned no level is left.
    struct Case {
        const char* name;
        std::vector<int> owned;  // indices into lifters
        int offered;             // index of the level priced on the button
        bool maximum;
    };
    const std::vector<Case> cases = {
        {"nothing owned", {}, 2, false},
        {"the middle level owned", {1, 2}, 0, false},
        {"the top level owned", {0, 1, 2}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The items are shared with the game's data and keep their flags from the case before, so
        // all are cleared before this case's are set.
        for (auto& item : lifters) item->UnOwn();
        for (int i : c.owned) lifters[static_cast<std::size_t>(i)]->Own();
        // Goes through another state first, so that the equipment window is shown anew and draws
        // its cards from the flags just changed.
        Send(Menu::SetMenuStateEvent{MenuStates::Garage});
        Settle();
        Send(Menu::SetMenuStateEvent{MenuStates::Equipment});
        Settle();
        const int card = CardOf(GarageEquipmentType::Lifters);
        const auto labels = TextsOf("/Buy/BuyButton");
        const auto maxima = All("/Maximum/Label");
        // At the top level the card shows its maximum mark in place of a price, and exactly one
        // card may do so.
        if (c.maximum) {
            EXPECT_EQ(maxima.size(), 1u) << Engine::UITextView::Describe();
        } else {
            ASSERT_GT(static_cast<int>(labels.size()), card) << Engine::UITextView::Describe();
            EXPECT_EQ(labels[static_cast<std::size_t>(card)], Loc("buy") + " \n " + std::to_string(lifters[static_cast<std::size_t>(c.offered)]->Price()) +
                                     " <sprite index=0>");
        }
    }
}

// Tries the purchase on both sides of the price with the same card: one coin short must change
// nothing, 50 above must leave exactly 50.
TEST_F(GarageWindows, AnEquipmentPurchaseIsRecordedOnceAndAShortBalanceOwnsAndSendsNothing) {
    StartWith({});
    auto* equipment = Halcyra::Core::Get<DataGarageEquipment>();
    const auto lifters = equipment->Groups.GetValue(GarageEquipmentType::Lifters);
    auto lifter2 = lifters[1];
    ASSERT_FALSE(lifter2->IsOwned());
    // Taken as the baseline because the tests compare growth, not an absolute count; the player
    // may hold equipment from the start.
    const auto serverBefore = Await(Api::GetUserEquipmentsAsync());
    Send(Menu::SetMenuStateEvent{MenuStates::Equipment});
    Settle();
    const auto buttons = All("/Buy/BuyButton");
    const int card = CardOf(GarageEquipmentType::Lifters);
    ASSERT_GT(static_cast<int>(buttons.size()), card) << Engine::UITextView::Describe();

    // Short of money: only the notice.
    Halcyra::Core::Get<Career::DataSoftMoney>()->Money.SetValue(lifter2->Price() - 1);
    std::string reason;
    ASSERT_TRUE(GarageWindowsTesting::ClickEquipmentCard(card, &reason)) << reason;
    AWhile();
    EXPECT_EQ(shortOfMoney, 1);
    EXPECT_FALSE(lifter2->IsOwned());
    EXPECT_EQ(Await(Api::GetUserEquipmentsAsync()).size(), serverBefore.size());

    // Enough money: recorded once, owned under the 16-bit key of the server's instance id.
    Halcyra::Core::Get<Career::DataSoftMoney>()->Money.SetValue(lifter2->Price() + 50);
    Settle();
    ASSERT_TRUE(GarageWindowsTesting::ClickEquipmentCard(card, &reason)) << reason;
    // Each call asks the server anew, so the wait polls it and the list read after settling is a
    // fresh one.
    const auto after = [&] { return Await(Api::GetUserEquipmentsAsync()); };
    ASSERT_TRUE(loop.StepUntil([&] { return after().size() == serverBefore.size() + 1; }, 20));
    Settle();
    const auto serverAfter = after();
    const auto& bought = serverAfter.back();
    EXPECT_EQ(std::get<0>(bought), GarageEquipmentId::Lifter2);
    EXPECT_TRUE(lifter2->IsOwned());
    EXPECT_EQ(Money(), 50);
    bool keyed = false;
    for (int i = 0; i < equipment->Owned.Count(); ++i) {
        const auto [key, item] = equipment->Owned.PairAt(i);
        // The instance id can exceed 16 bits while the key keeps the low ones: 70000 is found
        // under 4464. The item is compared too, so another entry that happens to have that key
        // does not count.
        if (item == lifter2 && key == (std::get<1>(bought) & 0xFFFF)) keyed = true;
    }
    EXPECT_TRUE(keyed) << "the purchase is announced under the instance id cut to 16 bits";
    // Still the one notice from the short attempt: the paid purchase adds none.
    EXPECT_EQ(shortOfMoney, 1);
}

// A window shown again shows every card again, whatever became of the cards it had while it was
// hidden: kept, back in their pool, or destroyed.
TEST_F(GarageWindows, TheEquipmentWindowShownAgainShowsEveryCardWhateverBecameOfItsCardsMeanwhile) {
    using GarageWindowsTesting::CardFate;
    StartWith({});
    const struct {
        const char* what;
        CardFate fate;
    } cases[] = {
        {"nothing happened to them", CardFate::Kept},
        {"one went back to the pool", CardFate::BackToPool},
        {"one was destroyed", CardFate::Destroyed},
    };
    // The window holds one card per equipment kind, so this is the count it must come back to in
    // each case.
    const int kinds = Halcyra::Core::Get<DataGarageEquipment>()->Groups.Count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GarageWindowsTesting::OpenEquipmentWindow();
        Settle();
        // Read anew for each case, so a case is compared with the window as it stood just before
        // its own card was taken.
        const auto labels = TextsOf("/Buy/BuyButton");
        const auto names = TextsOf("/Name");
        ASSERT_FALSE(labels.empty()) << Engine::UITextView::Describe();
        ASSERT_EQ(GarageWindowsTesting::EquipmentCardCount(), kinds);

        GarageWindowsTesting::HideAllWindows();
        Settle();
        ASSERT_FALSE(GarageWindowsTesting::EquipmentWindowActive());
        ASSERT_TRUE(GarageWindowsTesting::TakeFirstEquipmentCard(c.fate));
        loop.Frames(1);
        GarageWindowsTesting::OpenEquipmentWindow();
        Settle();
        // Whole lists are compared, so a card that is missing, doubled or put back in another
        // place fails, not just a wrong count.
        EXPECT_EQ(TextsOf("/Buy/BuyButton"), labels) << Engine::UITextView::Describe();
        EXPECT_EQ(TextsOf("/Name"), names);
        EXPECT_EQ(GarageWindowsTesting::EquipmentCardCount(), kinds);
    }
}

// The card rows a window shown again writes follow the language chosen while it was hidden.
TEST_F(GarageWindows, TheEquipmentRowsShownAgainAreInTheLanguageChosenMeanwhile) {
    StartWith({});
    // The language changes while the window is hidden, so the rows can only follow it if they are
    // written again on showing.
    const auto rowsIn = [&](Engine::SystemLanguage language) {
        GarageWindowsTesting::HideAllWindows();
        Settle();
        Localization::Localizator::SetLanguage(language);
        GarageWindowsTesting::OpenEquipmentWindow();
        Settle();
        return TextsOf("/Value");
    };
    // English is set explicitly for the baseline, so the test does not depend on the language it
    // starts with.
    const auto english = rowsIn(Engine::SystemLanguage::English);
    ASSERT_FALSE(english.empty()) << Engine::UITextView::Describe();
    const auto russian = rowsIn(Engine::SystemLanguage::Russian);
    EXPECT_EQ(russian.size(), english.size());
    EXPECT_NE(russian, english);
    // Switching back must give the first texts exactly, and it also leaves English set for the
    // tests that run after this one.
    EXPECT_EQ(rowsIn(Engine::SystemLanguage::English), english);
}

TEST_F(GarageWindows, TheSwitchPanelFollowsTheMenuStateAndTheTeamButtonSendsNothingInEmployers) {
    StartWith({});
    struct Case {
        MenuStates state;
        bool shown;
    };
    // A wrong tab switched on would ask for the other state.
    const std::vector<Case> cases = {
        {MenuStates::Employers, true},
        {MenuStates::Equipment, true},
        {MenuStates::Garage, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Send(Menu::SetMenuStateEvent{c.state});
        Settle();
        // The staff button stands for the whole panel: it is drawn in the two states that share
        // the switch and gone in the garage.
        EXPECT_EQ(Shown("EquipmentStuffSwitchPanel/Layout/StaffButton").has_value(), c.shown)
            << Engine::UITextView::Describe();
        EXPECT_EQ(Halcyra::Core::Get<Menu::DataMenuState>()->State.Value(), c.state)
            << "switching the tab on does not move the menu elsewhere";
    }

    Send(Menu::SetMenuStateEvent{MenuStates::Garage});
    Settle();
    // Opened without a car on purpose: the team button has to work for a player who owns none.
    GarageWindowsTesting::OpenGarageWindow(0);
    Settle();
    Click("GarageWindow/TeamButton");
    Settle();
    EXPECT_EQ(Halcyra::Core::Get<Menu::DataMenuState>()->State.Value(), MenuStates::Employers);
    // Already there: the button asks for nothing (the staff tab switched on by the panel aside).
    states.clear();
    Click("GarageWindow/TeamButton");
    Settle();
    // The message is evaluated only when the check fails, and then the list has a first element to
    // read.
    EXPECT_TRUE(states.empty()) << static_cast<int>(states.front());
}

}  // namespace
