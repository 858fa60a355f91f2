// The showroom's car purchase and the equipment window's purchase, clicked by a registered player in
// the garage test scene against the real backend in this process, through three faults: the server
// stopped while the purchase is on its way and started again, the answer cut after the server
// applied it, and a refusal (undone, then bought again). Afterwards the thing is recorded once, the
// price charged once, and the game's soft money and owned things equal the server's, also after a
// fresh menu start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/Api.h"
#include "backend/Profile.h"
#include "career/EconomicMoneyServerSyncSystem.h"
#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "engine/base/Guid.h"
#include "engine/core/Scene.h"
#include "engine/net/WebTransport.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/Core.h"
#include "garage/CarShowroomEntry.h"
#include "garage/model/DataCarShowroom.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/tests/CarShowroomFixture.h"
#include "garage/tests/GarageServerFixture.h"
#include "garage/tests/GarageTestSupport.h"
#include "garage/tests/GarageWindowsFixture.h"
#include "garage/tests/RoutingTransport.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
#include "shell/MenuState.h"
#include "testing/FaultServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/garage/GarageTestScene.h"

namespace {

using namespace Boltwick;
using namespace Boltwick::Garage;
using namespace GarageTesting;
using Backend::Api;
using Backend::HTTP::HTTPv2;
using Engine::Testing::FaultServer;
using Menu::MenuStates;

constexpr int kStartMoney = 100000;

const auto kFaults = ::testing::Values(FaultCase{"TheServerStoppedAndRestarted", Fault::ServerStopped},
                                       FaultCase{"TheAnswerCutAfterTheServerApplied", Fault::AnswerCut},
                                       FaultCase{"ARefusal", Fault::Refusal});

// A player with kStartMoney on the server; the purchases named by field go through the fault.
class PurchaseFaults : public GarageServerFixture, public ::testing::WithParamInterface<FaultCase> {
protected:
    explicit PurchaseFaults(const char* field)
        : transport(std::make_shared<RoutingTransport>(backend.BaseUrl(), Engine::DefaultWebTransport(), field)) {
        HTTPv2::SetRetryDelay(0.05f);
        Engine::SetDefaultWebTransport(transport);
    }
    ~PurchaseFaults() override {
        Engine::SetDefaultWebTransport(nullptr);
        Engine::SceneManager::LoadScene(39);
    }

    // A new player with the start money; gives the instance id the backend hands out next (a
    // second application of the purchase would skip it).
    std::int32_t RegisterRich() {
        Register("player" + Engine::NewGuidString().substr(0, 8));
        Await(Backend::Profile::UpdateProfile("soft_money", kStartMoney));
        // A thing of another kind, so the probe changes nothing the purchase shows.
        return Await(Api::PurchaseEquipmentAsync(GarageEquipmentId::Cameras1)) + 1;
    }

    // The menu start, until the garage, the equipment, the balances and the cars are there.
    void StartMenu() {
        spawns = equipmentLoads = 0;
        scene.Register();
        ASSERT_NE(scene.Load(), nullptr);
        ASSERT_TRUE(loop.StepUntil(
            [&] {
                return spawns > 0 && equipmentLoads > 0 && MoneySync()->IsSynced() &&
                       Halcyra::Core::Get<DataCars>()->CarConfigs;
            },
            60))
            << "the menu did not come up";
        loop.Frames(5);
    }

