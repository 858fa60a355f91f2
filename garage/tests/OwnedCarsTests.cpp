// The player's cars in a scene: the add, remove and free-car events, the backend load with a car
// the catalogue lacks (an entry without a car, which every reader takes as no price and no
// stats), the chosen car and its fallback in a race, its base stats, the opened cars in the save
// and the sale value with the parts tuning mounted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backend/Data.h"
#include "career/model/CareerEvents.h"
#include "engine/base/Application.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebTransport.h"
#include "garage/CarsManagingSystem.h"
#include "garage/CarsServerSyncSystem.h"
#include "garage/ChooseCarSystem.h"
#include "garage/ChoosedCarInitSystem.h"
#include "garage/ChoosedCarStatsSystem.h"
#include "garage/SaveLoadCarsSystem.h"
#include "garage/model/CarsExtensions.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/ScriptableCar.h"
#include "garage/tests/GarageTestSupport.h"
#include "http_client/HTTPv2.h"
#include "racing/model/CarStatsData.h"
#include "shell/GameData.h"
#include "shell/LocalStorage.h"
#include "shell/ReviewEvents.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "tuning/model/DataTuning.h"
#include "tuning/model/StatsTuningPart.h"
#include "tuning/model/TuningExtensions.h"

#undef DELETE

namespace {

using namespace Boltwick::Garage;
using namespace GarageTesting;
using Boltwick::Backend::HTTP::HTTPv2;
using Boltwick::Save::LocalStorage;
using Extensions::CarsExtensions;
using Reply = Engine::ScriptedWebTransport::Reply;

// The index under which the fixtures below load the scene they test. The save test leaves it for
// an empty scene registered under 39, so the two numbers have to differ.
constexpr int kScene = 2;

// The two other stats are multiples of the speed, so a test can tell which value landed where: a
// speed of 30 gives an acceleration of 60 and breaks of 90. With the default speed of 0 all three
// stats are zero, which is enough for tests that look at ids or prices.
std::shared_ptr<ScriptableCar> Twin(CarId id, std::int32_t price, bool openByDefault = true,
                                    float speed = 0) {
    auto car = std::make_shared<ScriptableCar>();
    car->id = id;
    car->price = price;
    car->isOpenByDefault = openByDefault;
    car->speed = speed;
    car->acceleration = speed * 2;
    car->breaks = speed * 3;
    return car;
}

// A null car becomes 0, so an owned entry without a car can be compared as a plain number. This
// works because none of the cars in these tests has the id 0.
std::int32_t IdOf(const std::shared_ptr<ICar>& car) {
    return car != nullptr ? car->Id() : 0;
}

// The menu's car systems over three twins, with a backend on a scripted transport: the
// repository's catalogue, the player's cars as the test says.
class OwnedCars : public ::testing::Test {
protected:
    // The responder cuts this prefix off the request's address by its length. The closing slash
    // belongs to it, which is why the routes compared there start with "api/" and not with a
    // slash.
    static constexpr const char* Base = "https://backend.test/";

    // Address, token and transport are set before a scene exists, so a system that sends a request
    // while it starts already finds them. The transport member is ready here although it is
    // declared further down, since member initialisers run before the constructor's body.
    OwnedCars() {
        Engine::Application::SetSetting(HTTPv2::UrlSetting, Base);
        HTTPv2::SetToken("Token abc");
        Engine::SetDefaultWebTransport(transport);
        // The replies are read from the fixture when a request arrives, not when the responder is
        // set. A test can therefore assign userCars or purchase after construction, as long as it
        // does so before the request goes out. A route that is not listed gets a 404.
        transport->SetResponder([this](const Engine::WebTransfer& t) {
            const std::string route = t.Url.substr(std::string(Base).size());
            if (route == "api/data/") return Reply::Answer(200, CatalogueText(), "application/json");
            if (route == "api/userdata/cars/") return userCars;
            if (route == "api/purchase/") return purchase;
            return Reply::Answer(404, R"({"detail":"Not found."})");
        });
    }
    // The responder holds a pointer to this fixture, so the default transport is taken away before
    // the fixture is gone. Otherwise a request made by a later test could call into a destroyed
    // object.
    ~OwnedCars() override { Engine::SetDefaultWebTransport(nullptr); }

