// The car showroom as a registered player meets it in the garage test scene against the real
// backend in this process: entered from the garage (scene 10 loaded, the first catalogue car on
// show with its engine off), paged with wrap-around under the spawn lock, the review offer on the
// gift car only, purchases refused locally (garage full, money short), bought (the car clicked,
// even when the player pages on before the answer) and refused by the server (money given back),
// and the camera dragged with the inverted vertical axis.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/Api.h"
#include "backend/datamodel/DataModel.h"
#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/core/Scene.h"
#include "engine/render/AssetLoader.h"
#include "engine/render/Assets.h"
#include "framework/factories/FactorySpawnLoadable.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITextView.h"
#include "engine/vehicle/CarController.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "framework/entities/EntitiesExtensions.h"
#include "framework/entities/SceneEntity.h"
#include "garage/CarBodyWrapper.h"
#include "framework/core/Core.h"
#include "framework/storage/Storage.h"
#include "game/scenes/CarTemplates.h"
#include "garage/CarShowroomEntry.h"
#include "garage/PreviewCarVisualizeSystem.h"
#include "garage/model/CarShowroomEvents.h"
#include "garage/model/DataCar.h"
#include "garage/model/DataCarShowroom.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/ScriptableCar.h"
#include "garage/tests/CarShowroomFixture.h"
#include "garage/tests/GarageServerFixture.h"
#include "garage/tests/GarageTestSupport.h"
#include "http_client/HTTPv2.h"
#include "racing/model/DataVehicle.h"
#include "racing/model/RaceEvents.h"
#include "server/testing/InProcessServer.h"
#include "shell/CameraDragEvents.h"
#include "shell/Localizator.h"
#include "shell/MenuState.h"
#include "shell/NotificationsEvents.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"
#include "testing/garage/GarageTestScene.h"

namespace {

using namespace Boltwick;
using namespace Boltwick::Garage;
using namespace GarageTesting;
using Backend::Api;
using Backend::HTTP::HTTPv2;
using Menu::MenuStates;
namespace DM = Backend::DataModel;

constexpr int kShowroomScene = 10;
// The gift car of the review offer and the stored flag that it was taken.
constexpr int kReviewCarId = 5;
// One test writes this key to stand for a gift already taken, another reads it back after the rate
// button, so it has to be the key the showroom itself uses.
constexpr const char* kReviewCarKey = "IsGetReviewCar";
constexpr const char* kWindow = "UICanvas/Windows/CarShowroomWindow";

// Drives the showroom through its window and records what the game announces on the way. A test
// calls StartMenu, then Enter, and from there clicks with Click or Page. The counters and lists at
// the end are filled by the listener added in the constructor, and tests compare them with the
// client's data and with the cars the server reports.
class CarShowroom : public GarageServerFixture {
protected:
    CarShowroom() {
        HTTPv2::SetRetryDelay(0.05f);
        CarShowroomTesting::AddShowroomToMenu(scene);
        Localization::Localizator::SetLanguage(Engine::SystemLanguage::English);
        // The callback runs when the scene builds its systems, not here, so the listener is in
        // place before the menu's first events and the waits in StartMenu can count them. Its
        // handlers write to this fixture through the captured pointer, so they must not run after
        // the fixture is gone.
        scene.Systems[139] = [this](Halcyra::Core& core) {
            auto heard = core.Add<Listener<GarageSpawnedEvent, EquipmentListUpdatedEvent, AddCarEvent,
                                           Career::AddMoneyEvent, Career::NotEnoughMoneyEvent,
                                           Notifications::ShowInfoNotificationEvent, CarShowroomPreviewCarEvent>>();
            heard->On<GarageSpawnedEvent>([this](const GarageSpawnedEvent&) { ++spawns; });
            heard->On<EquipmentListUpdatedEvent>([this](const EquipmentListUpdatedEvent&) { ++equipmentLoads; });
            heard->On<AddCarEvent>([this](const AddCarEvent& e) { added.push_back(e.Value); });
            heard->On<Career::AddMoneyEvent>([this](const Career::AddMoneyEvent& e) { refunds.push_back(e.Value); });
            heard->On<Career::NotEnoughMoneyEvent>([this](const Career::NotEnoughMoneyEvent&) { ++shortOfMoney; });
            heard->On<Notifications::ShowInfoNotificationEvent>(
                [this](const Notifications::ShowInfoNotificationEvent& e) { notices.push_back(e.Title + ": " + e.Message); });
            heard->On<CarShowroomPreviewCarEvent>(
                [this](const CarShowroomPreviewCarEvent& e) { previewed.push_back(e.Value); });
        };
    }
    // Load delays are set through a static call and would outlive the test that set them, so each
    // car template goes back to zero here. The scene change comes in the destructor body, while
    // the lists and counters the handlers write to still exist.
    ~CarShowroom() override {
        for (const auto& id : Game::CarTemplates::TemplateIds())
            Engine::AssetLoader::SetDelay(Game::CarTemplates::TemplateName(id), 0);
        Engine::SceneManager::LoadScene(39);
    }