    // The server goes away as the player clicks (the price is taken here, the purchase is still to
    // be recorded) and comes back after a while.
    void StopIf(Fault fault) {
        if (fault != Fault::ServerStopped) return;
        purchasesBeforeStop = transport->Count("POST api/purchase/");
        backend.Stop();
    }
    void RestartAfterAWhileIf(Fault fault) {
        if (fault != Fault::ServerStopped) return;
        loop.StepUntil([] { return false; }, 1.5);
        EXPECT_GT(transport->Count("POST api/purchase/"), purchasesBeforeStop + 1)
            << "the purchase met the stopped server and was tried again";
        backend.Restart();
    }
    // Steps until done() holds and every transfer and money write has ended.
    template <class F>
    bool Settle(F done) {
        return loop.StepUntil(
            [&] { return done() && MoneySync()->PendingWrites() == 0 && transport->InFlight() == 0; }, 60);
    }
    void ExpectTheCutAnswerRetriedUnderItsKey(Fault fault) {
        if (fault != Fault::AnswerCut) return;
        const auto sent = faults.Requests();
        ASSERT_EQ(sent.size(), 2u) << "the cut answer and the retry";
        EXPECT_EQ(sent[0].Header("Idempotency-Key"), sent[1].Header("Idempotency-Key"));
    }

    static int SoftMoney() { return Halcyra::Core::Get<Career::DataSoftMoney>()->Money.Value(); }
    int ServerSoftMoney() { return Await(Api::GetSoftMoneyAsync()); }
    static Career::Systems::EconomicMoneyServerSyncSystem* MoneySync() {
        return Halcyra::Core::Get<Career::Systems::EconomicMoneyServerSyncSystem>();
    }
    static DataCars* Cars() { return Halcyra::Core::Get<DataCars>(); }

    std::shared_ptr<RoutingTransport> transport;
    FaultServer faults;
    int spawns = 0;
    int equipmentLoads = 0;
    int purchasesBeforeStop = 0;
};

// ---- the showroom's buy ----

class CarPurchaseFaults : public PurchaseFaults {
protected:
    CarPurchaseFaults() : PurchaseFaults("car_id") {
        CarShowroomTesting::AddShowroomToMenu(scene);
        scene.Systems[139] = [this](Halcyra::Core& core) {
            auto heard = core.Add<Listener<GarageSpawnedEvent, EquipmentListUpdatedEvent, AddCarEvent, Career::AddMoneyEvent>>();
            heard->On<GarageSpawnedEvent>([this](const GarageSpawnedEvent&) { ++spawns; });
            heard->On<EquipmentListUpdatedEvent>([this](const EquipmentListUpdatedEvent&) { ++equipmentLoads; });
            heard->On<AddCarEvent>([this](const AddCarEvent& e) { added.push_back(e.Value); });
            heard->On<Career::AddMoneyEvent>([this](const Career::AddMoneyEvent& e) { refunds.push_back(e.Value); });
        };
    }

    void EnterShowroom() {
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        EnterCarShowroom();
        ASSERT_TRUE(loop.StepUntil(
            [] {
                return Halcyra::Core::Get<Menu::DataMenuState>()->State.Value() == MenuStates::CarShowroom &&
                       Halcyra::Core::Get<DataCarShowroom>()->IsAllowToChoose.Value();
            },
            60))
            << "the showroom did not come up";
        loop.Frames(5);
    }
    void ClickBuy() {
        std::string reason;
        EXPECT_TRUE(Engine::PointerInput::ClickPath("UICanvas/Windows/CarShowroomWindow/BuyButton", &reason)) << reason;
        loop.Step();
    }

