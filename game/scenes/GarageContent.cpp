/*
 * Keeps the cars, garages and equipment as constant tables and turns them into model objects on
 * request. Each table is built on its first use and then only read, while the Make functions copy
 * its rows, in table order, into newly allocated objects, so a caller can change its objects
 * without altering the tables or another caller's set. A garage row contains the plan its scene is
 * built from, so the place counts in the model and in the scene come from one source. GaragePlans
 * extracts those plans once, and GaragePlanOfScene searches them by build index.
 */
#include "game/scenes/GarageContent.h"

#include <cstdint>
#include <string>

#include "tuning/model/TuningIds.h"

namespace Boltwick::Game {

namespace {

using Garage::CarId;
using Garage::DriveType;
using Garage::GarageEquipmentId;
using Garage::GarageEquipmentType;
using Garage::GarageId;
using Halcyra::Enums::ObjectsId;

// One line of the car table. Rows are filled by position, so the member order here is the column
// order there, and a member added in the middle shifts every value after it. In the RookR6 row,
// 5000 and 5 are the prices, 1050, 64, 180, 140 and 900 run from mass to breaks, and 50 is
// subscribers.
struct CarRow {
    CarId id;
    const char* name;
    const char* brand;
    // The premium price is stored, not computed: it is a thousandth of the price in every row but
    // RookR4, which has 5 against 4000.
    std::int32_t price, premiumPrice;
    float mass, enginePower, acceleration, speed, breaks;
    std::int32_t subscribers;
    Engine::Color paint;
    // A plain number that MakeCarTwins casts to ObjectsId. The compiler does not check the cast
    // against the enumerators, so a new row needs a number that the enum really has.
    std::int32_t templateId;
    DriveType driveType;
    // Tuning step ids as plain numbers, cast in the same way; an empty list means the car gets no
    // individual steps.
    std::vector<std::int32_t> steps;
    ObjectsId dummy;
};

// The table is a local static, so it is built on the first call and does not depend on the
// initialisation order of other files. The returned reference stays valid until the program ends.
const std::vector<CarRow>& CarRows() {
    // clang-format off
    static const std::vector<CarRow> rows = {
        {CarId::RookR6, "car_rook_r6", "brand_rook", 5000, 5, 1050, 64, 180, 140, 900, 50,
         {0.72f, 0.12f, 0.1f, 1}, 8, DriveType::RearWheel, {17, 24}, ObjectsId::CarDummy},
        {CarId::RookR8, "car_rook_r8", "brand_rook", 9000, 9, 1000, 75, 220, 155, 1000, 80,
         {0.15f, 0.35f, 0.7f, 1}, 10, DriveType::FrontWheel, {}, ObjectsId::CarDummy},
        {CarId::RookR6_modified, "car_rook_r6_modified", "brand_rook", 14000, 14, 1080, 90, 260, 165, 1200, 120,
         {0.95f, 0.75f, 0.1f, 1}, 9, DriveType::RearWheel, {}, ObjectsId::CarDummy},
        {CarId::Stellan, "car_stellan", "brand_stellan", 22000, 22, 1250, 110, 300, 180, 1500, 180,
         {0.85f, 0.85f, 0.88f, 1}, 11, DriveType::FrontWheel, {}, ObjectsId::CarDummy},
        {CarId::Busik, "car_busik", "brand_busik", 12000, 12, 2100, 80, 150, 120, 800, 150,
         {0.2f, 0.55f, 0.3f, 1}, 12, DriveType::RearWheel, {}, ObjectsId::BigCarDummy},
        {CarId::RookR9, "car_rook_r9", "brand_rook", 18000, 18, 1020, 95, 280, 170, 1300, 150,
         {0.1f, 0.1f, 0.12f, 1}, 14, DriveType::FrontWheel, {23}, ObjectsId::CarDummy},
        {CarId::Sprinta, "car_sprinta", "brand_sprinta", 30000, 30, 1150, 125, 360, 195, 1700, 250,
         {0.9f, 0.3f, 0.05f, 1}, 13, DriveType::FrontWheel, {}, ObjectsId::CarDummy},
        {CarId::RookR5, "car_rook_r5", "brand_rook", 7000, 7, 1030, 68, 200, 145, 950, 60,
         {0.55f, 0.6f, 0.65f, 1}, 36, DriveType::RearWheel, {21}, ObjectsId::CarDummy},
        {CarId::Voltbox, "car_voltbox", "brand_voltbox", 45000, 45, 1400, 160, 430, 205, 2000, 350,
         {0.95f, 0.95f, 0.95f, 1}, 46, DriveType::RearWheel, {}, ObjectsId::CarDummy},
        {CarId::Zenith, "car_zenith", "brand_zenith", 60000, 60, 1350, 190, 480, 220, 2300, 450,
         {0.6f, 0.05f, 0.1f, 1}, 43, DriveType::RearWheel, {}, ObjectsId::CarDummy},
        {CarId::Ridge, "car_ridge", "brand_ridge", 38000, 38, 1700, 150, 380, 185, 1900, 300,
         {0.3f, 0.3f, 0.25f, 1}, 45, DriveType::FourWheel, {19, 25}, ObjectsId::CarDummy},
        {CarId::Carrio, "car_carrio", "brand_carrio", 52000, 52, 1300, 175, 450, 210, 2200, 400,
         {0.05f, 0.2f, 0.45f, 1}, 44, DriveType::RearWheel, {20}, ObjectsId::CarDummy},
        {CarId::Pavo, "car_pavo", "brand_pavo", 85000, 85, 1250, 230, 560, 235, 2700, 600,
         {0.98f, 0.8f, 0, 1}, 42, DriveType::RearWheel, {22}, ObjectsId::CarDummy},
        {CarId::Marlo, "car_marlo", "brand_marlo", 120000, 120, 1450, 280, 640, 250, 3000, 800,
         {0.08f, 0.08f, 0.08f, 1}, 55, DriveType::FourWheel, {}, ObjectsId::CarDummy},
        {CarId::RookR4, "car_rook_r4", "brand_rook", 4000, 5, 980, 55, 160, 130, 850, 40,
         {0.4f, 0.25f, 0.15f, 1}, 57, DriveType::RearWheel, {}, ObjectsId::CarDummy},
    };
    // clang-format on
    return rows;
}

// One line of the garage table, with the plan as a nested brace group. In {{Garage1, 7, 3, 3},
// "garage_1", 40000, 40, 8, false} the scene index is 7, there are 3 car places and 3 employee
// places, then come the prices, 8 equipment places and the closed state.
struct GarageRow {
    GaragePlan plan;
    const char* name;
    std::int32_t price, premiumPrice;
    std::int32_t equipmentPlaces;
    bool isOpenByDefault;
};

// The row order becomes the order of both GaragePlans and MakeGarageTwins. Scene indices must
// differ between rows, because the lookup by scene stops at the first match.
const std::vector<GarageRow>& GarageRows() {
    static const std::vector<GarageRow> rows = {
        {{GarageId::Garage0, 6, 2, 2}, "garage_0", 0, 0, 4, true},
        {{GarageId::Garage1, 7, 3, 3}, "garage_1", 40000, 40, 8, false},
        {{GarageId::Garage2, 8, 4, 4}, "garage_2", 120000, 120, 12, false},
        {{GarageId::Garage3, 9, 6, 5}, "garage_3", 300000, 300, 12, false},
    };
    return rows;
}

// One line of the equipment table. Three bools and five floats stand side by side, so swapped
// columns would still compile. For Lifter2, "false, true, false" means not open by default,
// suspension and breaks allowed, engine and transmission not allowed.
struct EquipmentRow {
    GarageEquipmentId id;
    const char* name;
    GarageEquipmentType type;
    std::int32_t level, price, premiumPrice;
    bool isOpenByDefault, allowsSuspensionAndBreaks, allowsEngineAndTransmission;
    // The bonuses, again by position: Cameras2 has 0, 0, 5, 15, 0, which is 5 for subscribers per
    // race, 15 for video shooting and nothing for the other three.
    float suspensionAndBreaksBonus, engineAndTransmissionBonus, subscribersPerRace, videoShooting,
        videoEditing;
};

// Every kind has levels 1 to 3 in rising order. Level 1 costs nothing, is open by default and
// gives no bonus, which fits the level 1 that MakeGarageTwins sets for each kind in a new garage.
const std::vector<EquipmentRow>& EquipmentRows() {
    using T = GarageEquipmentType;
    // clang-format off
    static const std::vector<EquipmentRow> rows = {
        {GarageEquipmentId::Lifter1, "equipment_lifter_1", T::Lifters, 1, 0, 0, true, true, false,
         0, 0, 0, 0, 0},
        {GarageEquipmentId::Lifter2, "equipment_lifter_2", T::Lifters, 2, 8000, 8, false, true, false,
         10, 0, 0, 0, 0},
        {GarageEquipmentId::Lifter3, "equipment_lifter_3", T::Lifters, 3, 20000, 20, false, true, false,
         20, 0, 0, 0, 0},
        {GarageEquipmentId::Workbrench1, "equipment_workbrench_1", T::Workbrencehs, 1, 0, 0, true, false, true,
         0, 0, 0, 0, 0},
        {GarageEquipmentId::Workbrench2, "equipment_workbrench_2", T::Workbrencehs, 2, 7000, 7, false, false, true,
         0, 10, 0, 0, 0},
        {GarageEquipmentId::Workbrench3, "equipment_workbrench_3", T::Workbrencehs, 3, 18000, 18, false, false, true,
         0, 20, 0, 0, 0},
        {GarageEquipmentId::Computers1, "equipment_computers_1", T::Computers, 1, 0, 0, true, false, false,
         0, 0, 0, 0, 0},
        {GarageEquipmentId::Computers2, "equipment_computers_2", T::Computers, 2, 6000, 6, false, false, false,
         0, 0, 0, 0, 15},
        {GarageEquipmentId::Computers3, "equipment_computers_3", T::Computers, 3, 15000, 15, false, false, false,
         0, 0, 0, 0, 30},
        {GarageEquipmentId::Cameras1, "equipment_cameras_1", T::Cameras, 1, 0, 0, true, false, false,
         0, 0, 0, 0, 0},
        {GarageEquipmentId::Cameras2, "equipment_cameras_2", T::Cameras, 2, 6000, 6, false, false, false,
         0, 0, 5, 15, 0},
        {GarageEquipmentId::Cameras3, "equipment_cameras_3", T::Cameras, 3, 15000, 15, false, false, false,
         0, 0, 10, 30, 0},
    };
    // clang-format on
    return rows;
}

}  // namespace

const std::vector<GaragePlan>& GaragePlans() {
    // The lambda runs once, on the first call. The vector is constant afterwards, so its elements
    // never move and GaragePlanOfScene can hand out their addresses.
    static const std::vector<GaragePlan> plans = [] {
        std::vector<GaragePlan> out;
        for (const auto& row : GarageRows()) out.push_back(row.plan);
        return out;
    }();
    return plans;
}

// Index 8 gives Garage2 with 4 car and 4 employee places; index 5 matches no row and gives null,
// which callers have to check. The plan belongs to the static list and must not be deleted.
const GaragePlan* GaragePlanOfScene(int sceneId) {
    for (const auto& plan : GaragePlans())
        if (plan.SceneId == sceneId) return &plan;
    return nullptr;
}

std::shared_ptr<Garage::ScriptableCarsGroup> MakeCarTwins() {
    auto group = std::make_shared<Garage::ScriptableCarsGroup>();
    for (const auto& row : CarRows()) {
        auto car = std::make_shared<Garage::ScriptableCar>();
        car->id = row.id;
        car->carName = row.name;
        // Each car gets a brand object of its own. RookR6 and RookR8 therefore have equal brand
        // names but different brand pointers, so brands must be compared by name.
        car->brand = std::make_shared<Garage::ScriptableBrand>();
        car->brand->name = row.brand;
        // Cars have no open column: all of them start open, whatever their price.
        car->isOpenByDefault = true;
        car->isOpen = true;
        car->price = row.price;
        car->premiumPrice = row.premiumPrice;
        car->templateId = static_cast<ObjectsId>(row.templateId);
        car->dummyTemplateId = row.dummy;
        // Keeps the order of the row, so RookR6 gets steps 17 and 24 in that order.
        for (const auto step : row.steps)
            car->individualTuningSteps.push_back(static_cast<Tuning::TuningStepId>(step));
        car->mass = row.mass;
        car->enginePower = row.enginePower;
        car->acceleration = row.acceleration;
        car->speed = row.speed;
        car->breaks = row.breaks;
        car->subscribers = row.subscribers;
        car->paintColor = row.paint;
        car->driveType = row.driveType;
        // The same starting wheels for every car, which is why the table has no column for them.
        car->wheelsId = Tuning::TuningId::Wheels0;
        // The move leaves the local pointer null, so this has to remain the last use of car in the
        // loop.
        group->cars.push_back(std::move(car));
    }
    return group;
}

std::vector<std::shared_ptr<Garage::ScriptableGarage>> MakeGarageTwins() {
    std::vector<std::shared_ptr<Garage::ScriptableGarage>> garages;
    for (const auto& row : GarageRows()) {
        auto garage = std::make_shared<Garage::ScriptableGarage>();
        garage->id = row.plan.Id;
        garage->name = row.name;
        // The name is made a std::string first because two character pointers cannot be added.
        // "garage_1" becomes "garage_1_description".
        garage->description = std::string(row.name) + "_description";
        garage->price = row.price;
        garage->premiumPrice = row.premiumPrice;
        garage->sceneId = row.plan.SceneId;
        // Equipment places come from the row itself, while the scene index and the car and
        // employee places come from its plan.
        garage->equipmentSlotsCount = row.equipmentPlaces;
        garage->employersSlotsCount = row.plan.EmployeePlaces;
        garage->carSlotsCount = row.plan.CarPlaces;
        garage->liftersLevel = garage->workbrenchesLevel = garage->computersLevel = garage->camerasLevel = 1;
        garage->isOpenByDefault = row.isOpenByDefault;
        // The current state starts equal to the default, so only Garage0 begins open.
        garage->isOpen = row.isOpenByDefault;
        garages.push_back(std::move(garage));
    }
    return garages;
}

std::vector<std::shared_ptr<Garage::ScriptableGarageEquipment>> MakeEquipmentTwins() {
    std::vector<std::shared_ptr<Garage::ScriptableGarageEquipment>> items;
    for (const auto& row : EquipmentRows()) {
        auto item = std::make_shared<Garage::ScriptableGarageEquipment>();
        item->id = row.id;
        item->name = row.name;
        item->description = std::string(row.name) + "_description";
        item->isOpenByDefault = row.isOpenByDefault;
        // As with the garages, the current state starts from the default, which opens the four
        // level 1 items.
        item->isOpen = row.isOpenByDefault;
        item->type = row.type;
        item->equipmentLevel = row.level;
        item->price = row.price;
        item->premiumPrice = row.premiumPrice;
        item->allowsSuspensionAndBreaksTuning = row.allowsSuspensionAndBreaks;
        item->allowsEngineAndTransmissionTuning = row.allowsEngineAndTransmission;
        item->suspensionAndBreaksTuningSpeedBonus = row.suspensionAndBreaksBonus;
        item->engineAndTransmissionTuningSpeedBonus = row.engineAndTransmissionBonus;
        item->subscribersPerRaceBonus = row.subscribersPerRace;
        item->videoShootingSpeedBonus = row.videoShooting;
        item->videoEditingSpeedBonus = row.videoEditing;
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace Boltwick::Game
