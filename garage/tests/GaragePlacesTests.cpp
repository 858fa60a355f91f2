// The free places of the current garage and the placeholders of the owned cars on its parking
// places: fewer and more cars than places, the car on show leaving its gap, a missing place, an
// entry without a car, the lag of one event behind an added car and of the employee count behind
// a hire (the menu's registration order), big and normal placeholders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/model/CareerEvents.h"
#include "career/model/DataEmployers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Assets.h"
#include "framework/entities/Entity.h"
#include "framework/factories/FactorySpawn.h"
#include "garage/CarDummyTemplates.h"
#include "garage/CarsManagingSystem.h"
#include "garage/GarageCarDummiesSystem.h"
#include "garage/GarageCarSlotsSystem.h"
#include "garage/GarageEmployersSlotsSystem.h"
#include "garage/model/DataCar.h"
#include "garage/model/Garage.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/GaragesExtensions.h"
#include "garage/model/ScriptableCar.h"
#include "garage/tests/GarageTestSupport.h"
#include "shell/MenuState.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace {

using namespace Boltwick::Garage;
using namespace GarageTesting;
using Boltwick::Career::DataEmployers;
using Halcyra::Enums::ObjectsId;

// Only the id and the placeholder template are filled in; a car that names no template gets the
// normal placeholder.
std::shared_ptr<ScriptableCar> Twin(CarId id, ObjectsId dummy = ObjectsId::CarDummy) {
    auto car = std::make_shared<ScriptableCar>();
    car->id = id;
    car->dummyTemplateId = dummy;
    return car;
}

// Stands in for the employee systems registered after the places: it stores the hire.
class HireStore : public Halcyra::Managers::SystemBase,
                  public Halcyra::IListen<Boltwick::Career::AddEmployerEvent> {
public:
    // Listening starts on activation, and Deactivate must undo it for the same event type.
    void Activate() override {
        Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<Boltwick::Career::AddEmployerEvent>(this);
    }
    void Deactivate() override {
        Halcyra::Extensions::EventsExtensions::UnlistenGlobalEvent<Boltwick::Career::AddEmployerEvent>(this);
    }
    void handleCallback(Boltwick::Career::AddEmployerEvent arguments) override {
        // Stores one entry per hire under its instance id. The tests use only the number of
        // entries, so the value 1 carries no meaning.
        if (auto* data = Halcyra::Core::Get<DataEmployers>()) data->Hired.Add(arguments.InstanceId, 1);
    }
};

