// The twins the menu scene and the garage scenes are made of agree with the catalogue the
// backend serves: the same ids in the same order with the same values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/GarageContent.h"
#include "game/scenes/MenuSceneWrappers.h"
#include "garage/GarageWrappers.h"
#include "garage/tests/GarageTestSupport.h"
#include "testing/SteppedLoop.h"

namespace {

using namespace Boltwick::Game;
using nlohmann::json;

// Compares the cars, garages and equipment that the game builds in code with the JSON catalogue of
// the backend. Catalogue() parses the text once, on first use, and the tests share the result.
// Three tests walk a twin list and its catalogue list by the same index, so a changed order fails
// as surely as a changed value. The last test puts the menu's garage wrappers on a bare object and
// checks what they hold.
const json& Catalogue() {
    static const json catalogue = json::parse(GarageTesting::CatalogueText());
    return catalogue;
}

TEST(GarageContent, CarTwinsAreTheCatalogueCars) {
    // Without a reference, auto copies the list, so the loop does not depend on how long the
    // object returned by MakeCarTwins lives.
    const auto twins = MakeCarTwins()->cars;
    const auto& cars = Catalogue().at("cars");
    // The sizes must match before the loop, because it indexes both lists with one counter and
    // neither index is range-checked.
    ASSERT_EQ(twins.size(), cars.size());
    for (std::size_t i = 0; i < twins.size(); ++i) {
        const auto& twin = *twins[i];
        const auto& car = cars[i];
        // Adds the catalogue's name for the entry to each failure message below, since the index
        // alone would not show which car differs.
        SCOPED_TRACE(car.at("name").get<std::string>());
        // at() throws when a key is missing, so a field dropped from the catalogue fails the test
        // instead of passing unnoticed.
        EXPECT_EQ(twin.Id(), car.at("id").get<int>());
        EXPECT_EQ(twin.Name(), car.at("name").get<std::string>());
        EXPECT_EQ(twin.Brand()->Name(), car.at("brand").get<std::string>());
        EXPECT_EQ(twin.Price(), car.at("price").get<int>());
        EXPECT_EQ(twin.PremiumPrice(), car.at("premium_price").get<int>());
        EXPECT_EQ(twin.IsOpenByDefault(), car.at("is_open_by_default").get<bool>());
        EXPECT_EQ(twin.IsNotBuyable(), car.at("is_not_buyable").get<bool>());
        // The parser keeps fractions as double. get<float> narrows them to the twin's precision,
        // which is what makes exact comparison possible: 0.1 as a double is not equal to 0.1f.
        EXPECT_EQ(twin.Speed(), car.at("speed").get<float>());
        EXPECT_EQ(twin.Acceleration(), car.at("acceleration").get<float>());
        EXPECT_EQ(twin.Breaks(), car.at("breaks").get<float>());
        EXPECT_EQ(twin.Subscribers(), car.at("subscribers").get<int>());
        const auto& paint = car.at("paint_color");
        EXPECT_EQ(twin.PaintColor(), (Engine::Color{paint.at("r").get<float>(), paint.at("g").get<float>(),
                                                    paint.at("b").get<float>(), paint.at("a").get<float>()}));
        // The catalogue stores enum values as plain numbers, so renumbering an enumerator in the
        // game shows up here.
        EXPECT_EQ(static_cast<int>(twin.TemplateId()), car.at("prefab_id").get<int>());
        EXPECT_EQ(static_cast<int>(twin.DummyTemplateId()), car.at("dummy_prefab_id").get<int>());
        EXPECT_EQ(static_cast<int>(twin.DriveType()), car.at("drive_type").get<int>());
        // Only the number of tuning steps is compared; a step with different contents would still
        // pass.
        EXPECT_EQ(twin.IndividualTuningSteps().size(), car.at("individual_tuning_steps").size());
    }
}

TEST(GarageContent, GarageTwinsAndScenePlansAreTheCatalogueGarages) {
    const auto twins = MakeGarageTwins();
    const auto& garages = Catalogue().at("garages");
    ASSERT_EQ(twins.size(), garages.size());
    // The plans are a third list read with the same index, so their count needs its own check.
    ASSERT_EQ(GaragePlans().size(), garages.size());
    for (std::size_t i = 0; i < twins.size(); ++i) {
        const auto& twin = *twins[i];
        const auto& garage = garages[i];
        const auto& plan = GaragePlans()[i];
        SCOPED_TRACE(garage.at("name").get<std::string>());
        EXPECT_EQ(twin.Id(), garage.at("id").get<int>());
        // The plan is compared with the twin, whose id was matched to the catalogue one line
        // earlier, so all three are tied together.
        EXPECT_EQ(static_cast<int>(plan.Id), twin.Id());
        EXPECT_EQ(twin.Name(), garage.at("name").get<std::string>());
        EXPECT_EQ(twin.Description(), garage.at("description").get<std::string>());
        EXPECT_EQ(twin.Price(), garage.at("price").get<int>());
        EXPECT_EQ(twin.PremiumPrice(), garage.at("premium_price").get<int>());
        EXPECT_EQ(twin.IsOpenByDefault(), garage.at("is_open_by_default").get<bool>());
        EXPECT_EQ(twin.SceneId(), garage.at("scene_id").get<int>());
        // The scene id and the car and employee places are held by both the twin and the scene
        // plan. Both are checked, so a change to one of them alone fails here.
        EXPECT_EQ(plan.SceneId, garage.at("scene_id").get<int>());
        EXPECT_EQ(twin.CarSlotsCount(), garage.at("car_slots_count").get<int>());
        EXPECT_EQ(plan.CarPlaces, garage.at("car_slots_count").get<int>());
        EXPECT_EQ(twin.EmployersSlotsCount(), garage.at("employers_slots_count").get<int>());
        EXPECT_EQ(plan.EmployeePlaces, garage.at("employers_slots_count").get<int>());
        EXPECT_EQ(twin.EquipmentSlotsCount(), garage.at("equipment_slots_count").get<int>());
    }
}

TEST(GarageContent, EquipmentTwinsAreTheCatalogueEquipment) {
    const auto twins = MakeEquipmentTwins();
    const auto& items = Catalogue().at("equipments");
    ASSERT_EQ(twins.size(), items.size());
    // Position matters here as well: inserting an item in the middle of one list shifts the later
    // comparisons and fails them too.
    for (std::size_t i = 0; i < twins.size(); ++i) {
        const auto& twin = *twins[i];
        const auto& item = items[i];
        SCOPED_TRACE(item.at("name").get<std::string>());
        EXPECT_EQ(twin.Id(), item.at("id").get<int>());
        EXPECT_EQ(twin.Name(), item.at("name").get<std::string>());
        EXPECT_EQ(twin.Description(), item.at("description").get<std::string>());
        EXPECT_EQ(static_cast<int>(twin.Type()), item.at("type").get<int>());
        EXPECT_EQ(twin.EquipmentLevel(), item.at("equipment_level").get<int>());
        EXPECT_EQ(twin.Price(), item.at("price").get<int>());
        EXPECT_EQ(twin.PremiumPrice(), item.at("premium_price").get<int>());
        EXPECT_EQ(twin.IsOpenByDefault(), item.at("is_open_by_default").get<bool>());
        EXPECT_EQ(twin.AllowSuspensionBreaksTuning(), item.at("allow_suspension_breaks_tuning").get<bool>());
        EXPECT_EQ(twin.AllowEngineTransmissionTuning(),
                  item.at("allow_engine_transmission_tuning").get<bool>());
        // The bonuses are fractions as well, so they are narrowed to float before the exact
        // comparison, as with the cars.
        EXPECT_EQ(twin.SuspensionBreaksTuningSpeedBonus(),
                  item.at("suspension_breaks_tuning_speed_bonus").get<float>());
        EXPECT_EQ(twin.EngineTransmissionTuningSpeedBonus(),
                  item.at("engine_transmission_tuning_speed_bonus").get<float>());
        EXPECT_EQ(twin.SubscribersPerRaceBonus(), item.at("subscribers_per_race_bonus").get<float>());
        EXPECT_EQ(twin.VideoShootingSpeedBonus(), item.at("video_shooting_speed_bonus").get<float>());
        EXPECT_EQ(twin.VideoEditingSpeedBonus(), item.at("video_editing_speed_bonus").get<float>());
    }
}

TEST(GarageContent, TheMenuStarterCarriesTheFourGarageWrappers) {
    Engine::Testing::SteppedLoop loop;
    auto starter = Engine::SceneObject::Create("Starter");
    AddMenuGarageWrappers(*starter);
    using namespace Boltwick::Garage::Wrappers;
    auto* cars = starter->GetComponent<DataCarsWrapper>();
    auto* garage = starter->GetComponent<DataGarageWrapper>();
    auto* garages = starter->GetComponent<DataGaragesWrapper>();
    auto* equipment = starter->GetComponent<DataGarageEquipmentWrapper>();
    // Stops the test when a wrapper is missing, because the lines below dereference the pointers.
    ASSERT_TRUE(cars && garage && garages && equipment);
    EXPECT_EQ(cars->group->cars.size(), 15u);
    // An assertion rather than an expectation, since front() on an empty list is undefined.
    ASSERT_EQ(garages->Garages.size(), 4u);
    // The starting garage is the first of the list (the one the server grants).
    EXPECT_EQ(garage->garage, garages->Garages.front());
    EXPECT_EQ(equipment->all.size(), 12u);
}

}  // namespace