    // A new player (with these cars bought first) in the menu with the garage up, the catalogue
    // and the cars arrived.
    void StartMenu(const std::vector<CarId>& owned = {}) {
        // The player must exist before cars can be bought for it, and the purchases are awaited
        // before the scene loads, so the menu finds them among the cars it fetches from the
        // server.
        Register();
        for (CarId car : owned) Await(Api::PurchaseCarAsync(car));
        scene.Register();
        ASSERT_NE(scene.Load(), nullptr);
        // Three things arrive independently: the garage object, the equipment list and the car
        // catalogue. Waiting for just one of them would let a test enter the showroom with the
        // others still on their way.
        ASSERT_TRUE(loop.StepUntil(
            [&] { return spawns > 0 && equipmentLoads > 0 && Halcyra::Core::Get<DataCars>()->CarConfigs; }, 60))
            << "the menu did not come up";
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        loop.Frames(5);
    }

    // The garage window's showroom button, until the window is up and the first car stands.
    void Enter() {
        EnterCarShowroom();
        // The menu state alone is not enough, since the first car still has to load after the
        // window is asked for. The open lock shows that it has arrived.
        ASSERT_TRUE(loop.StepUntil([&] { return State() == MenuStates::CarShowroom && Unlocked(); }, 60))
            << "the showroom did not come up";
        loop.Frames(5);
    }

    static DataCarShowroom* Showroom() { return Halcyra::Core::Get<DataCarShowroom>(); }
    static MenuStates State() { return Halcyra::Core::Get<Menu::DataMenuState>()->State.Value(); }
    // False while a car is loading and true once it stands. It is also true when there is no car
    // to load, so it does not prove that one is on show.
    static bool Unlocked() { return Showroom()->IsAllowToChoose.Value(); }
    static int SoftMoney() { return Halcyra::Core::Get<Career::DataSoftMoney>()->Money.Value(); }

    // The window's text of that child, "" when it is not shown.
    static std::string Shown(const std::string& child) {
        // Matches the whole path, so a child of the same name in another window is not picked up.
        // An empty result can also mean a text that is shown but empty, so compare with a definite
        // text where presence matters.
        const std::string path = std::string(kWindow) + "/" + child;
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Path == path) return entry.Text;
        return "";
    }
    static bool ReviewOfferShown() {
        // A popup that does not exist counts as not shown. The check covers the parents too, so a
        // popup that is switched on inside a hidden window is reported as hidden.
        auto* popup = Engine::PointerInput::FindByPath(std::string(kWindow) + "/ReviewPopup");
        return popup != nullptr && popup->ActiveInHierarchy();
    }
    void Click(const char* button) {
        std::string reason;
        // A refused click fails the test with the reason the input system gives, but lets it
        // continue. The step afterwards gives the game one frame to act on the click before the
        // caller looks at the result.
        EXPECT_TRUE(Engine::PointerInput::ClickPath(std::string(kWindow) + "/" + button, &reason))
            << button << ": " << reason;
        loop.Step();
    }
    // Clicks and waits until the car it asked for stands.
    void Page(const char* button) {
        // The wait relies on the click having closed the lock by the time Click returns. If the
        // car has already arrived within that one step, the lock is open again and the wait ends
        // at once. The function returns void because a failing ASSERT leaves it with a plain
        // return.
        Click(button);
        ASSERT_TRUE(loop.RunUntil([&] { return Unlocked(); }, 300)) << "the car did not arrive";
        loop.Step();
    }
    std::string Errors() const {
        std::string all;
        // Gathers the error texts for the failure message of the checks that expect none, so a
        // failed count also tells which errors were logged.
        for (const auto& m : log.Messages())
            if (m.Type == Engine::LogType::Error) all += m.Text + "\n";
        return all;
    }
    // Asks the backend and not the client's own list, so a car added only on the client does not
    // count.
    int ServerCars() { return static_cast<int>(Await(Api::GetUserCarsAsync()).size()); }