    // Loads the scene and runs one frame. Owned starts empty, so its entries come from the events
    // a test sends or from the backend list. A failed assertion in here ends this helper but not
    // the calling test, which then goes on without a usable scene.
    void Start(bool withServerSync = false) {
        FrameworkTesting::StarterScene scene;
        scene.Data = [this](Halcyra::Core& core) {
            cars = core.Add<DataCars>();
            cars->All = std::vector<std::shared_ptr<ICar>>{rookR8, stellan, busik};
            // Busik is put in as opened although its twin is not open by default. The list is
            // filled by hand because the save system, which would work it out, is not part of this
            // scene.
            cars->Opened = {rookR8, stellan, busik};
            slots = core.Add<DataGarageSlots>();
            car = core.Add<DataCar>();
            speed = core.Add<Boltwick::Game::DataMaxSpeed>();
            acceleration = core.Add<Boltwick::Game::DataAcceleration>();
            controlls = core.Add<Boltwick::Game::DataControlls>();
            tuning = core.Add<Boltwick::Tuning::DataTuning>();
        };
        scene.Systems = [this, withServerSync](Halcyra::Core& core) {
            core.Add<Systems::CarsManagingSystem>();
            core.Add<Systems::ChooseCarSystem>();
            core.Add<Systems::ChoosedCarStatsSystem>();
            // One listener writes the four event types into the same list, so a test can check
            // their order across types and not just how often each came. It is added before the
            // sync system, so it is already listening when that system starts its load.
            heard = core.Add<Listener<CarsListUpdatedEvent, PreviewCarEvent, Boltwick::Career::AddMoneyEvent,
                                      Boltwick::Review::ReviewShowEvent>>();
            heard->On<CarsListUpdatedEvent>([this](const auto&) { lines.push_back("cars updated"); });
            heard->On<PreviewCarEvent>(
                [this](const auto& e) { lines.push_back("preview " + std::to_string(e.InstanceId)); });
            heard->On<Boltwick::Career::AddMoneyEvent>(
                [this](const auto& e) { lines.push_back("add " + std::to_string(e.Value)); });
            heard->On<Boltwick::Review::ReviewShowEvent>([this](const auto&) { lines.push_back("review"); });
            if (withServerSync) core.Add<Systems::CarsServerSyncSystem>();
        };
        ASSERT_NE(LoadScene(kScene, scene), nullptr);
        loop.Step();
    }

    // (key, car id) of every owned entry, in order.
    std::vector<std::pair<int, int>> Owned() const {
        // Walks the entries by position instead of looking them up by key, so repeated keys stay
        // visible. Two cars added under 5 come out as {5, 2} and {5, 4}, where a lookup would show
        // just the first.
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < cars->Owned.Count(); ++i) {
            const auto [key, value] = cars->Owned.PairAt(i);
            out.emplace_back(key, IdOf(value));
        }
        return out;
    }
    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Engine::ScriptedWebTransport> transport =
        std::make_shared<Engine::ScriptedWebTransport>();
    // By default the player owns nothing on the backend and a purchase succeeds. The body of the
    // purchase reply is the bare instance id of the new car, here 42.
    Reply userCars = Reply::Answer(200, "[]", "application/json");
    Reply purchase = Reply::Answer(201, "42", "application/json");
    std::shared_ptr<ScriptableCar> rookR8 = Twin(CarId::RookR8, 9000, true, 10);
    std::shared_ptr<ScriptableCar> stellan = Twin(CarId::Stellan, 22000, true, 20);
    std::shared_ptr<ScriptableCar> busik = Twin(CarId::Busik, 999, false, 30);
    std::shared_ptr<DataCars> cars;
    std::shared_ptr<DataGarageSlots> slots;
    std::shared_ptr<DataCar> car;
    std::shared_ptr<Boltwick::Game::DataMaxSpeed> speed;
    std::shared_ptr<Boltwick::Game::DataAcceleration> acceleration;
    std::shared_ptr<Boltwick::Game::DataControlls> controlls;
    std::shared_ptr<Boltwick::Tuning::DataTuning> tuning;
    std::shared_ptr<Listener<CarsListUpdatedEvent, PreviewCarEvent, Boltwick::Career::AddMoneyEvent,
                             Boltwick::Review::ReviewShowEvent>>
        heard;
    std::vector<std::string> lines;
};