    std::vector<std::shared_ptr<ICar>> added;
    std::vector<int> refunds;
};

TEST_P(CarPurchaseFaults, LoseNothingAndChargeOnce) {
    const Fault fault = GetParam().fault;
    const std::int32_t instance = RegisterRich();
    StartMenu();
    EnterShowroom();
    const auto car = Halcyra::Core::Get<DataCarShowroom>()->CurrentCar;
    ASSERT_NE(car, nullptr);
    ASSERT_LE(car->Price(), kStartMoney);

    ArmPurchaseFault(fault, backend.BaseUrl(), faults, *transport);
    StopIf(fault);
    ClickBuy();
    RestartAfterAWhileIf(fault);
    ASSERT_TRUE(Settle([&] { return !added.empty() || !refunds.empty(); }));

    if (fault == Fault::Refusal) {
        // Undone: the money back on both sides, no car; then bought again.
        EXPECT_EQ(refunds, (std::vector<int>{car->Price()}));
        EXPECT_TRUE(added.empty());
        EXPECT_EQ(SoftMoney(), kStartMoney);
        EXPECT_EQ(ServerSoftMoney(), kStartMoney);
        EXPECT_TRUE(Await(Api::GetUserCarsAsync()).empty());
        EXPECT_EQ(Cars()->Owned.Count(), 0);
        EXPECT_TRUE(log.Contains("the car " + std::to_string(car->Id()) + " was not bought"));
        ClickBuy();
        ASSERT_TRUE(Settle([&] { return !added.empty(); }));
    }

    const int expected = kStartMoney - car->Price();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], car);
    EXPECT_EQ(refunds.size(), fault == Fault::Refusal ? 1u : 0u) << "no refund of a purchase the server kept";
    EXPECT_EQ(SoftMoney(), expected);
    EXPECT_EQ(ServerSoftMoney(), expected);
    const auto serverCars = Await(Api::GetUserCarsAsync());
    ASSERT_EQ(serverCars.size(), 1u) << "recorded once";
    EXPECT_EQ(static_cast<int>(std::get<0>(serverCars[0])), car->Id());
    EXPECT_EQ(std::get<1>(serverCars[0]), instance);
    ASSERT_EQ(Cars()->Owned.Count(), 1);
    EXPECT_EQ(Cars()->Owned.PairAt(0).first, instance);
    EXPECT_EQ(Cars()->Owned.PairAt(0).second, car);
    ExpectTheCutAnswerRetriedUnderItsKey(fault);

    // Back in the garage; a fresh menu start reads the same from the backend.
    ASSERT_TRUE(loop.StepUntil(
        [] { return Halcyra::Core::Get<Menu::DataMenuState>()->State.Value() == MenuStates::Garage; }, 60));
    StartMenu();
    EXPECT_EQ(SoftMoney(), expected);
    ASSERT_EQ(Cars()->Owned.Count(), 1);
    EXPECT_EQ(Cars()->Owned.PairAt(0).first, instance);
    EXPECT_EQ(Cars()->Owned.PairAt(0).second->Id(), car->Id());
}