    // Garage loads since the fixture was built. StartMenu accounts for the first, so a test that
    // leaves the showroom waits for a count of two to know the garage has been built again.
    int spawns = 0;
    int equipmentLoads = 0;
    int shortOfMoney = 0;
    std::vector<std::shared_ptr<ICar>> added;
    // The amounts of the events that add money, in order. A refused purchase is expected to put
    // its price here, so a refund can be told from money that was never taken.
    std::vector<int> refunds;
    std::vector<std::string> notices;
    // The cars announced for preview, in order. A null entry is kept and means that a step ended
    // on no car.
    std::vector<std::shared_ptr<ICar>> previewed;
};

// Checks both directions: each catalogue car's prefab id must have a template, and each loadable
// node must lead to a template with the parts a drivable car needs. A car added to the catalogue
// without a template fails in the first loop, before any scene is involved.
TEST(CarTemplates, EveryCatalogueCarHasALoadableTemplateWithItsControllerInItsData) {
    const auto catalogue = nlohmann::json::parse(CatalogueText());
    const auto& ids = Game::CarTemplates::TemplateIds();
    for (const auto& car : catalogue.at("cars")) {
        const auto id = static_cast<Halcyra::Enums::ObjectsId>(car.at("prefab_id").get<int>());
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "car " << car.at("id");
    }
    for (const auto& node : Game::CarTemplates::LoadableNodes()) {
        Engine::SceneObject* root = Engine::Templates::Get(node.Template.Key);
        ASSERT_NE(root, nullptr) << node.Template.Key;
        EXPECT_NE(root->GetComponent<Framework::Entities::SceneEntity>(), nullptr) << node.Template.Key;
        EXPECT_NE(root->GetComponent<Engine::BoxCollider>(), nullptr) << node.Template.Key;
        auto* vehicle = root->GetComponent<Wrappers::DataVehicleWrapper>();
        ASSERT_NE(vehicle, nullptr) << node.Template.Key;
        // The pointer stored in the vehicle data must be the controller on this same template.
        // Merely finding both would not show that code reading the data drives this car.
        EXPECT_EQ(vehicle->Data()->Controller.Get(), root->GetComponent<Engine::CarController>()) << node.Template.Key;
    }
}

// Hears the damage switch on the bus of the entity it is linked to.
class DamageProbe : public ::Components::EntityComponentWrapper {
public:
    void Link(::Components::IComponentHolder* holder) override {
        // The component is linked through a general holder, and just an entity has the event bus
        // needed here. With any other holder the cast gives null and nothing is heard.
        if (auto* entity = dynamic_cast<Halcyra::Entities::IEntity*>(holder))
            entity->ListenEvent<Game::SetAllowDamageEvent>(Heard);
    }
    // A copied shared pointer still refers to the same listener, so the callback the test sets on
    // the template can receive events from the car spawned from it.
    std::shared_ptr<Hear<Game::SetAllowDamageEvent>> Heard = std::make_shared<Hear<Game::SetAllowDamageEvent>>();
};

