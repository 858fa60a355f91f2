// The garage catalogue model: the lookups over cars and garages, what the constructors start
// with, the sale value in single precision, the free-place tests and the garage card's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/ui/Sprite.h"
#include "framework/core/Core.h"
#include "garage/model/Car.h"
#include "garage/model/CarsExtensions.h"
#include "garage/model/Garage.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEquipment.h"
#include "garage/model/GaragesExtensions.h"
#include "garage/model/ScriptableCar.h"
#include "garage/model/ScriptableGarage.h"

namespace Boltwick::Garage {
namespace {

using Extensions::CarsExtensions;
using Extensions::GaragesExtensions;
using Halcyra::Enums::ObjectsId;

// A brand with a fixed name, enough for building a car without loading a catalogue.
class NamedBrand final : public IBrand {
public:
    const std::string& Name() const override { return name; }
    std::string name = "brand_rook";
};

// Builds a car in which only the id, price, open flag and dummy vary; the name follows from the
// id, so car 3 is "car_3". The rest are fixed fillers.
std::shared_ptr<Car> MakeCar(std::int32_t id, std::int32_t price = 1000, bool openByDefault = false,
                             ObjectsId dummy = ObjectsId::CarDummy) {
    return std::make_shared<Car>(
        id, "car_" + std::to_string(id), openByDefault, std::make_shared<NamedBrand>(), price, 5, false,
        1050.0f, 64.0f, 180.0f, 140.0f, 900.0f, 50, Engine::Color(0.72f, 0.12f, 0.1f, 1.0f),
        ObjectsId::CarDummy, DriveType::RearWheel,
        std::vector<Tuning::TuningStepId>{static_cast<Tuning::TuningStepId>(17)}, dummy);
}

// Only the id and the number of car places vary. This uses the constructor without an icon, and
// the garage starts open, not owned and buyable.
std::shared_ptr<Garage> MakeGarage(std::uint16_t id, std::int32_t carSlots = 2) {
    return std::make_shared<Garage>(id, "garage", "garage_description", 0, 0, false, true, false, 6, 4, 2,
                                    carSlots, 1, 1, 1, 1);
}

// A scene Core holding the given data components.
class GarageCore : public ::testing::Test {
protected:
    // Made anew for each test. The lookups are not handed this Core; they find it themselves once
    // a test has added data to it.
    std::shared_ptr<Halcyra::Core> core = Halcyra::Core::Create();
};

TEST_F(GarageCore, CarLookupsFindTheFirstMatchOrNothing) {
    const auto first = MakeCar(3), second = MakeCar(3), other = MakeCar(5);
    // The car with another id stands first, so a lookup that just returned the first element would
    // fail.
    const CarsExtensions::Cars cars{other, first, second};
    const CarsExtensions::Cars empty;
    struct Case {
        const char* what;
        std::int32_t id;
        const CarsExtensions::Cars* array;
        // Compared as a shared pointer, so the two cars with id 3 count as different and only the
        // first one passes.
        std::shared_ptr<Car> expected;
    } cases[] = {
        {"two cars of one id: the first", 3, &cars, first},
        {"an id no car has", 9, &cars, nullptr},
        {"an empty array", 3, &empty, nullptr},
        {"the missing-id number", MissingId, &cars, nullptr},
        {"no array and no DataCars in the Core", 3, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CarsExtensions::GetCarWithId(c.id, c.array), c.expected);
    }
    // The enum overload looks up the same numbers: Busik stands for id 5 here.
    EXPECT_EQ(CarsExtensions::GetCarWithId(CarId::Busik, &cars), other);

    // Without an array the lookups read the Core's DataCars; one without All finds nothing.
    auto data = core->Add(std::make_shared<DataCars>());
    EXPECT_EQ(CarsExtensions::GetCarWithId(3), nullptr);
    data->All = CarsExtensions::Cars{other, first};
    EXPECT_EQ(CarsExtensions::GetCarWithId(3), first);
    EXPECT_EQ(CarsExtensions::GetCarWithId(CarId::Busik), other);
}

TEST_F(GarageCore, OwnedCarLookupAndSaleValue) {
    // With no car data at all, the lookup gives null and the cost is 0; neither may fail.
    EXPECT_EQ(CarsExtensions::GetCarWithThisInstanceId(12), nullptr) << "no DataCars";
    EXPECT_EQ(CarsExtensions::GetCarCost(12), 0);

    auto data = core->Add(std::make_shared<DataCars>());
    // The value is (price + parts) * 0.8 without its fraction: 999 gives 799.2, so 799, and 1000 +
    // 250 gives 1000. In the last row 123456789 becomes 123456792 as a float, and the product,
    // where floats are 8 apart, lands on 98765432; double precision would give 98765431.
    const struct Case {
        const char* what;
        std::int32_t price;
        std::int32_t parts;
        std::int32_t expected;
    } cases[] = {
        {"truncated toward zero", 999, 0, 799},
        {"parts count with the car", 1000, 250, 1000},
        // 10000001 * 0.8 is 8000000.8 in double precision; as a float the sum is 10000001 and
        // the product rounds to 8000001.
        {"the sum is taken as a float", 10'000'001, 0, 8'000'001},
        {"and so is the product", 123'456'789, 0, 98'765'432},
    };
    std::int32_t instance = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds its car under a new instance id, from 101 to 104, so the entries never
        // collide in Owned.
        ++instance;
        data->Owned.Add(instance, MakeCar(1, c.price));
        // The answer is c.parts only for the car in question and 7 for any other, so asking with a
        // wrong id would change the sum. The function holds references to this pass's variables;
        // the next pass replaces it, and the empty one after the loop removes the last.
        CarsExtensions::SetInstalledPartsPrice(
            [&](std::int32_t car) { return car == instance ? c.parts : 7; });
        EXPECT_EQ(CarsExtensions::GetCarWithThisInstanceId(instance)->Price(), c.price);
        EXPECT_EQ(CarsExtensions::GetCarCost(instance), c.expected);
    }
    // Without anything telling the installed parts, a car counts none.
    CarsExtensions::SetInstalledPartsPrice({});
    // Car 102 is the one that cost 1000 with 250 in parts. With the parts source gone, only 1000 *
    // 0.8 = 800 is left.
    EXPECT_EQ(CarsExtensions::GetCarCost(102), 800);
    EXPECT_EQ(CarsExtensions::GetCarWithThisInstanceId(MissingId), nullptr);
    EXPECT_EQ(CarsExtensions::GetCarCost(MissingId), 0);