// One event to send. A removal goes by the instance id alone, so its car is left empty in the
// cases. On an addition, an instance id of 0 asks for the next key.
struct CarChange {
    bool add;
    int instanceId;
    CarId car;
};

struct CarChangesCase {
    const char* name;
    std::vector<CarChange> changes;
    std::vector<std::pair<int, int>> owned;
    // The car a lookup of the first change's instance finds.
    int foundForFirst;
};

void PrintTo(const CarChangesCase& c, std::ostream* os) {
    *os << c.name;
}

class CarChanges : public OwnedCars, public ::testing::WithParamInterface<CarChangesCase> {};

// The events take effect before Send returns, so the lists are checked without running a frame.
// Each change must be announced once, and that includes the removal of an id that is not owned.
TEST_P(CarChanges, ApplyToOwnedAndAnnounceEachChange) {
    const CarChangesCase& c = GetParam();
    Start();
    for (const CarChange& change : c.changes) {
        if (change.add)
            Send(AddCarEvent{change.instanceId, CarsExtensions::GetCarWithId(change.car)});
        else
            Send(RemoveCarEvent{change.instanceId});
    }
    EXPECT_EQ(Owned(), c.owned);
    EXPECT_EQ(lines, std::vector<std::string>(c.changes.size(), "cars updated"));
    // When the first change leaves the id to the system, the lookup uses 1, because Owned is empty
    // at the start and 1 is the first key given out.
    const int first = c.changes.front().instanceId != 0 ? c.changes.front().instanceId : 1;
    EXPECT_EQ(IdOf(CarsExtensions::GetCarWithThisInstanceId(first)), c.foundForFirst);
}

