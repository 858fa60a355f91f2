// A registered player in the garage test scene against the real backend in this process: the menu
// start brings the catalogue, the player's cars and garage and its scene; a garage bought as its
// card buys it trades the old one in and leaves the backend's garage and soft money equal to the
// game's; a garage the player cannot afford sends nothing; the free car comes with and without a
// car place. The garage purchase survives a stopped server, a cut answer and a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/Api.h"
#include "backend/Profile.h"
#include "backend/datamodel/DataModel.h"
#include "career/EconomicMoneyServerSyncSystem.h"
#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/core/Scene.h"
#include "engine/net/WebTransport.h"
#include "framework/core/Core.h"
#include "framework/entities/SceneEntity.h"
#include "garage/GarageServerSyncSystem.h"
#include "garage/GarageShowSystem.h"
#include "garage/GarageWrappers.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/tests/GarageServerFixture.h"
#include "garage/tests/GarageTestSupport.h"
#include "garage/tests/RoutingTransport.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
#include "shell/LocalStorage.h"
#include "shell/ReviewEvents.h"
#include "testing/FaultServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"
#include "testing/garage/GarageTestScene.h"

#undef DELETE

namespace {

using namespace Boltwick;
using namespace Boltwick::Garage;
using namespace GarageTesting;
using Backend::Api;
using Backend::HTTP::HTTPv2;
using Career::CurrencyType;
using Engine::Testing::FaultServer;
namespace DM = Backend::DataModel;

class GarageServer : public GarageServerFixture {
protected:
    GarageServer() {
        HTTPv2::SetRetryDelay(0.05f);
        Engine::SetDefaultWebTransport(transport);
        scene.Systems[139] = [this](Halcyra::Core& core) {
            auto heard = core.Add<
                Listener<GarageSpawnedEvent, Career::NotEnoughMoneyEvent, Review::ReviewShowEvent>>();
            heard->On<GarageSpawnedEvent>([this](const GarageSpawnedEvent& e) { spawned.push_back(e); });
            heard->On<Career::NotEnoughMoneyEvent>(
                [this](const Career::NotEnoughMoneyEvent& e) { shortOf.push_back(e); });
            heard->On<Review::ReviewShowEvent>([this](const auto&) { ++reviews; });
        };
    }
    ~GarageServer() override { Engine::SetDefaultWebTransport(nullptr); }

    // A purchase through the route, as another device of the player would make it: the instance id.
    std::int32_t Buy(const char* field, std::int32_t id) {
        return Await(HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{field, id}));
    }
    void SetSoftMoney(std::int32_t value) { Await(Backend::Profile::UpdateProfile("soft_money", value)); }

    // The menu start: the scene loaded and started, until its garage has been announced and the
    // balances and cars have arrived.
    void StartMenu() {
        spawned.clear();
        scene.Register();
        ASSERT_NE(scene.Load(), nullptr);
        ASSERT_TRUE(loop.StepUntil(
            [&] { return !spawned.empty() && MoneySync()->IsSynced() && Cars()->CarConfigs; }, 60))
            << "no garage announced";
    }
    // Steps until every garage purchase and money write has ended and nothing is in flight.
    bool Settle(double wallSeconds = 60) {
        return loop.StepUntil(
            [&] {
                return GarageSync()->PendingPurchases() == 0 && MoneySync()->PendingWrites() == 0 &&
                       transport->InFlight() == 0 && !ShowLoading();
            },
            wallSeconds);
    }
    bool ShowLoading() const {
        const auto* show = Halcyra::Core::Get<Systems::GarageShowSystem>();
        return show != nullptr && show->IsLoading();
    }
    // Buys a catalogue garage as its card does: in soft money, owned when the purchase succeeds.
    void BuyGarage(std::int32_t id) {
        auto garage = CatalogueGarage(id);
        ASSERT_NE(garage, nullptr);
        Send(Career::BuyProductEvent{garage, CurrencyType::Soft, false, false, [garage] { garage->Own(); },
                                     nullptr});
    }