TEST(GaragePreviewCar, TheCarOnShowTakesNoDamageAndItsEngineIsOff) {
    Engine::Testing::SteppedLoop loop;
    const auto name = Game::CarTemplates::TemplateName(Halcyra::Enums::ObjectsId::Rook_R6);
    Game::CarTemplates::Register();
    std::vector<bool> damage;
    auto* probe = Engine::Templates::Get(name)->AddComponent<DamageProbe>();
    // The callback refers to a local vector, so it must not stay on the template after the test.
    // Registering the templates again at the end builds them without the probe.
    probe->Heard->Heard = [&](const Game::SetAllowDamageEvent& e) { damage.push_back(e.Value); };
    auto factory = std::make_shared<Halcyra::FactorySpawnLoadable>();
    factory->Nodes = Game::CarTemplates::LoadableNodes();
    Engine::Assets::Add(factory);

    auto car = std::make_shared<ScriptableCar>();
    // The id and the template differ on purpose here: the probe sits on the R6 template, so
    // hearing it shows that the model is chosen by templateId and not by the car's id.
    car->id = CarId::RookR8;
    car->templateId = Halcyra::Enums::ObjectsId::Rook_R6;
    std::shared_ptr<DataCarPreview> preview;
    Engine::Ref<Engine::Transform> point;
    FrameworkTesting::StarterScene scene;
    scene.ModuleList = Halcyra::Starters::Starter::Modules{factory};
    scene.Build = [&](Engine::SceneObject&) { point = Engine::SceneObject::Create("CarPreviewPoint")->transform(); };
    scene.Data = [&](Halcyra::Core& core) {
        // The key under which the car is owned and the chosen instance id must be the same number,
        // 1 in this case, or the preview system would find no car to show.
        core.Add<DataCars>()->Owned.Add(1, car);
        core.Add<DataCar>()->InstanceId = 1;
        preview = core.Add<DataCarPreview>();
    };
    scene.Systems = [](Halcyra::Core& core) { core.Add<Systems::PreviewCarVisualizeSystem>(); };
    ASSERT_NE(LoadScene(2, scene), nullptr);
    loop.Step();

    // A bare entity with only the preview point stands in for the garage. Sending the spawn event
    // with it is what starts the preview, so the point must be set before the event goes out.
    auto garageRoot = Halcyra::EntitiesExtensions::GetNewEntity(nullptr);
    auto garage = std::make_shared<DataIsGarage>();
    garage->CarPreviewPoint = point;
    garageRoot->Add(garage);
    Send(GarageSpawnedEvent{nullptr, garageRoot});
    ASSERT_TRUE(loop.RunUntil([&] { return preview->Entity != nullptr; }, 300));
    // Comparing the whole list requires exactly one damage event, with the value false. A missing
    // event, a second one or a later true would all fail.
    EXPECT_EQ(damage, (std::vector<bool>{false}));
    auto* vehicle = preview->Entity->Get<Game::DataVehicle>();
    ASSERT_NE(vehicle, nullptr);
    ASSERT_TRUE(vehicle->Controller.IsAlive());
    EXPECT_FALSE(vehicle->Controller->EngineRunning());
    // The next test builds the template afresh.
    Game::CarTemplates::Register();
}

