// A registered player in the garage test scene against the real backend in this process: the
// equipment catalogue and the player's equipment (granted at registration, plus an item bought
// through the purchase route) load into the equipment data, the current garage's levels rise to
// them and the garage scene shows exactly the matching objects, again after a fresh menu start;
// cars bought through the facade are parked as placeholders after the next garage load.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "backend/Api.h"
#include "backend/datamodel/DataModel.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/core/Scene.h"
#include "framework/core/Core.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/tests/GarageServerFixture.h"
#include "garage/tests/GarageTestSupport.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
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
namespace DM = Backend::DataModel;

class EquipmentServer : public GarageServerFixture {
protected:
    EquipmentServer() {
        HTTPv2::SetRetryDelay(0.05f);
        scene.Systems[139] = [this](Halcyra::Core& core) {
            auto heard = core.Add<Listener<GarageSpawnedEvent, EquipmentListUpdatedEvent>>();
            heard->On<GarageSpawnedEvent>([this](const GarageSpawnedEvent&) { ++spawns; });
            heard->On<EquipmentListUpdatedEvent>(
                [this](const EquipmentListUpdatedEvent&) { ++equipmentLoads; });
        };
    }
    // The menu ends (and saves) while the data folder is still there.
    ~EquipmentServer() override { Engine::SceneManager::LoadScene(39); }

    std::int32_t Buy(const char* field, std::int32_t id) {
        return Await(HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{field, id}));
    }

    // The menu start, until the garage has been announced and the equipment and cars have come.
    void StartMenu() {
        spawns = equipmentLoads = 0;
        scene.Register();
        ASSERT_NE(scene.Load(), nullptr);
        ASSERT_TRUE(loop.StepUntil(
            [&] { return spawns > 0 && equipmentLoads > 0 && Halcyra::Core::Get<DataCars>()->CarConfigs; },
            60))
            << "the menu did not come up";
        loop.Frames(5);
    }

    static DataGarageEquipment* Equipment() { return Halcyra::Core::Get<DataGarageEquipment>(); }
    static DataGarage* Current() { return Halcyra::Core::Get<DataGarage>(); }

    // The garage's four levels.
    static std::vector<int> Levels() {
        const auto& g = *Current()->Value;
        return {g.LiftersLevel(), g.WorkbrenchesLevel(), g.ComputersLevel(), g.CamerasLevel()};
    }
    // The loaded garage scene's equipment objects switched on, kind by kind.
    static std::string Shown() {
        const auto* objects = Current()->Entity->Get<DataGarageSceneEquipment>();
        std::string shown;
        for (const auto* kind :
             {&objects->Lifters, &objects->Workbrenches, &objects->Computers, &objects->Cameras}) {
            if (!shown.empty()) shown += ' ';
            for (const auto& object : *kind)
                shown += object.Get() != nullptr && object->ActiveSelf() ? '1' : '0';
        }
        return shown;
    }
    // What stands on the loaded garage's parking places, "-" for nothing.
    static std::vector<std::string> Parked() {
        std::vector<std::string> parked;
        for (const auto& slot : Current()->Entity->Get<DataGarageCars>()->Slots) {
            std::string here;
            for (const auto& child : slot->gameObject()->Children())
                if (child->ActiveSelf()) here += child->Name();
            parked.push_back(here.empty() ? "-" : here);
        }
        return parked;
    }

    int spawns = 0;
    int equipmentLoads = 0;
};

TEST_F(EquipmentServer, TheServersEquipmentLoadsAndTheGarageShowsExactlyIt) {
    Register();
    const std::int32_t lifter2 = Buy("equipment_id", static_cast<int>(GarageEquipmentId::Lifter2));
    const auto serverOwned = Await(Api::GetUserEquipmentsAsync());
    ASSERT_EQ(serverOwned.size(), 5u) << "the four level-1 items of the registration and the lifter";
    EXPECT_EQ(std::get<1>(serverOwned.back()), lifter2);

    Api::Array<GarageEquipment> catalogue;
    auto check = [&](const char* when) {
        // The catalogue's icons come from the menu's sprite library: it converts once the menu is up.
        if (catalogue == nullptr) catalogue = Await(Api::GetEquipmentsAsync());
        ASSERT_EQ(Equipment()->All.size(), catalogue->size()) << when;
        EXPECT_TRUE(std::equal(Equipment()->All.begin(), Equipment()->All.end(), catalogue->begin())) << when;
        ASSERT_EQ(Equipment()->Groups.Count(), 4) << when;
        std::vector<int> lifters;
        for (const auto& item : Equipment()->Groups.GetValue(GarageEquipmentType::Lifters))
            lifters.push_back(item->Id());
        EXPECT_EQ(lifters, (std::vector<int>{3, 2, 1})) << when;

        std::vector<std::pair<int, int>> owned, expected;
        for (int i = 0; i < Equipment()->Owned.Count(); ++i) {
            const auto [key, item] = Equipment()->Owned.PairAt(i);
            owned.emplace_back(key, item->Id());
        }
        for (const auto& [id, instance] : serverOwned)
            expected.emplace_back(instance & 0xFFFF, static_cast<int>(id));
        EXPECT_EQ(owned, expected) << when;
        for (const auto& item : *catalogue) {
            const bool mine = std::any_of(serverOwned.begin(), serverOwned.end(), [&](const auto& entry) {
                return static_cast<int>(std::get<0>(entry)) == item->Id();
            });
            EXPECT_EQ(item->IsOwned(), mine) << when << ": item " << item->Id();
        }

        EXPECT_EQ(Levels(), (std::vector<int>{2, 1, 1, 1})) << when;
        EXPECT_TRUE(Engine::SceneManager::IsLoaded(6)) << when;
        EXPECT_EQ(Shown(), "010 100 100 100") << when;
        EXPECT_EQ(Halcyra::Core::Get<DataGarageSlots>()->FreeEquipmentSlots, 4 - 5) << when;
    };
    StartMenu();
    check("the first menu start");
    StartMenu();
    check("a fresh menu start");
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

TEST_F(EquipmentServer, ACarBoughtThroughTheFacadeIsParkedAfterTheNextGarageLoad) {
    Register();
    StartMenu();
    EXPECT_EQ(Parked(), (std::vector<std::string>{"-", "-"}));

    Await(Api::PurchaseCarAsync(CarId::Stellan));
    Await(Api::PurchaseCarAsync(CarId::Busik));
    StartMenu();
    ASSERT_EQ(Halcyra::Core::Get<DataCars>()->Owned.Count(), 2);
    // The next garage load, once the cars have arrived.
    Send(ShowGarageEvent{Current()->Value});
    ASSERT_TRUE(loop.StepUntil([&] { return spawns == 2; }, 30));
    loop.Frames(5);
    // The previewed car stands on the preview point, not on a parking place.
    EXPECT_EQ(Parked(), (std::vector<std::string>{"-", "BigCarDummy"}));
}

}  // namespace