// The menu's place and car systems in their order, a spawn factory with the placeholders, and a
// garage entity with parking places.
class GaragePlaces : public ::testing::Test {
protected:
    // Builds a whole scene: data first, then systems, then one loop step. Set startCars and onShow
    // before the call, because the data lambda reads them while the scene loads.
    void Start(int carPlaces, int employeePlaces = 2) {
        auto factory = std::make_shared<Halcyra::FactorySpawn>();
        factory->Nodes = CarDummyTemplates::SpawnNodes();
        Engine::Assets::Add(factory);
        FrameworkTesting::StarterScene scene;
        scene.ModuleList = Halcyra::Starters::Starter::Modules{factory};
        // The two place counts are captured by copy, while the fixture's pointers are assigned
        // through this, so tests keep hold of the same data objects that the systems work on.
        scene.Data = [=, this](Halcyra::Core& core) {
            garage = core.Add<DataGarage>();
            garage->Value = std::make_shared<Garage>(1, "garage", "", 0, 0, false, true, true, 6, 4,
                                                     employeePlaces, carPlaces, 1, 1, 1, 1);
            slots = core.Add<DataGarageSlots>();
            cars = core.Add<DataCars>();
            for (const auto& [instance, car] : startCars) cars->Owned.Add(instance, car);
            shown = core.Add<DataCar>();
            shown->InstanceId = onShow;
            employers = core.Add<DataEmployers>();
        };
        scene.Systems = [](Halcyra::Core& core) {
            // The order of these lines is what the lag tests rest on. The placeholder system hears
            // an added car before CarsManagingSystem stores it, the employee count runs before
            // HireStore, and the car count runs after the car is stored. Moving a line changes the
            // expected numbers.
            core.Add<Systems::GarageCarDummiesSystem>();
            core.Add<Systems::CarsManagingSystem>();
            core.Add<Systems::GarageEmployersSlotsSystem>();
            core.Add<Systems::GarageCarSlotsSystem>();
            core.Add<HireStore>();
        };
        ASSERT_NE(LoadScene(2, scene), nullptr);
        loop.Step();
    }
    // A garage scene entity with this many parking places.
    void Spawn(int places) {
        entity = std::make_shared<Halcyra::Entities::Entity>(1, 8);
        auto data = std::make_shared<DataGarageCars>();
        for (int i = 0; i < places; ++i)
            data->Slots.emplace_back(Engine::SceneObject::Create("Place" + std::to_string(i))->transform());
        // The places are filled in and attached before the event goes out, since listeners look at
        // the entity as soon as they hear it.
        entity->Add<DataGarageCars>(data);
        // The same object the entity holds, so Parked sees what the systems put on the places.
        garageCars = data;
        Send(GarageSpawnedEvent{garage->Value, entity});
    }
    // What stands on each place: the placeholder's template name, "-" for none, "x" for a
    // missing place.
    std::vector<std::string> Parked() const {
        std::vector<std::string> parked;
        for (const auto& slot : garageCars->Slots) {
            // A destroyed place still has its entry in Slots but yields null. It is reported
            // rather than skipped, so the result keeps one element per place.
            Engine::Transform* place = slot.Get();
            if (place == nullptr) {
                parked.push_back("x");
                continue;
            }
            std::string here;
            // Inactive children don't count as parked. Several active ones are joined with "+", so
            // two placeholders on one place read "CarDummy+CarDummy" and fail the comparison
            // instead of passing as one.
            for (const auto& child : place->gameObject()->Children())
                if (child->ActiveSelf()) here += (here.empty() ? "" : "+") + child->Name();
            parked.push_back(here.empty() ? "-" : here);
        }
        return parked;
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    // Instance ids with their cars, in the order they are added to the owned cars.
    std::vector<std::pair<int, std::shared_ptr<ICar>>> startCars;
    // Instance id of the car on show; 0 matches no id used in these tests, so it means none.
    int onShow = 0;
    std::shared_ptr<DataGarage> garage;
    std::shared_ptr<DataGarageSlots> slots;
    std::shared_ptr<DataCars> cars;
    std::shared_ptr<DataCar> shown;
    std::shared_ptr<DataEmployers> employers;
    std::shared_ptr<Halcyra::Entities::Entity> entity;
    // Empty until a test announces a garage entity; Parked needs it set.
    std::shared_ptr<DataGarageCars> garageCars;
};

TEST_F(GaragePlaces, FreeCarPlacesAreThePlacesLeftNegativeWhenOverfull) {
    struct Row {
        int places;
        int owned;
        int free;
        bool hasFree;
    } rows[] = {{3, 2, 1, true}, {3, 3, 0, false}, {3, 4, -1, false}, {2, 0, 2, true}};
    for (const Row& row : rows) {
        // Start runs once per row, so the cars of the previous row must go first or they would be
        // added again.
        startCars.clear();
        for (int i = 0; i < row.owned; ++i) startCars.emplace_back(10 + i, Twin(CarId::RookR6));
        Start(row.places);
        EXPECT_EQ(slots->FreeCarSlots, row.free) << row.places << " places, " << row.owned << " cars";
        // Zero and negative counts both mean no free place: 3 places with 4 cars give -1, and the
        // answer is false.
        EXPECT_EQ(Boltwick::Garage::Extensions::GaragesExtensions::IsHaveFreeCarSlots(nullptr), row.hasFree);
    }
}

TEST_F(GaragePlaces, CarPlacesAreRecountedOnEachCarChangeAndMenuState) {
    Start(3);
    EXPECT_EQ(slots->FreeCarSlots, 3);
    Send(AddCarEvent{5, Twin(CarId::Stellan)});
    EXPECT_EQ(slots->FreeCarSlots, 2) << "registered after the car systems: the car is counted";
    // Added directly to the data, with no event, so only the menu state event that follows can
    // bring the count to 3 - 2 = 1.
    cars->Owned.Add(6, Twin(CarId::Busik));
    Send(Boltwick::Menu::SetMenuStateEvent{Boltwick::Menu::MenuStates::CarShowroom});
    EXPECT_EQ(slots->FreeCarSlots, 1);
    Send(RemoveCarEvent{5});
    EXPECT_EQ(slots->FreeCarSlots, 2);
    garage->Value = nullptr;
    Send(CarsListUpdatedEvent{});
    EXPECT_EQ(slots->FreeCarSlots, 2) << "without a current garage nothing changes";
}

TEST_F(GaragePlaces, TheEmployeeCountCatchesUpOneEventAfterAHire) {
    Start(3, 2);
    EXPECT_EQ(slots->FreeEmployerSlots, 2);
    Send(Boltwick::Career::AddEmployerEvent{31, nullptr});
    EXPECT_EQ(employers->Hired.Count(), 1);
    EXPECT_EQ(slots->FreeEmployerSlots, 2) << "counted before the hire is stored";
    // This event hires nobody; it only triggers a recount, which now finds the stored hire: 2 - 1
    // = 1.
    Send(Boltwick::Career::EmployersListUpdatedEvent{});
    EXPECT_EQ(slots->FreeEmployerSlots, 1);
    Send(Boltwick::Career::AddEmployerEvent{32, nullptr});
    Send(Boltwick::Career::AddEmployerEvent{33, nullptr});
    // The recount after the last hire needs no entity. Three hires on two places give 2 - 3 = -1.
    Send(GarageSpawnedEvent{garage->Value, nullptr});
    EXPECT_EQ(slots->FreeEmployerSlots, -1);
    EXPECT_FALSE(Boltwick::Garage::Extensions::GaragesExtensions::IsHaveFreeEmployerSlots(nullptr));
}

struct LayoutCase {
    std::vector<std::shared_ptr<ICar>> owned;
    // Index into owned, not an instance id; -1 puts no car on show.
    int onShowIndex;
    int places;
    // Index of the place to destroy before the garage is announced, or -1 for none.
    int missingPlace;
    std::vector<std::string> parked;
    const char* proves;
};

class PlaceholderLayout : public GaragePlaces, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PlaceholderLayout, PlaceIHoldsTheIthOwnedCar) {
    const LayoutCase& c = GetParam();
    for (std::size_t i = 0; i < c.owned.size(); ++i)
        startCars.emplace_back(100 + static_cast<int>(i), c.owned[i]);
    // Index 0 becomes instance id 100, matching the ids given out above.
    onShow = c.onShowIndex >= 0 ? 100 + c.onShowIndex : 0;
    // The garage always offers six places here; the layout follows the entity's own Slots, whose
    // number varies by case.
    Start(6);
    entity = std::make_shared<Halcyra::Entities::Entity>(1, 8);
    auto data = std::make_shared<DataGarageCars>();
    for (int i = 0; i < c.places; ++i) {
        auto place = Engine::SceneObject::Create("Place" + std::to_string(i));
        data->Slots.emplace_back(place->transform());
        // Destroyed only after its transform is in Slots, so the entry stays and later places keep
        // their index.
        if (i == c.missingPlace) Engine::Object::Destroy(place.Get());
    }
    // Runs a frame between the destruction and the event, so the system meets a place that is
    // already gone.
    loop.Step();
    entity->Add<DataGarageCars>(data);
    garageCars = data;
    Send(GarageSpawnedEvent{garage->Value, entity});
    EXPECT_EQ(Parked(), c.parked) << c.proves;
    int spawned = 0;
    // Counts the places that hold a placeholder: "CarDummy", "x", "BigCarDummy" gives 2, which
    // Cars must match.
    for (const auto& parked : c.parked) spawned += parked != "-" && parked != "x";
    EXPECT_EQ(static_cast<int>(garageCars->Cars.size()), spawned);
}