    // An explicit map is read instead of the Core's.
    CarsExtensions::OwnedCars own(2);
    const auto mine = MakeCar(8);
    // MissingId is an ordinary key in this map, which shows that the lookup does not turn it away
    // beforehand; above it found nothing only because no car was stored under it.
    own.Add(MissingId, mine);
    EXPECT_EQ(CarsExtensions::GetCarWithThisInstanceId(MissingId, &own), mine);
}

TEST(GarageModel, ConstructorsStartAsTheCatalogueExpects) {
    const auto car = MakeCar(4, 1000, true, ObjectsId::BigCarDummy);
    EXPECT_TRUE(car->IsOpen());
    EXPECT_FALSE(car->IsOwned());
    // A new car already has wheels 63, while its engine, transmission, suspension and brakes start
    // at 0.
    EXPECT_EQ(car->WheelsId(), 63);
    for (const std::int32_t part :
         {car->EngineId(), car->TransmissionId(), car->SuspensionId(), car->BreaksId()})
        EXPECT_EQ(part, 0);
    EXPECT_EQ(car->ProductName(), car->Name());
    EXPECT_TRUE(car->ProductDescription().empty());
    EXPECT_FALSE(car->ProductIcon());
    EXPECT_FALSE(car->IsNotBuyable()) << "the flag is stored as given";
    // What makes a car big is the last constructor argument: both cars have the same CarDummy in
    // the earlier place, and only this one ends with BigCarDummy.
    EXPECT_TRUE(CarsExtensions::IsBigCar(*car));
    EXPECT_FALSE(CarsExtensions::IsBigCar(*MakeCar(5)));
    // Lock changes the current state only; the default from the catalogue stays as it was.
    car->Lock();
    EXPECT_FALSE(car->IsOpen());
    EXPECT_TRUE(car->IsOpenByDefault());
    car->Own();
    EXPECT_TRUE(car->IsOwned());
    EXPECT_FALSE(MakeCar(6, 1000, false)->IsOpen());

    auto* icon = Engine::Assets::Add(Engine::Sprite::Create("garage_icon", {64, 64}));
    // 65535 is the largest id that fits in sixteen bits, so any narrowing to a signed type would
    // show.
    const Garage withIcon(65535, "g", "d", 10, 1, true, icon, false, true, 7, 4, 2, 3, 1, 2, 3, 4);
    EXPECT_EQ(withIcon.Id(), 65535);
    EXPECT_EQ(withIcon.Icon().Get(), icon);
    EXPECT_EQ(withIcon.ProductIcon().Get(), icon);
    // A garage keeps its own description but offers none as a product, unlike the equipment below.
    EXPECT_TRUE(withIcon.ProductDescription().empty());
    EXPECT_EQ(withIcon.Description(), "d");
    EXPECT_TRUE(withIcon.IsOwned());
    EXPECT_FALSE(withIcon.IsOpen());
    EXPECT_TRUE(withIcon.IsNotBuyable());
    // The constructor without an icon must leave both icon getters empty.
    const auto plain = MakeGarage(2);
    EXPECT_FALSE(plain->Icon());
    EXPECT_FALSE(plain->ProductIcon());
    EXPECT_TRUE(plain->IsOpen());

    // The five bonuses get five different values, so a swap of any two is caught by the checks at
    // the end.
    const GarageEquipment item(12, "cameras_3", "cameras_3_description", icon, true, 900, 9, false, true,
                               GarageEquipmentType::Cameras, 3, false, true, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f);
    EXPECT_EQ(item.Id(), 12);
    EXPECT_EQ(item.ProductName(), "cameras_3");
    EXPECT_EQ(item.ProductDescription(), "cameras_3_description");
    EXPECT_EQ(item.ProductIcon().Get(), icon);
    EXPECT_TRUE(item.IsOpen());
    // The constructor takes the bonuses in another order than the face lists them.
    EXPECT_EQ(item.SuspensionBreaksTuningSpeedBonus(), 1.0f);
    EXPECT_EQ(item.EngineTransmissionTuningSpeedBonus(), 2.0f);
    EXPECT_EQ(item.SubscribersPerRaceBonus(), 3.0f);
    EXPECT_EQ(item.VideoEditingSpeedBonus(), 4.0f);
    EXPECT_EQ(item.VideoShootingSpeedBonus(), 5.0f);
}

TEST_F(GarageCore, GarageLookupByTheSixteenBitId) {
    const auto none = MakeGarage(0), first = MakeGarage(1), again = MakeGarage(1);
    // Two garages share id 1, so the result also shows that the first match wins.
    const GaragesExtensions::Garages garages{first, again};
    EXPECT_EQ(GaragesExtensions::GetGarageWithId(GarageId::Garage0, &garages), first);
    // None is looked up as plain id 0. It gives null here only because no garage in this list has
    // that id; the next list has one, and it is found.
    EXPECT_EQ(GaragesExtensions::GetGarageWithId(GarageId::None, &garages), nullptr);
    const GaragesExtensions::Garages withZero{first, none};
    EXPECT_EQ(GaragesExtensions::GetGarageWithId(GarageId::None, &withZero), none)
        << "a garage really with id 0";
    // The explicit sixteen-bit type picks the overload that takes a number instead of the enum.
    EXPECT_EQ(GaragesExtensions::GetGarageWithId(std::uint16_t{1}), nullptr) << "no DataGarages";
    auto data = core->Add(std::make_shared<DataGarages>());
    // Registered data without its Values must behave like no data at all.
    EXPECT_EQ(GaragesExtensions::GetGarageWithId(std::uint16_t{1}), nullptr) << "no Values";
    data->Values = withZero;
    EXPECT_EQ(GaragesExtensions::GetGarageWithId(std::uint16_t{1}), first);
}

TEST_F(GarageCore, FreePlacesNeedAPositiveCount) {
    // With no slots registered, each answer is false, even when a real context object is passed.
    EXPECT_FALSE(GaragesExtensions::IsHaveFreeCarSlots(this));
    EXPECT_FALSE(GaragesExtensions::IsHaveFreeEmployerSlots(this));
    EXPECT_FALSE(GaragesExtensions::IsHaveFreeEquipmentSlots(this));

    auto registered = core->Add(std::make_shared<DataGarageSlots>());
    // Across the rows each of the three counts takes a negative, a zero and a positive value, and
    // the first three rows give each count a different sign, so reading the wrong field fails.
    const struct Case {
        std::int32_t cars, employers, equipment;
    } cases[] = {{1, 0, -1}, {0, -1, 1}, {-1, 1, 0}, {3, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cars << "," << c.employers << "," << c.equipment);
        registered->FreeCarSlots = c.cars;
        registered->FreeEmployerSlots = c.employers;
        registered->FreeEquipmentSlots = c.equipment;
        // The context may be null: the registered slots are still found.
        EXPECT_EQ(GaragesExtensions::IsHaveFreeCarSlots(nullptr), c.cars > 0);
        EXPECT_EQ(GaragesExtensions::IsHaveFreeEmployerSlots(nullptr), c.employers > 0);
        EXPECT_EQ(GaragesExtensions::IsHaveFreeEquipmentSlots(nullptr), c.equipment > 0);
    }
    // Given slots are read instead of the registered ones.
    DataGarageSlots given;
    given.FreeCarSlots = 1;
    registered->FreeCarSlots = 0;
    EXPECT_TRUE(GaragesExtensions::IsHaveFreeCarSlots(nullptr, &given));
    // The registered employer count is still 3 from the last row, so a false answer proves that
    // the given slots were read.
    EXPECT_FALSE(GaragesExtensions::IsHaveFreeEmployerSlots(nullptr, &given));
}

TEST(GarageModel, TheCardShowsCarEmployeeAndEquipmentPlaces) {
    // No garage gives no list at all, which is not the same as an empty one.
    EXPECT_EQ(GaragesExtensions::GetProperties(nullptr), std::nullopt);
    // The counts 8, 6, 4 and 12 all differ. The card must show 12 car, 4 employee and 6 equipment
    // places, in that order and not in the constructor's, and leave out the 8.
    const Garage garage(3, "garage_2", "", 0, 0, false, true, false, 8, 6, 4, 12, 1, 1, 1, 1);
    const auto rows = GaragesExtensions::GetProperties(&garage);
    ASSERT_TRUE(rows);
    // Stops the test here if the size is wrong, because the loop below reads three rows by index.
    ASSERT_EQ(rows->size(), 3u);
    const std::pair<std::string, std::string> expected[] = {
        {"car_slots_count", "12"}, {"employers_slots_count", "4"}, {"equipment_slots_count", "6"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*rows)[i].Title, expected[i].first);
        EXPECT_EQ((*rows)[i].Value, expected[i].second);
    }
}