    // The scene's catalogue garage of that id (this file cannot include the garages' card rows:
    // their UI namespace and the server's TLS headers clash).
    static std::shared_ptr<IGarage> CatalogueGarage(int id) {
        const auto* garages = Halcyra::Core::Get<DataGarages>();
        if (garages == nullptr || !garages->Values) return nullptr;
        for (const auto& garage : *garages->Values)
            if (garage->Id() == id) return garage;
        return nullptr;
    }
    static DataCars* Cars() { return Halcyra::Core::Get<DataCars>(); }
    static DataGarage* Current() { return Halcyra::Core::Get<DataGarage>(); }
    static int SoftMoney() { return Halcyra::Core::Get<Career::DataSoftMoney>()->Money.Value(); }
    static Career::Systems::EconomicMoneyServerSyncSystem* MoneySync() {
        return Halcyra::Core::Get<Career::Systems::EconomicMoneyServerSyncSystem>();
    }
    static Systems::GarageServerSyncSystem* GarageSync() {
        return Halcyra::Core::Get<Systems::GarageServerSyncSystem>();
    }
    // The backend's garage (catalogue id, instance id) and soft money.
    std::pair<int, int> ServerGarage() {
        const auto [garage, instance] = Await(Api::GetUserGarageAsync());
        return {static_cast<int>(garage), instance};
    }
    int ServerSoftMoney() { return Await(Api::GetSoftMoneyAsync()); }

    std::shared_ptr<RoutingTransport> transport =
        std::make_shared<RoutingTransport>(backend.BaseUrl(), Engine::DefaultWebTransport(), "garage_id");
    std::vector<GarageSpawnedEvent> spawned;
    std::vector<Career::NotEnoughMoneyEvent> shortOf;
    int reviews = 0;
};

TEST_F(GarageServer, TheMenuStartBringsTheCatalogueTheCarsAndTheGarageWithItsScene) {
    Register();
    const std::int32_t stellan = Buy("car_id", static_cast<int>(CarId::Stellan));
    StartMenu();

    const auto catalogue = Await(Api::GetCarsAsync());
    ASSERT_TRUE(Cars()->All.has_value());
    ASSERT_EQ(Cars()->All->size(), catalogue->size());
    EXPECT_EQ(Cars()->All->front(), catalogue->front()) << "the catalogue's own objects";
    ASSERT_EQ(Cars()->Owned.Count(), 1);
    EXPECT_EQ(Cars()->Owned.PairAt(0).first, stellan);
    EXPECT_EQ(Cars()->Owned.PairAt(0).second->Id(), static_cast<int>(CarId::Stellan));
    EXPECT_TRUE(Cars()->Owned.PairAt(0).second->IsOwned());

    ASSERT_NE(Current()->Value, nullptr);
    EXPECT_EQ(Current()->Value->Id(), 1);
    const auto garages = Await(Api::GetGaragesAsync());
    EXPECT_NE(Current()->Value, garages->front()) << "the current garage is a copy";
    EXPECT_TRUE(garages->front()->IsOwned());
    EXPECT_TRUE(Engine::SceneManager::IsLoaded(6));
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].Value, Current()->Value);
    ASSERT_NE(spawned[0].Entity, nullptr);
    EXPECT_EQ(spawned[0].Entity, Current()->Entity);
    EXPECT_NE(spawned[0].Entity->Get<DataIsGarage>(), nullptr);
    EXPECT_EQ(spawned[0].Entity->Get<DataGarageCars>()->Slots.size(), 2u);

    EXPECT_EQ(SoftMoney(), 10000);
    EXPECT_EQ(Save::LocalStorage::GameData()->GarageId, 1);
}

TEST_F(GarageServer, ABoughtGarageTradesTheOldOneInAndTheBackendAgrees) {
    Register();
    Buy("garage_id", 2);
    SetSoftMoney(150000);
    StartMenu();
    ASSERT_EQ(Current()->Value->Id(), 2);

    BuyGarage(3);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(loop.StepUntil([&] { return spawned.size() == 2; }, 30));
    EXPECT_EQ(SoftMoney(), 150000 - 120000 + 40000);
    EXPECT_EQ(Current()->Value->Id(), 3);
    EXPECT_TRUE(Engine::SceneManager::IsLoaded(8));
    EXPECT_FALSE(Engine::SceneManager::IsLoaded(7));
    EXPECT_EQ(ServerGarage().first, 3);
    EXPECT_EQ(ServerSoftMoney(), SoftMoney());
}

TEST_F(GarageServer, AGarageThePlayerCannotAffordSendsNothing) {
    Register();
    StartMenu();
    BuyGarage(2);
    loop.Frames(30);
    ASSERT_EQ(shortOf.size(), 1u);
    EXPECT_EQ(shortOf[0].Type, CurrencyType::Soft);
    EXPECT_EQ(shortOf[0].TargetCurrency, 40000);
    EXPECT_EQ(shortOf[0].PlayerCurrency, 10000);
    EXPECT_EQ(transport->Count("POST api/purchase/"), 0);
    EXPECT_EQ(Current()->Value->Id(), 1);
    EXPECT_EQ(ServerGarage().first, 1);
}