TEST_F(CarShowroom, EnteringUnloadsTheGarageLoadsTheShowroomAndShowsTheFirstCar) {
    StartMenu();
    // Scene 6 must be loaded first, or finding it unloaded after entering would prove nothing.
    ASSERT_TRUE(Engine::SceneManager::IsLoaded(6));
    Enter();

    EXPECT_FALSE(Engine::SceneManager::IsLoaded(6));
    EXPECT_TRUE(Engine::SceneManager::IsLoaded(kShowroomScene));
    const auto& cars = Showroom()->Cars;
    ASSERT_EQ(cars.size(), 15u);
    EXPECT_EQ(Showroom()->CurrentCar, cars.front());
    EXPECT_EQ(Shown("BrandName"), "Rook");
    EXPECT_EQ(Shown("CarName"), "R6");
    EXPECT_EQ(Shown("Price"), std::to_string(cars.front()->Price()));
    EXPECT_EQ(Shown("Subscribers"), std::to_string(cars.front()->Subscribers()));
    EXPECT_EQ(Shown("AdditionalInfo"), "1/15");
    // The stats: the drive type by name, the mass whole, the rest with one decimal, and the bars
    // heading for each value over the balance's maximum.
    EXPECT_EQ(Shown("Stats/DriveType"), "Rear-wheel drive");
    EXPECT_EQ(Shown("Stats/Mass"), "1050");
    EXPECT_EQ(Shown("Stats/AccelerationValue"), "180.0");
    EXPECT_EQ(Shown("Stats/MaxSpeedValue"), "140.0");
    EXPECT_EQ(Shown("Stats/ControllsValue"), "900.0");
    // The bars move towards their values over several frames, so they are read after 30 of them.
    // The speed bar should then stand at 140 / 255, about 0.549, within a thousandth.
    loop.Frames(30);
    auto* bar = Engine::PointerInput::FindByPath(std::string(kWindow) + "/Stats/MaxSpeedSlider");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->GetComponent<Engine::Slider>()->Value(), 140.0f / 255.0f, 1e-3);

    // The car stands on the showroom's point, silent.
    ASSERT_TRUE(Showroom()->CarObj.IsAlive());
    // Being parented to the point makes the car part of the showroom scene's objects, so this
    // checks where it hangs and not merely that it exists.
    EXPECT_EQ(Showroom()->CarObj->transform()->Parent(), Showroom()->CarPoint.Get());
    ASSERT_NE(Showroom()->Car, nullptr);
    auto* vehicle = Showroom()->Car->Get<Game::DataVehicle>();
    ASSERT_NE(vehicle, nullptr);
    ASSERT_TRUE(vehicle->Controller.IsAlive());
    EXPECT_FALSE(vehicle->Controller->EngineRunning());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << Errors();
}

struct PageCase {
    const char* name;
    std::vector<const char*> clicks;
    int position;  // counted from 1
};

// Found by the test framework through the argument's namespace. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class CarShowroomPages : public CarShowroom, public ::testing::WithParamInterface<PageCase> {};

TEST_P(CarShowroomPages, PagingWrapsAroundTheCatalogue) {
    const PageCase& c = GetParam();
    StartMenu();
    Enter();
    for (const char* button : c.clicks) Page(button);
    const auto& cars = Showroom()->Cars;
    // Positions count from 1 as in the window's text, while the list counts from 0: position 15 is
    // cars[14].
    const auto& expected = cars[static_cast<std::size_t>(c.position - 1)];
    EXPECT_EQ(Showroom()->CurrentCar, expected);
    EXPECT_EQ(Shown("AdditionalInfo"), std::to_string(c.position) + "/15");
    EXPECT_EQ(Shown("Price"), std::to_string(expected->Price()));
    // The model on show is the current car's.
    ASSERT_TRUE(Showroom()->CarObj.IsAlive());
    // Searching backwards from index 0 can match only at the start, so this tests whether the
    // object's name begins with the template's name and allows for a suffix on the spawned copy.
    EXPECT_EQ(Showroom()->CarObj->Name().rfind(Game::CarTemplates::TemplateName(expected->TemplateId()), 0), 0u)
        << Showroom()->CarObj->Name();
}