TEST(GarageModel, EditorTwinsReadTheirFields) {
    auto brand = std::make_shared<ScriptableBrand>();
    brand->name = "brand_zenith";
    auto car = std::make_shared<ScriptableCar>();
    car->id = CarId::Zenith;
    car->carName = "car_zenith";
    car->brand = brand;
    car->isBuyable = true;
    // CarId::Zenith is stored as the enum and read back as its number, 10.
    EXPECT_EQ(car->Id(), 10);
    EXPECT_EQ(car->ProductName(), "car_zenith");
    EXPECT_EQ(car->Brand()->Name(), "brand_zenith");
    EXPECT_TRUE(car->IsNotBuyable()) << "a ticked isBuyable means not buyable";
    // Differs from the runtime Car, whose wheels start at 63.
    EXPECT_EQ(car->WheelsId(), 0) << "no stock-wheels default on the editor twin";
    car->Own();
    car->Unlock();
    // Own and Unlock write straight to the public fields, so the changed state is what the editor
    // object itself holds.
    EXPECT_TRUE(car->isOwned);
    EXPECT_TRUE(car->isOpen);

    ScriptableCarsGroup group;
    group.cars = {car};
    ASSERT_EQ(group.Cars().size(), 1u);
    // The group hands out the same car object, not a copy.
    EXPECT_EQ(group.Cars()[0].get(), car.get());

    ScriptableGarage garage;
    // The field is wider than the scene id it gives: only the low sixteen bits are kept, so 65536
    // + 7 reads as 7.
    garage.sceneId = 65536 + 7;
    garage.isNotNotBuyable = true;
    garage.SetCamerasLevel(3);
    EXPECT_EQ(garage.SceneId(), 7);
    EXPECT_TRUE(garage.IsNotBuyable());
    EXPECT_EQ(garage.camerasLevel, 3);

    auto lifter = std::make_shared<ScriptableGarageEquipment>();
    // Equipment starts at level 1 without anything being set.
    EXPECT_EQ(lifter->EquipmentLevel(), 1);
    lifter->isBuyable = true;
    EXPECT_TRUE(lifter->IsNotBuyable());
    ScriptableGarageEquipmentGroup lifters;
    lifters.equipments = {lifter};
    EXPECT_EQ(lifters.Equipments()[0].get(), lifter.get());
    // Having equipment in the group does not select one; the current one stays null.
    EXPECT_EQ(lifters.CurrentEquipment(), nullptr);
}

TEST(GarageModel, ANewDataCarsHasEmptyListsAndRoomForTen) {
    const DataCars data;
    // All is unset, not merely empty, and the lookups must cope with that state. Owned has room
    // for ten cars set aside but holds none.
    EXPECT_FALSE(data.All);
    EXPECT_TRUE(data.Opened.empty());
    EXPECT_TRUE(data.NotOwned.empty());
    EXPECT_EQ(data.Owned.Count(), 0);
    EXPECT_EQ(data.Owned.Capacity(), 10);
    EXPECT_FALSE(data.CarConfigs);
    EXPECT_FALSE(data.CarsEntities);
}

}  // namespace
}  // namespace Boltwick::Garage