TEST_F(GarageServer, TheFreeCarWithAPlaceIsBoughtWithoutMoney) {
    Register();
    StartMenu();
    Halcyra::Core::Get<DataGarageSlots>()->FreeCarSlots = 1;
    int given = 0;
    Send(AddFreeCarEvent{static_cast<int>(CarId::Stellan), [&given](std::int32_t id) { given = id; }});
    ASSERT_TRUE(loop.StepUntil([&] { return given != 0; }, 30));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cars()->Owned.GetValue(given)->Id(), static_cast<int>(CarId::Stellan));
    const auto serverCars = Await(Api::GetUserCarsAsync());
    ASSERT_EQ(serverCars.size(), 1u);
    EXPECT_EQ(std::get<1>(serverCars[0]), given);
    EXPECT_EQ(SoftMoney(), 10000);
    EXPECT_EQ(ServerSoftMoney(), 10000);
    EXPECT_EQ(reviews, 0);
}

TEST_F(GarageServer, TheFreeCarWithoutAPlaceIsPaidOutAndAsksForTheStorePage) {
    Register();
    StartMenu();
    Halcyra::Core::Get<DataGarageSlots>()->FreeCarSlots = 0;
    Send(AddFreeCarEvent{static_cast<int>(CarId::Stellan), nullptr});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(SoftMoney(), 10000 + 22000);
    EXPECT_EQ(ServerSoftMoney(), 10000 + 22000);
    EXPECT_TRUE(Await(Api::GetUserCarsAsync()).empty());
    EXPECT_EQ(Cars()->Owned.Count(), 0);
}

// The purchase of garage 3 (120000) over garage 2 (40000) with 150000 soft money, through a fault.
class GaragePurchaseFaults : public GarageServer, public ::testing::WithParamInterface<FaultCase> {
protected:
    FaultServer faults;
};

TEST_P(GaragePurchaseFaults, LoseNothingAndChargeOnce) {
    const FaultCase& c = GetParam();
    Register();
    Buy("garage_id", 2);
    SetSoftMoney(150000);
    // The next instance id the backend gives: a second application of the purchase would skip it.
    const std::int32_t probe = Buy("car_id", static_cast<int>(CarId::RookR4));
    StartMenu();

    ArmPurchaseFault(c.fault, backend.BaseUrl(), faults, *transport);

    BuyGarage(3);
    if (c.fault == Fault::ServerStopped) {
        backend.Stop();
        loop.StepUntil([&] { return false; }, 1.5);
        backend.Restart();
    }
    ASSERT_TRUE(Settle());

    if (c.fault == Fault::Refusal) {
        // Undone: the money as before, garage 3 not owned, garage 2 shown again; then bought again.
        EXPECT_EQ(SoftMoney(), 150000);
        EXPECT_EQ(Current()->Value->Id(), 2);
        EXPECT_FALSE(CatalogueGarage(3)->IsOwned());
        EXPECT_TRUE(Engine::SceneManager::IsLoaded(7));
        EXPECT_FALSE(Engine::SceneManager::IsLoaded(8));
        EXPECT_EQ(ServerGarage().first, 2);
        EXPECT_EQ(ServerSoftMoney(), 150000);
        EXPECT_EQ(log.Count(Engine::LogType::Error, "refused the purchase of garage 3"), 1);
        BuyGarage(3);
        ASSERT_TRUE(Settle());
    }

    const int expected = 150000 - 120000 + 40000;
    EXPECT_EQ(SoftMoney(), expected);
    EXPECT_EQ(Current()->Value->Id(), 3);
    EXPECT_EQ(ServerSoftMoney(), expected);
    EXPECT_EQ(ServerGarage(), std::make_pair(3, probe + 1)) << "recorded once";
    if (c.fault == Fault::AnswerCut) {
        const auto sent = faults.Requests();
        ASSERT_EQ(sent.size(), 2u) << "the cut answer and the retry";
        EXPECT_EQ(sent[0].Header("Idempotency-Key"), sent[1].Header("Idempotency-Key"));
    }

    // A fresh menu start reads the same from the backend.
    StartMenu();
    EXPECT_EQ(Current()->Value->Id(), 3);
    EXPECT_EQ(SoftMoney(), expected);
    EXPECT_TRUE(CatalogueGarage(3)->IsOwned());
}

INSTANTIATE_TEST_SUITE_P(GarageServer, GaragePurchaseFaults,
                         ::testing::Values(FaultCase{"TheServerStoppedAndRestarted", Fault::ServerStopped},
                                           FaultCase{"TheAnswerCutAfterTheServerApplied", Fault::AnswerCut},
                                           FaultCase{"ARefusal", Fault::Refusal}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