// In the first case two additions with 0 take the keys 1 and 2. In the third, removing 7 from 7,
// 8, 9 leaves 8 and 9 in their old order and a lookup of 7 finds nothing, hence 0. In the last,
// removing 4 leaves Busik under 3.
INSTANTIATE_TEST_SUITE_P(
    OwnedCars, CarChanges,
    ::testing::Values(
        CarChangesCase{"AnInstanceIdOfZeroTakesTheNextKey",
                       {{true, 0, CarId::RookR8}, {true, 0, CarId::Stellan}},
                       {{1, 2}, {2, 4}},
                       2},
        CarChangesCase{"ARepeatedInstanceIdIsAppendedAndTheFirstIsFound",
                       {{true, 5, CarId::RookR8}, {true, 5, CarId::Stellan}},
                       {{5, 2}, {5, 4}},
                       2},
        CarChangesCase{
            "RemovingTheFirstOfThreeKeepsTheOthersInOrder",
            {{true, 7, CarId::RookR8}, {true, 8, CarId::Stellan}, {true, 9, CarId::Busik}, {false, 7, {}}},
            {{8, 4}, {9, 5}},
            0},
        CarChangesCase{
            "RemovingWhatIsNotOwnedOnlyAnnounces", {{true, 3, CarId::Busik}, {false, 4, {}}}, {{3, 5}}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct FreeCarCase {
    const char* name;
    int freePlaces;
    int carId;
    Reply purchase;
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> owned;
    // The new instance id handed to the callback, 0 for no call.
    int done;
    // How many requests the event may cause. With 1, the body of that request is checked too; with
    // 0, the purchase reply in the case is never fetched.
    int requests;
};

void PrintTo(const FreeCarCase& c, std::ostream* os) {
    *os << c.name;
}

class FreeCars : public OwnedCars, public ::testing::WithParamInterface<FreeCarCase> {};

// Sends one free-car event and checks the whole outcome: events in order, owned cars, callback and
// traffic. The reply is set before the start, and the number of free places after it, because the
// slots object is created by the scene.
TEST_P(FreeCars, AreBoughtOnTheBackendOrPaidOut) {
    const FreeCarCase& c = GetParam();
    purchase = c.purchase;
    Start();
    slots->FreeCarSlots = c.freePlaces;
    int done = 0;
    Send(AddFreeCarEvent{c.carId, [&done](std::int32_t instanceId) { done = instanceId; }});
    // Waiting for the number of requests alone would stop while the reply is still under way, so
    // nothing may be in flight either. With no request expected this holds at once. The extra
    // frames that follow then give an unwanted request or a late event time to show up.
    ASSERT_TRUE(loop.RunUntil([&] {
        return static_cast<int>(transport->Transfers().size()) == c.requests && transport->InFlight() == 0;
    }));
    loop.Frames(3);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(Owned(), c.owned);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(static_cast<int>(transport->Transfers().size()), c.requests);
    if (c.requests == 1) {
        EXPECT_EQ(transport->Transfers()[0].Upload, R"({"car_id":)" + std::to_string(c.carId) + "}");
    }
}

// Car 4 is Stellan at 22000. With a place it is bought and stored under the backend's id 42, and
// the list is announced before the preview. Without a place the same car turns into "add 22000"
// and the review event. Car 99 has no price to pay out, so the review event is the one thing left.
INSTANTIATE_TEST_SUITE_P(OwnedCars, FreeCars,
                         ::testing::Values(FreeCarCase{"WithAFreePlaceTheBackendGivesIt",
                                                       1,
                                                       4,
                                                       Reply::Answer(201, "42", "application/json"),
                                                       {"cars updated", "preview 42"},
                                                       {{42, 4}},
                                                       42,
                                                       1},
                                           FreeCarCase{"ARefusedPurchaseGivesNoCarAndNoMoney",
                                                       1,
                                                       4,
                                                       Reply::Answer(400, R"({"car_id":["no"]})"),
                                                       {},
                                                       {},
                                                       0,
                                                       1},
                                           FreeCarCase{"WithoutAPlaceItsPriceIsPaidAndTheStorePageAsked",
                                                       0,
                                                       4,
                                                       Reply::Answer(201, "42"),
                                                       {"add 22000", "review"},
                                                       {},
                                                       0,
                                                       0},
                                           FreeCarCase{"WithoutAPlaceACarNotInTheCatalogueIsNotPaid",
                                                       0,
                                                       99,
                                                       Reply::Answer(201, "42"),
                                                       {"review"},
                                                       {},
                                                       0,
                                                       0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The catalogue reply first replaces the three twins with its 15 cars, then the list fills Owned.
// Instances 5 and 6 are both car 2, so two entries make one catalogue car owned. Car 99 is
// unknown, yet its instance 7 keeps its entry and its config, with one warning in the log.
TEST_F(OwnedCars, TheBackendListReplacesOwnedWithAnEntryWithoutACarForAnUnknownCar) {
    userCars = Reply::Answer(
        200,
        R"([{"id":5,"car":2,"parts":[],"data":{"paint_color":{"r":1,"g":0,"b":0,"a":1},"drive_type":1}},)"
        R"({"id":6,"car":2,"parts":[],"data":{"paint_color":{"r":1,"g":0,"b":0,"a":1},"drive_type":1}},)"
        R"({"id":7,"car":99,"parts":[],"data":{"paint_color":{"r":0,"g":0,"b":0,"a":1},"drive_type":2}}])",
        "application/json");
    Start(true);
    ASSERT_TRUE(loop.RunUntil([&] { return !lines.empty(); }));
    EXPECT_EQ(lines, (std::vector<std::string>{"cars updated"}));
    EXPECT_EQ(Owned(), (std::vector<std::pair<int, int>>{{5, 2}, {6, 2}, {7, 0}}));
    ASSERT_TRUE(cars->All.has_value());
    EXPECT_EQ(cars->All->size(), 15u);
    for (const auto& catalogueCar : *cars->All)
        EXPECT_EQ(catalogueCar->IsOwned(), catalogueCar->Id() == 2) << catalogueCar->Id();
    EXPECT_EQ(cars->CarConfigs->size(), 3u);
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "car 99 (instance 7) is not in the catalogue"), 1);

    // The entry without a car: no sale value, no car chosen, no stats.
    EXPECT_EQ(CarsExtensions::GetCarCost(7), 0);
    // The choice keeps the instance id even though there is no car behind it. Code that reads the
    // choice has to test the car pointer and cannot rely on an id other than 0.
    Send(ChooseCarEvent{7});
    EXPECT_EQ(LocalStorage::ChoosedCarInfo().InstanceId, 7);
    EXPECT_EQ(LocalStorage::ChoosedCarInfo().Car, nullptr);
    // The stats start at 1, so the zero sum at the end proves that the preview wrote them and did
    // not merely leave them alone. The car on show is set by hand because the stats are taken from
    // there, and the event has to name the same instance.
    speed->Value = acceleration->Value = controlls->Value = 1;
    car->InstanceId = 7;
    car->Car.SetValue(cars->Owned.GetValue(7));
    Send(PreviewCarEvent{7});
    EXPECT_EQ(speed->Value + acceleration->Value + controlls->Value, 0.0f);
}

// The catalogue arrives and the list then fails with 500, so the 15 cars are in place while Owned
// is left alone. The car added by hand must survive, since a failed load that emptied the list
// would take away what the player has.
TEST_F(OwnedCars, AFailedListEndsTheLoadWithOwnedAsItWas) {
    userCars = Reply::Answer(500, "storage trouble", "text/plain");
    Start(true);
    Send(AddCarEvent{3, stellan});
    // The addition above announces itself. Its line is dropped here so that an empty list at the
    // end means the failed load announced nothing.
    lines.clear();
    ASSERT_TRUE(
        loop.RunUntil([&] { return transport->Transfers().size() == 2 && transport->InFlight() == 0; }));
    loop.Frames(5);
    EXPECT_EQ(cars->All->size(), 15u);
    EXPECT_EQ(Owned(), (std::vector<std::pair<int, int>>{{3, 4}}));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(log.Count(Engine::LogType::Error, "the cars could not be loaded"), 1);
}

// The colour and the drive type of the choice come from the tuning data and not from the car, so
// they are set before the event is sent. The colour's parts are exact in binary, which lets it be
// compared without a tolerance.
TEST_F(OwnedCars, ChoosingKeepsTheInstanceTheCarAndTheTuningLooks) {
    Start();
    tuning->Color = {0.5f, 0.25f, 0, 1};
    tuning->DriveType = DriveType::FourWheel;
    Send(AddCarEvent{12, stellan});
    Send(ChooseCarEvent{12});
    const auto& chosen = LocalStorage::ChoosedCarInfo();
    EXPECT_EQ(chosen.InstanceId, 12);
    EXPECT_EQ(chosen.Car, stellan);
    EXPECT_EQ(chosen.Color, (Engine::Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(chosen.DriveType, DriveType::FourWheel);
}

// With no car on show the stats stay at zero. Instance 4 is never added to Owned, so the values
// must come from the car on show: Busik's speed of 30 gives 60 and 90. A preview of instance 5
// does not match the shown instance and changes nothing.
TEST_F(OwnedCars, StatsFollowTheCarOnShowOnTheFirstFrameAndItsPreview) {
    Start();
    EXPECT_EQ(speed->Value, 0.0f);
    car->InstanceId = 4;
    car->Car.SetValue(busik);
    Send(PreviewCarEvent{5});
    EXPECT_EQ(speed->Value, 0.0f) << "another instance's preview";
    Send(PreviewCarEvent{4});
    EXPECT_EQ(speed->Value, 30.0f);
    EXPECT_EQ(acceleration->Value, 60.0f);
    EXPECT_EQ(controlls->Value, 90.0f);
}

// The expected values fit four fifths of the car's price plus its parts. 999 without parts gives
// 799.2, kept as 799. 1000 with one part of 250 gives 1000; counting that part twice would give
// 1200.
TEST_F(OwnedCars, TheSaleValueCountsEachMountedPartOnceInSinglePrecision) {
    Start();
    auto part = [](std::int32_t price) {
        return std::make_shared<Boltwick::Tuning::StatsTuningPart>(
            1, "part", "", nullptr, Boltwick::Tuning::TuningType::Engine, false, true, false, 0.0f, price, 0,
            false, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    };
    const auto turbo = part(250);
    Boltwick::Tuning::DataTuning::CarParts mounted(Boltwick::Tuning::DataTuning::kCarPartsCapacity);
    // The same part sits under two keys and a third key holds none. That covers both rules at
    // once: a part mounted in several places is priced once, and an empty entry adds nothing.
    mounted.Add(30, turbo);
    mounted.Add(31, turbo);
    mounted.Add(32, nullptr);
    tuning->Installed.Add(2, mounted);
    // Both cars carry the same car id but different prices, and that car is not in the scene's
    // catalogue. The value therefore has to come from the car stored under the instance id, not
    // from a search by car id.
    auto priced = [](std::int32_t price) { return Twin(CarId::Carrio, price); };
    Send(AddCarEvent{1, priced(999)});
    Send(AddCarEvent{2, priced(1000)});
    EXPECT_EQ(CarsExtensions::GetCarCost(1), 799);
    EXPECT_EQ(CarsExtensions::GetCarCost(2), 1000);
    // 65000 stands for the car on show.
    car->InstanceId = 2;
    const auto shown = Boltwick::Tuning::Extensions::TuningExtensions::GetInstalledParts(MissingId);
    ASSERT_TRUE(shown.has_value());
    // The three entries of instance 2 come down to one, as the repeated part is merged and the
    // empty one left out.
    EXPECT_EQ(shown->size(), 1u);
}

// The opened cars over four twins, of which 9 and 12 are open by default.
struct OpenedCase {
    const char* name;
    std::vector<std::int32_t> saved;
    std::vector<std::int32_t> opened;
};

void PrintTo(const OpenedCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenedCars : public ::testing::TestWithParam<OpenedCase> {
protected:
    Engine::Testing::SteppedLoop loop;
};

// Loads a scene with the save system and hands back its car data. The builder writes to a local
// variable by reference, which works because LoadScene runs it before it returns. The twins are
// shared with the caller, who can then read the open flag the system set on them.
std::shared_ptr<DataCars> LoadOpened(const std::vector<std::shared_ptr<ScriptableCar>>& twins) {
    std::shared_ptr<DataCars> data;
    FrameworkTesting::StarterScene scene;
    scene.Data = [&](Halcyra::Core& core) {
        data = core.Add<DataCars>();
        data->All = std::vector<std::shared_ptr<ICar>>(twins.begin(), twins.end());
    };
    scene.Systems = [](Halcyra::Core& core) { core.Add<Systems::SaveLoadCarsSystem>(); };
    LoadScene(kScene, scene);
    return data;
}

TEST_P(OpenedCars, LoadFromTheSaveOrTheDefaults) {
    const OpenedCase& c = GetParam();
    // The save is replaced before the scene loads, because the system reads it during the load. A
    // fresh object also keeps a list saved by an earlier test out of this one.
    LocalStorage::GameData() = std::make_shared<Boltwick::Save::GameData>();
    LocalStorage::GameData()->OpenedCars = c.saved;
    const std::vector<std::shared_ptr<ScriptableCar>> twins = {
        Twin(CarId::Stellan, 1, false), Twin(CarId::Sprinta, 1, false), Twin(CarId::Voltbox, 1, true),
        Twin(CarId::Carrio, 1, true)};
    const auto data = LoadOpened(twins);
    std::vector<std::int32_t> opened;
    for (const auto& car : data->Opened) opened.push_back(car->Id());
    EXPECT_EQ(opened, c.opened);
    // The flag is checked in both directions: cars in the expected list are open and the others
    // are closed. A system that filled the list but left an old flag standing would fail here.
    for (const auto& twin : twins)
        EXPECT_EQ(twin->IsOpen(), std::find(c.opened.begin(), c.opened.end(), twin->Id()) != c.opened.end())
            << twin->Id();
}

// The saved {7, 4} comes back as {4, 7}, so the order is that of the catalogue and not of the
// save. A saved list also wins over the defaults: 9 and 12 stay closed there although they are
// open by default.
INSTANTIATE_TEST_SUITE_P(OwnedCars, OpenedCars,
                         ::testing::Values(OpenedCase{"ASavedListOpensExactlyItsCars", {7, 4}, {4, 7}},
                                           OpenedCase{"AnEmptyListOpensTheDefaults", {}, {9, 12}}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the load 4 and 7 are open. The test then adds 7 a second time and 9 as a new object that
// is not the one in the catalogue. Saving goes by id, so the repeat is dropped and 9 is appended.
// Loading another scene is what triggers the write.
TEST_F(OpenedCars, TheSceneEndAppendsTheNewlyOpenedCars) {
    LocalStorage::GameData() = std::make_shared<Boltwick::Save::GameData>();
    LocalStorage::GameData()->OpenedCars = {4, 7};
    const auto data = LoadOpened({Twin(CarId::Stellan, 1), Twin(CarId::Sprinta, 1), Twin(CarId::Voltbox, 1)});
    data->Opened.push_back(data->Opened.back());
    data->Opened.push_back(Twin(CarId::Voltbox, 1));
    Engine::SceneManager::Register(39, "Empty", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene(39);
    EXPECT_EQ(LocalStorage::GameData()->OpenedCars, (std::vector<std::int32_t>{4, 7, 9}));
}

struct FallbackCase {
    const char* name;
    bool chosenHasCar;
    bool anyOpened;
    int car;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class RaceCar : public ::testing::TestWithParam<FallbackCase> {
protected:
    Engine::Testing::SteppedLoop loop;
};

// The choice is set before the load, since the system copies it while the scene starts. Instance
// 17 is kept in each case, even when the car itself is replaced by the first opened one or stays
// empty.
TEST_P(RaceCar, IsTheChosenOneOrTheFirstOpened) {
    const FallbackCase& c = GetParam();
    LocalStorage::ChoosedCarInfo() = {
        17, c.chosenHasCar ? Twin(CarId::Marlo, 1) : nullptr, {}, DriveType::None};
    std::shared_ptr<DataCar> dataCar;
    FrameworkTesting::StarterScene scene;
    scene.Data = [&](Halcyra::Core& core) {
        dataCar = core.Add<DataCar>();
        auto cars = core.Add<DataCars>();
        if (c.anyOpened) cars->Opened = {Twin(CarId::Pavo, 1), Twin(CarId::Ridge, 1)};
    };
    scene.Systems = [](Halcyra::Core& core) { core.Add<Systems::ChoosedCarInitSystem>(); };
    LoadScene(kScene, scene);
    EXPECT_EQ(dataCar->InstanceId, 17);
    EXPECT_EQ(IdOf(dataCar->Car.Value()), c.car);
}

// Marlo is 14 and Pavo, the first opened car, is 13. The first case has opened cars as well, which
// shows that they are used just when the choice has no car.
INSTANTIATE_TEST_SUITE_P(OwnedCars, RaceCar,
                         ::testing::Values(FallbackCase{"TheChosenCar", true, true, 14},
                                           FallbackCase{"NoCarTakesTheFirstOpened", false, true, 13},
                                           FallbackCase{"NoCarAndNothingOpenedStaysEmpty", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