// Shared by the cases below. One car may appear several times in a list, because each entry gets
// its own instance id.
const auto A = Twin(CarId::RookR6);
const auto B = Twin(CarId::Stellan);
const auto C = Twin(CarId::Busik, ObjectsId::BigCarDummy);

// Cars never move up to fill a gap. In the first case the car with id 100 is on show, so place 0
// stays empty and the second car still stands on place 1.
INSTANTIATE_TEST_SUITE_P(
    GaragePlaces, PlaceholderLayout,
    ::testing::Values(
        LayoutCase{{A, B, C}, 0, 3, -1, {"-", "CarDummy", "BigCarDummy"}, "the car on show leaves its gap"},
        LayoutCase{{A, B, A, B, A}, -1, 2, -1, {"CarDummy", "CarDummy"}, "more cars than places"},
        LayoutCase{{A, B}, -1, 4, -1, {"CarDummy", "CarDummy", "-", "-"}, "more places than cars"},
        LayoutCase{
            {A, B, C}, -1, 3, 1, {"CarDummy", "x", "BigCarDummy"}, "a missing place takes its car's turn"},
        LayoutCase{{A, nullptr, C}, -1, 3, -1, {"CarDummy", "-", "BigCarDummy"}, "an entry without a car"},
        LayoutCase{{C, A}, 1, 2, -1, {"BigCarDummy", "-"}, "big and normal placeholders"}));