// The third case goes 1, 15, 1, crossing the end in both directions, and the fourth goes 1, 2, 3,
// 2. The names become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CarShowroom, CarShowroomPages,
    ::testing::Values(PageCase{"NextFromTheFirst", {"NextCarButton"}, 2},
                      PageCase{"PreviousFromTheFirstWrapsToTheLast", {"PreviousCarButton"}, 15},
                      PageCase{"NextFromTheLastWrapsToTheFirst", {"PreviousCarButton", "NextCarButton"}, 1},
                      PageCase{"BackAndForthReturns", {"NextCarButton", "NextCarButton", "PreviousCarButton"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The two directions differ for a car that is not in the list. Next lands on the first car, as if
// the search had given -1 and one were added, while previous finds no car and leaves the current
// one null.
TEST_F(CarShowroom, ACarNotInTheCatalogueStepsToTheFirstOrToNone) {
    StartMenu();
    Enter();
    auto stranger = std::make_shared<ScriptableCar>();
    Showroom()->CurrentCar = stranger;
    Send(CarShowroomNextCarEvent{});
    EXPECT_EQ(Showroom()->CurrentCar, Showroom()->Cars.front());

    // The step forward started a load. It has to finish before the next step, because a step taken
    // while the lock is closed takes a different path, and the recorded previews are cleared so
    // that only the step back is counted.
    ASSERT_TRUE(loop.RunUntil([&] { return Unlocked(); }, 300));
    Showroom()->CurrentCar = stranger;
    previewed.clear();
    const std::string before = Shown("CarName");
    Send(CarShowroomPreviousCarEvent{});
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0], nullptr);
    EXPECT_EQ(Showroom()->CurrentCar, nullptr);
    // Nothing spawns and the window keeps its texts.
    EXPECT_TRUE(Unlocked());
    loop.Step();
    EXPECT_EQ(Shown("CarName"), before);
}

TEST_F(CarShowroom, WhileACarLoadsTheButtonsAreLockedAndAnotherStepShowsNothing) {
    StartMenu();
    Enter();
    const auto& cars = Showroom()->Cars;
    // A delay of 1.0 on the second car's template keeps the lock closed long enough to be looked
    // at. The name must be that of the car the next click asks for.
    Engine::AssetLoader::SetDelay(Game::CarTemplates::TemplateName(cars[1]->TemplateId()), 1.0f);
    Click("NextCarButton");
    ASSERT_FALSE(Unlocked());
    std::string reason;
    EXPECT_FALSE(Engine::PointerInput::CanClick(
        Engine::PointerInput::FindByPath(std::string(kWindow) + "/NextCarButton"), &reason));
    EXPECT_FALSE(Engine::PointerInput::CanClick(
        Engine::PointerInput::FindByPath(std::string(kWindow) + "/PreviousCarButton"), &reason));

    // A step that comes in anyway (not through the locked buttons) drops the car and spawns none.
    Send(CarShowroomNextCarEvent{});
    // The current car and the model part ways here. The step moves the current car on to the
    // third, yet the load already running for the second one goes on, so the second car's model is
    // what stands there when the lock opens.
    EXPECT_EQ(Showroom()->CurrentCar, cars[2]);
    ASSERT_TRUE(loop.RunUntil([&] { return Unlocked(); }, 300));
    loop.Frames(3);
    ASSERT_TRUE(Showroom()->CarObj.IsAlive());
    EXPECT_EQ(Showroom()->CarObj->Name().rfind(Game::CarTemplates::TemplateName(cars[1]->TemplateId()), 0), 0u);
    EXPECT_TRUE(Engine::PointerInput::CanClick(
        Engine::PointerInput::FindByPath(std::string(kWindow) + "/NextCarButton"), &reason))
        << reason;
}

TEST_F(CarShowroom, TheReviewOfferShowsOnTheGiftCarOnlyUntilItWasTaken) {
    StartMenu();
    Enter();
    // Catalogue order is id order: the gift car (5) is the fifth.
    for (int position = 1; position <= 6; ++position) {
        // Looked up anew in each round, as paging replaces the current car. After the sixth car
        // there is no further step, so one step back leads to the fifth again.
        const auto& car = Showroom()->CurrentCar;
        EXPECT_EQ(ReviewOfferShown(), car->Id() == kReviewCarId) << "car " << car->Id();
        if (position < 6) Page("NextCarButton");
    }
    Page("PreviousCarButton");
    ASSERT_EQ(Showroom()->CurrentCar->Id(), 5);
    ASSERT_TRUE(ReviewOfferShown());

    Framework::Data::Storage::SaveBool(kReviewCarKey, true);
    // The stored flag is tested by leaving the car and returning, which covers the decision made
    // when a car comes on show, not the closing of a popup that is already open.
    Page("NextCarButton");
    Page("PreviousCarButton");
    EXPECT_EQ(Showroom()->CurrentCar->Id(), 5);
    EXPECT_FALSE(ReviewOfferShown());
}

TEST_F(CarShowroom, RatingTakesTheGiftCarOnceAndGoesBackToTheGarage) {
    StartMenu();
    Enter();
    // Four steps from position 1 lead to position 5, which holds the gift car because the
    // catalogue is in id order.
    for (int step = 0; step < 4; ++step) Page("NextCarButton");
    ASSERT_EQ(Showroom()->CurrentCar->Id(), kReviewCarId);
    ASSERT_TRUE(ReviewOfferShown());
    const int money = SoftMoney();

    Click("ReviewPopup/RateButton");
    // The flag and the popup are checked after a single step, before the wait for the garage, so
    // the offer is already used up while the return is still under way.
    EXPECT_TRUE(Framework::Data::Storage::LoadBool(kReviewCarKey, false));
    EXPECT_FALSE(ReviewOfferShown());
    ASSERT_TRUE(loop.StepUntil([&] { return State() == MenuStates::Garage && spawns >= 2; }, 60));
    const auto serverCars = Await(Api::GetUserCarsAsync());
    ASSERT_EQ(serverCars.size(), 1u);
    EXPECT_EQ(static_cast<int>(std::get<0>(serverCars[0])), kReviewCarId);
    // An unchanged balance shows that the car came as a gift and not through a normal purchase.
    EXPECT_EQ(SoftMoney(), money);
    EXPECT_FALSE(Engine::SceneManager::IsLoaded(kShowroomScene));
    auto* cars = Halcyra::Core::Get<DataCars>();
    ASSERT_EQ(cars->Owned.Count(), 1);
    EXPECT_EQ(Halcyra::Core::Get<DataCar>()->InstanceId, cars->Owned.PairAt(0).first);
}

struct RefusedBuyCase {
    const char* name;
    // Owned before the menu starts; the first garage has two car places.
    std::vector<CarId> owned;
    // Written straight into the client's balance after the showroom is up, so the server's own
    // figure for the player is not touched.
    int softMoney;
    const char* notice;  // "" for none
    int shortOfMoney;
};

void PrintTo(const RefusedBuyCase& c, std::ostream* os) {
    *os << c.name;
}

class CarShowroomRefusedBuys : public CarShowroom, public ::testing::WithParamInterface<RefusedBuyCase> {};

TEST_P(CarShowroomRefusedBuys, NothingIsRequestedOrAdded) {
    const RefusedBuyCase& c = GetParam();
    StartMenu(c.owned);
    Enter();
    Halcyra::Core::Get<Career::DataSoftMoney>()->Money.SetValue(c.softMoney);
    Click("BuyButton");
    // Ten more frames give a wrongly sent request or a late event time to show up before the
    // checks that nothing happened.
    loop.Frames(10);

    if (*c.notice != '\0') {
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], c.notice);
    }
    EXPECT_EQ(shortOfMoney, c.shortOfMoney);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(SoftMoney(), c.softMoney);
    EXPECT_EQ(State(), MenuStates::CarShowroom);
    EXPECT_EQ(ServerCars(), static_cast<int>(c.owned.size()));
}