INSTANTIATE_TEST_SUITE_P(PurchaseFaults, CarPurchaseFaults, kFaults,
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the equipment window's buy ----

class EquipmentPurchaseFaults : public PurchaseFaults {
protected:
    EquipmentPurchaseFaults() : PurchaseFaults("equipment_id") {
        GarageWindowsTesting::AddGarageWindowsToMenu(scene);
        scene.Systems[139] = [this](Halcyra::Core& core) {
            auto heard = core.Add<Listener<GarageSpawnedEvent, EquipmentListUpdatedEvent, AddEquipmentEvent>>();
            heard->On<GarageSpawnedEvent>([this](const GarageSpawnedEvent&) { ++spawns; });
            heard->On<EquipmentListUpdatedEvent>([this](const EquipmentListUpdatedEvent&) { ++equipmentLoads; });
            heard->On<AddEquipmentEvent>([this](const AddEquipmentEvent& e) { announced.emplace_back(e.InstanceId, e.Value); });
        };
    }

    // The equipment window as the menu opens it, over the garage window.
    void OpenEquipment() {
        GarageWindowsTesting::OpenGarageWindow(0);
        loop.Frames(10);
        Send(Menu::SetMenuStateEvent{MenuStates::Equipment});
        loop.Frames(10);
    }
    void ClickLifters() {
        const auto& groups = Halcyra::Core::Get<DataGarageEquipment>()->Groups;
        int card = -1;
        for (int i = 0; i < groups.Count(); ++i)
            if (groups.PairAt(i).first == GarageEquipmentType::Lifters) card = i;
        std::string reason;
        EXPECT_TRUE(GarageWindowsTesting::ClickEquipmentCard(card, &reason)) << reason;
        loop.Step();
    }
    static std::shared_ptr<IGarageEquipment> Lifter2() {
        // Top level first; with none owned the card's buy takes the middle one.
        return Halcyra::Core::Get<DataGarageEquipment>()->Groups.GetValue(GarageEquipmentType::Lifters)[1];
    }
    // The server's owned equipment of that id.
    std::vector<std::int32_t> ServerInstancesOf(GarageEquipmentId id) {
        std::vector<std::int32_t> instances;
        for (const auto& owned : Await(Api::GetUserEquipmentsAsync()))
            if (std::get<0>(owned) == id) instances.push_back(std::get<1>(owned));
        return instances;
    }
    // The game's owned-equipment keys of that item.
    static std::vector<int> OwnedKeysOf(const std::shared_ptr<IGarageEquipment>& item) {
        std::vector<int> keys;
        const auto& owned = Halcyra::Core::Get<DataGarageEquipment>()->Owned;
        for (int i = 0; i < owned.Count(); ++i)
            if (owned.PairAt(i).second->Id() == item->Id()) keys.push_back(owned.PairAt(i).first);
        return keys;
    }

    std::vector<std::pair<int, std::shared_ptr<IGarageEquipment>>> announced;
};

TEST_P(EquipmentPurchaseFaults, LoseNothingAndChargeOnce) {
    const Fault fault = GetParam().fault;
    const std::int32_t instance = RegisterRich();
    StartMenu();
    OpenEquipment();
    const auto item = Lifter2();
    ASSERT_FALSE(item->IsOwned());
    ASSERT_EQ(static_cast<GarageEquipmentId>(item->Id()), GarageEquipmentId::Lifter2);
    ASSERT_LE(item->Price(), kStartMoney);
    // What the menu start announced of the probe's item is not the purchase's.
    announced.clear();

    ArmPurchaseFault(fault, backend.BaseUrl(), faults, *transport);
    StopIf(fault);
    ClickLifters();
    RestartAfterAWhileIf(fault);
    const auto undone = [&] { return log.Contains("the equipment " + std::to_string(item->Id()) + " was not bought"); };
    ASSERT_TRUE(Settle([&] { return !announced.empty() || undone(); }));

    if (fault == Fault::Refusal) {
        // Undone: not owned, nothing charged on either side; then bought again.
        EXPECT_TRUE(announced.empty());
        EXPECT_FALSE(item->IsOwned());
        EXPECT_TRUE(OwnedKeysOf(item).empty());
        EXPECT_EQ(SoftMoney(), kStartMoney);
        EXPECT_EQ(ServerSoftMoney(), kStartMoney);
        EXPECT_TRUE(ServerInstancesOf(GarageEquipmentId::Lifter2).empty());
        ClickLifters();
        ASSERT_TRUE(Settle([&] { return !announced.empty(); }));
    }

    const int expected = kStartMoney - item->Price();
    // The owned-equipment keys are the instance ids cut to 16 bits.
    const int key = instance & 0xFFFF;
    // The window announces it once under its key; the buying system's own announcement (under 0)
    // may come before it and is held until the next load.
    int underKey = 0;
    for (const auto& [id, value] : announced) {
        EXPECT_EQ(value, item);
        if (id == key) ++underKey;
    }
    EXPECT_EQ(underKey, 1);
    EXPECT_TRUE(item->IsOwned());
    const auto keys = OwnedKeysOf(item);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1);
    EXPECT_EQ(SoftMoney(), expected);
    EXPECT_EQ(ServerSoftMoney(), expected);
    EXPECT_EQ(ServerInstancesOf(GarageEquipmentId::Lifter2), std::vector<std::int32_t>{instance}) << "recorded once";
    ExpectTheCutAnswerRetriedUnderItsKey(fault);

    // A fresh menu start reads the same from the backend.
    StartMenu();
    EXPECT_EQ(SoftMoney(), expected);
    EXPECT_TRUE(Lifter2()->IsOwned());
    EXPECT_EQ(OwnedKeysOf(Lifter2()), std::vector<int>{key});
}

INSTANTIATE_TEST_SUITE_P(PurchaseFaults, EquipmentPurchaseFaults, kFaults,
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