TEST_F(GaragePlaces, PlaceholdersLagOneEventBehindAnAddedCarAndIgnoreThePreview) {
    startCars = {{1, Twin(CarId::RookR6)}, {2, Twin(CarId::Stellan)}};
    onShow = 1;
    Start(3);
    Spawn(3);
    EXPECT_EQ(Parked(), (std::vector<std::string>{"-", "CarDummy", "-"}));

    Send(AddCarEvent{3, Twin(CarId::Busik, ObjectsId::BigCarDummy)});
    EXPECT_EQ(cars->Owned.Count(), 3);
    EXPECT_EQ(Parked(), (std::vector<std::string>{"-", "CarDummy", "-"})) << "heard before the car is stored";

    shown->InstanceId = 2;
    Send(PreviewCarEvent{2});
    EXPECT_EQ(Parked(), (std::vector<std::string>{"-", "CarDummy", "-"})) << "a preview refreshes nothing";

    // No car has id 99, so nothing is removed and the event serves only as a refresh. It picks up
    // both pending changes: car 1 is no longer on show and gets its placeholder, car 2 leaves a
    // gap, and car 3 appears on place 2.
    Send(RemoveCarEvent{99});
    EXPECT_EQ(Parked(), (std::vector<std::string>{"CarDummy", "-", "BigCarDummy"})) << "the next refresh";
}

TEST_F(GaragePlaces, NothingIsParkedBeforeAGarageSceneWithAnEntity) {
    startCars = {{1, Twin(CarId::RookR6)}};
    Start(3);
    Send(AddCarEvent{2, Twin(CarId::Stellan)});
    // Neither a car change without a garage entity nor a garage event with a null one may log an
    // error.
    Send(GarageSpawnedEvent{garage->Value, nullptr});
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
    // The first real entity shows both cars, including the one added while there was nowhere to
    // park it.
    Spawn(2);
    EXPECT_EQ(Parked(), (std::vector<std::string>{"CarDummy", "CarDummy"}));
}

}  // namespace