// Each case leaves just one reason to refuse. Two owned cars fill both places while 1000000 is
// plenty of money, and the other player has an empty garage but only 10 to spend.
INSTANTIATE_TEST_SUITE_P(
    CarShowroom, CarShowroomRefusedBuys,
    ::testing::Values(RefusedBuyCase{"GarageFull", {CarId::Stellan, CarId::Busik}, 1000000,
                                     "Garage is full: There is no free place for another car. Buy a bigger garage or sell a car.", 0},
                      RefusedBuyCase{"ShortOfMoney", {}, 10, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarShowroom, ABuyAddsTheCarClickedEvenWhenThePlayerPagesOnAndGoesBackToTheGarage) {
    StartMenu();
    Enter();
    Page("NextCarButton");
    // A copy of the pointer, not a reference: the click on the next button replaces the current
    // car, and the test must still know which one was bought.
    const auto bought = Showroom()->CurrentCar;
    const int money = SoftMoney();
    // If the starting money did not cover this car, the purchase would be refused locally and the
    // wait below would run out for an unrelated reason.
    ASSERT_GE(money, bought->Price());

    Click("BuyButton");
    // The answer is still on its way: the player pages on.
    Click("NextCarButton");
    ASSERT_TRUE(loop.StepUntil([&] { return !added.empty(); }, 30));
    ASSERT_EQ(added.size(), 1u);
    // The very object that was clicked is expected, not an equal one. If the answer were matched
    // with the car on show when it arrives, the third catalogue car would turn up here.
    EXPECT_EQ(added[0], bought);
    EXPECT_EQ(SoftMoney(), money - bought->Price());
    const auto serverCars = Await(Api::GetUserCarsAsync());
    ASSERT_EQ(serverCars.size(), 1u);
    EXPECT_EQ(static_cast<int>(std::get<0>(serverCars[0])), bought->Id());
    auto* cars = Halcyra::Core::Get<DataCars>();
    ASSERT_EQ(cars->Owned.Count(), 1);
    EXPECT_EQ(cars->Owned.PairAt(0).second, bought);

    // Back in the garage with the new car chosen.
    ASSERT_TRUE(loop.StepUntil([&] { return State() == MenuStates::Garage && spawns >= 2; }, 60));
    EXPECT_FALSE(Engine::SceneManager::IsLoaded(kShowroomScene));
    EXPECT_TRUE(Engine::SceneManager::IsLoaded(6));
    // The owned list is keyed by instance id, so the chosen car is compared with the key of the
    // only entry and not with the car's catalogue id.
    EXPECT_EQ(Halcyra::Core::Get<DataCar>()->InstanceId, cars->Owned.PairAt(0).first);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << Errors();
}

TEST_F(CarShowroom, AServerRefusalGivesTheMoneyBackAndIsLogged) {
    StartMenu();
    Enter();
    // A car the server's catalogue does not know: the purchase route refuses it.
    auto unknown = std::make_shared<ScriptableCar>();
    unknown->id = static_cast<CarId>(99);
    // The price must be within the starting money, or the game would refuse the purchase itself
    // and no request would reach the server.
    unknown->price = 700;
    unknown->carName = "car_unknown";
    unknown->isBuyable = true;
    Showroom()->CurrentCar = unknown;
    const int money = SoftMoney();

    Click("BuyButton");
    ASSERT_TRUE(loop.StepUntil([&] { return !refunds.empty(); }, 30));
    loop.Frames(5);
    // The 700 is taken when buying and given back once, so the balance ends where it began. The
    // list also catches a double refund or a wrong amount.
    EXPECT_EQ(refunds, (std::vector<int>{700}));
    EXPECT_EQ(SoftMoney(), money);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(ServerCars(), 0);
    EXPECT_EQ(State(), MenuStates::CarShowroom);
    // Unlike the other purchase test, this one expects a logged error, since the refusal has to be
    // traceable to the car's id.
    EXPECT_GE(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("the car 99 was not bought"));
}

TEST_F(CarShowroom, DraggingTurnsTheShowroomCameraWithTheVerticalAxisInverted) {
    StartMenu();
    Enter();
    auto entity = CarShowroomEntity();
    ASSERT_NE(entity, nullptr);
    Engine::OrbitCamera* camera = entity->Get<DataIsCarShowroom>()->Camera.Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->InvertY());
    // Known start values make the sums easy to follow. Dragging by 30 and 0.2 gives 10 + 30 = 40
    // across, and 0.5 - 0.2 = 0.3 on the inverted vertical axis.
    camera->SetXAxisValue(10);
    camera->SetYAxisValue(0.5f);
    Send(Game::DragCameraEvent{{30, 0.2f}});
    EXPECT_NEAR(camera->XAxisValue(), 40, 1e-4);
    EXPECT_NEAR(camera->YAxisValue(), 0.3f, 1e-4);
    // With the inversion off, the vertical part is added: 0.3 + 0.1 = 0.4. The horizontal axis
    // does not depend on the setting and goes from 40 to 35.
    camera->SetInvertY(false);
    Send(Game::DragCameraEvent{{-5, 0.1f}});
    EXPECT_NEAR(camera->XAxisValue(), 35, 1e-4);
    EXPECT_NEAR(camera->YAxisValue(), 0.4f, 1e-4);
}

}  // namespace
