// Garage equipment: the lifter groups with their current and next level, the levels in the array
// and the list form, the card rows of a bonus, the bonus sums as tuning and the channel combine
// them, the garage's levels and scene objects as items are bought and reloaded, the purchase held
// twice, and the backend load with an item the catalogue lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "career/model/CareerEvents.h"
#include "career/model/DataEmployers.h"
#include "career/model/Employer.h"
#include "engine/base/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebTransport.h"
#include "engine/render/Assets.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/entities/Entity.h"
#include "garage/GarageEquipmentBuySellSystem.h"
#include "garage/GarageEquipmentManagingSystem.h"
#include "garage/GarageEquipmentServerSyncSystem.h"
#include "garage/GarageEquipmentSlotsSystem.h"
#include "garage/GarageInitEquipmentSystem.h"
#include "garage/model/Garage.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEquipment.h"
#include "garage/model/GarageEquipmentExtensions.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/tests/GarageTestSupport.h"
#include "http_client/HTTPv2.h"
#include "shell/Localizator.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace {

using namespace Boltwick::Garage;
using namespace GarageTesting;
using Boltwick::Backend::HTTP::HTTPv2;
using Boltwick::Career::DataEmployers;
using Boltwick::Career::Employer;
using Boltwick::Career::IEmployer;
using Boltwick::Garage::Extensions::GarageEquipmentExtensions;
using Id = GarageEquipmentId;
using Type = GarageEquipmentType;
using Equipments = GarageEquipmentExtensions::Equipments;
using Reply = Engine::ScriptedWebTransport::Reply;

// Exercises garage equipment in three stages: helper functions on a hand-made catalogue, the
// equipment systems in a started scene, and the load from a scripted backend. Item and Catalogue
// make twelve items in id order, so the item with id n stands at index n - 1, and the tests rely
// on that. The scene tests send events and read back levels, visible objects and free slots.
// Bonuses carries an item's optional values; its field order matters, because one test fills it by
// position and others by designated initializers.
struct Bonuses {
    float suspensionBrakes = 0;
    float engineTransmission = 0;
    float subscribers = 0;
    float videoEditing = 0;
    float videoShooting = 0;
    bool allowSuspensionBrakes = false;
    bool allowEngineTransmission = false;
};

// The five bonuses are neighbouring floats in the constructor call, so two swapped arguments would
// still compile. Keep the order here in step with GarageEquipment.
std::shared_ptr<GarageEquipment> Item(Id id, Type type, int level, Bonuses b = {}) {
    return std::make_shared<GarageEquipment>(
        static_cast<std::uint16_t>(id), "item", "", Engine::Ref<Engine::Sprite>(), false, 1000, 1, false,
        level <= 1, type, level, b.allowSuspensionBrakes, b.allowEngineTransmission, b.suspensionBrakes,
        b.engineTransmission, b.subscribers, b.videoEditing, b.videoShooting);
}

// The catalogue as the backend lists it: Lifter1 to Cameras3.
Equipments Catalogue() {
    Equipments all;
    const Type kinds[] = {Type::Lifters, Type::Workbrencehs, Type::Computers, Type::Cameras};
    // The id is kind * 3 + level: the third kind (kind 2) at level 2 gives 8, which is Computers2
    // and lands at index 7. Reordering the kinds or the loops would break that link.
    for (int kind = 0; kind < 4; ++kind)
        for (int level = 1; level <= 3; ++level)
            all.push_back(Item(static_cast<Id>(kind * 3 + level), kinds[kind], level));
    return all;
}

// Only the id, the five tuning bonuses and the daily revenue vary between employees, because these
// are what the bonus sums use.
std::shared_ptr<Employer> Staff(int id, float engine, float transmission, float suspension, float brakes,
                                float body, int revenue) {
    return std::make_shared<Employer>(id, 0.0f, Halcyra::Enums::ObjectsId::None, "employee", "",
                                      Boltwick::Career::EmployerSpecialization::CarMechanic,
                                      Engine::Ref<Engine::Sprite>(), false, 100, 1, false, engine,
                                      transmission, suspension, brakes, body, revenue);
}

// A missing item reads as 0, so a row that expects nothing can be compared as a plain number
// instead of needing a null check.
int IdOf(const std::shared_ptr<IGarageEquipment>& item) {
    return item != nullptr ? item->Id() : 0;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error, so a wrong path shows up later as missing texts.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GarageEquipmentGroups, RunFromTheLastCatalogueItemOfAKindToTheFirst) {
    const Equipments all = Catalogue();
    GarageEquipmentExtensions::Groups groups;
    Systems::GarageEquipmentServerSyncSystem::AddGroups(all, groups);

    // Must hold before the next line, which takes four keys by iterator without checking the size.
    ASSERT_EQ(groups.Count(), 4);
    const std::vector<Type> kinds(groups.Keys().begin(), groups.Keys().begin() + 4);
    // The catalogue ends with Cameras3 and the groups are filled from its end, so cameras come
    // first and lifters last. Inside the lifter group the order is likewise level 3, 2, 1, that is
    // indexes 2, 1, 0.
    EXPECT_EQ(kinds, (std::vector<Type>{Type::Cameras, Type::Computers, Type::Workbrencehs, Type::Lifters}));
    const auto lifters = groups.GetValue(Type::Lifters);
    ASSERT_EQ(lifters.size(), 3u);
    EXPECT_EQ(lifters[0], all[2]);
    EXPECT_EQ(lifters[1], all[1]);
    EXPECT_EQ(lifters[2], all[0]);
}

// One set of owned items with the current and next lifter expected from it; Id::None stands for no
// item.
struct LevelCase {
    std::vector<Id> owned;
    Id current;
    Id next;
    const char* proves;
};

class LifterLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LifterLevels, TheCurrentIsTheHighestOwnedAndTheNextTheOneAboveIt) {
    const Equipments all = Catalogue();
    // The list is const but the items it points to are not, so Own() works here. The groups hold
    // the same pointers and therefore see the ownership.
    for (const Id id : GetParam().owned) all[static_cast<std::size_t>(id) - 1]->Own();
    GarageEquipmentExtensions::Groups groups;
    Systems::GarageEquipmentServerSyncSystem::AddGroups(all, groups);
    const auto lifters = groups.GetValue(Type::Lifters);

    // With only Lifter2 owned the group reads 3, 2, 1: the current item is 2 and the next is 3,
    // although level 1 was skipped. With nothing owned there is no next item either, not even
    // Lifter1.
    EXPECT_EQ(IdOf(GarageEquipmentExtensions::GetCurrentEquipment(&lifters)),
              static_cast<int>(GetParam().current));
    EXPECT_EQ(IdOf(GarageEquipmentExtensions::GetNextLevelEquipment(&lifters)),
              static_cast<int>(GetParam().next));
    // Through any lifter's group: the same answer.
    EXPECT_EQ(IdOf(GarageEquipmentExtensions::GetNextLevelEquipment(all[0].get(), &groups)),
              static_cast<int>(GetParam().next));
}

// The last row owns Cameras3 to show that a higher level of another kind leaves the lifters'
// answer at level 2.
INSTANTIATE_TEST_SUITE_P(
    GarageEquipment, LifterLevels,
    ::testing::Values(
        LevelCase{{}, Id::None, Id::None, "nothing owned: neither"},
        LevelCase{{Id::Lifter1}, Id::Lifter1, Id::Lifter2, "the start level"},
        LevelCase{{Id::Lifter1, Id::Lifter2}, Id::Lifter2, Id::Lifter3, "the middle level"},
        LevelCase{{Id::Lifter2}, Id::Lifter2, Id::Lifter3, "the middle level alone"},
        LevelCase{{Id::Lifter1, Id::Lifter2, Id::Lifter3}, Id::Lifter3, Id::None, "the top: no next"},
        LevelCase{{Id::Lifter2, Id::Cameras3}, Id::Lifter2, Id::Lifter3, "another kind owned"}));

TEST(GarageEquipmentGroups, TheParentGroupIsTheFirstHoldingTheKind) {
    const Equipments all = Catalogue();
    GarageEquipmentExtensions::Groups groups;
    Systems::GarageEquipmentServerSyncSystem::AddGroups(all, groups);

    // Index 10 is Cameras2, the middle of its group, so the group must be found through the kind
    // and not through its first item.
    const auto cameras = GarageEquipmentExtensions::GetParentGroup(all[10].get(), &groups);
    ASSERT_TRUE(cameras.has_value());
    EXPECT_EQ(*cameras, groups.GetValue(Type::Cameras));
    // No catalogue item has the kind None, so there is no group to return and, below, no next
    // level.
    const auto none = Item(Id::None, Type::None, 1);
    EXPECT_FALSE(GarageEquipmentExtensions::GetParentGroup(none.get(), &groups).has_value());
    EXPECT_EQ(GarageEquipmentExtensions::GetNextLevelEquipment(none.get(), &groups), nullptr);
    EXPECT_FALSE(GarageEquipmentExtensions::GetParentGroup(nullptr, &groups).has_value());
    // Without groups given and without a Core, there are none.
    EXPECT_FALSE(GarageEquipmentExtensions::GetParentGroup(all[0].get()).has_value());
}

// The two level functions differ in where they start: the array form counts from 0 and the list
// form from 1. With nothing owned they therefore answer 0 and 1, while an owned item gives the
// same level in both.
struct EquipmentLevelCase {
    std::vector<Id> owned;
    bool noArray;
    Type type;
    int arrayLevel;
    int listLevel;
    const char* proves;
};

class EquipmentLevel : public ::testing::TestWithParam<EquipmentLevelCase> {};

TEST_P(EquipmentLevel, IsTheHighestOwnedOfTheKindFromZeroOrFromOne) {
    const Equipments all = Catalogue();
    Equipments owned;
    for (const Id id : GetParam().owned) {
        // The item is marked owned as well as listed, because being in the list is not enough for
        // the level functions: the not-owned lifter added below must not count.
        all[static_cast<std::size_t>(id) - 1]->Own();
        owned.push_back(all[static_cast<std::size_t>(id) - 1]);
    }
    // The values array of Owned: spare places after the entries, and a not-owned item.
    owned.push_back(nullptr);
    // Index 2 is Lifter3, the highest lifter. If not-owned items counted, the lifter cases with a
    // list would answer 3. The condition keeps a case that owns Lifter3 from listing it twice.
    owned.push_back(all[2]->IsOwned() ? nullptr : all[2]);
    const Equipments* passed = GetParam().noArray ? nullptr : &owned;
    EXPECT_EQ(GarageEquipmentExtensions::GetEquipmentLevel(passed, GetParam().type), GetParam().arrayLevel);
    EXPECT_EQ(GarageEquipmentExtensions::GetEquipmentLevelOfList(passed, GetParam().type),
              GetParam().listLevel);
}

// In the last row Cameras3 stands before Cameras1 and the answer stays 3; taking the last match
// instead of the highest would give 1.
INSTANTIATE_TEST_SUITE_P(
    GarageEquipment, EquipmentLevel,
    ::testing::Values(
        EquipmentLevelCase{{}, true, Type::Lifters, 0, 1, "no array"},
        EquipmentLevelCase{{}, false, Type::Lifters, 0, 1, "empty places and a not-owned lifter"},
        EquipmentLevelCase{{Id::Cameras2}, false, Type::Lifters, 0, 1, "only another kind owned"},
        EquipmentLevelCase{{Id::Lifter1, Id::Lifter2}, false, Type::Lifters, 2, 2, "the highest"},
        EquipmentLevelCase{{Id::Cameras3, Id::Cameras1}, false, Type::Cameras, 3, 3, "any order"}));

TEST(GarageEquipmentLookups, FindByIdAndFillPlacesInCatalogueOrder) {
    Engine::Testing::SteppedLoop loop;
    const Equipments all = Catalogue();
    std::vector<int> ids;
    FrameworkTesting::StarterScene scene;
    // Lookups called without a list fall back to the equipment data of the running Core, so this
    // test needs a loaded scene.
    scene.Data = [&](Halcyra::Core& core) { core.Add<DataGarageEquipment>()->All = all; };
    ASSERT_NE(LoadScene(2, scene), nullptr);

    EXPECT_EQ(GarageEquipmentExtensions::GetEquipmentWithThisId(Id::Computers2), all[7]);
    // An id that no item has gives null instead of failing.
    EXPECT_EQ(GarageEquipmentExtensions::GetEquipmentWithThisId(std::uint16_t{65000}), nullptr);
    const Equipments mine = {all[0]};
    // A list passed in replaces the Core's catalogue: Computers2 exists there but not in this
    // one-item list.
    EXPECT_EQ(GarageEquipmentExtensions::GetEquipmentWithThisId(Id::Computers2, &mine), nullptr);

    struct Row {
        std::vector<std::int32_t> ids;
        std::vector<int> found;
        const char* proves;
    } rows[] = {
        {{12, 1}, {1, 12}, "catalogue order, not the order asked"},
        {{2, 2, 99}, {2, 0, 0}, "a repeated or unknown id leaves its place empty"},
        {{}, {}, "no ids: no places"},
    };
    for (const Row& row : rows) {
        // The result has one place for each id asked, filled from the front while walking the
        // catalogue. Asking for 2, 2, 99 gives three places: Lifter2 fills the first, and the
        // other two stay empty and read as 0.
        const auto found = GarageEquipmentExtensions::GetEquipmentWithThisIds(&row.ids);
        ASSERT_TRUE(found.has_value()) << row.proves;
        ids.clear();
        for (const auto& item : *found) ids.push_back(IdOf(item));
        EXPECT_EQ(ids, row.found) << row.proves;
    }
    // A null id list still yields a value, an empty list, which is why the optional can be
    // dereferenced here.
    EXPECT_EQ(GarageEquipmentExtensions::GetEquipmentWithThisIds(nullptr)->size(), 0u);
}

class GarageEquipmentCard : public ::testing::Test {
protected:
    GarageEquipmentCard() {
        // Loads the texts the game itself ships, so editing these phrases in loc.xml also means
        // editing the expected rows below. The source folder is fixed at build time, which makes
        // the test independent of the working directory.
        Engine::Assets::AddText("loc", ReadFile(std::string(BOLTWICK_SOURCE_DIR) + "/content/loc.xml"));
    }
    // Sets the device language and the localizator's together, so that the words and the number
    // format of a row belong to the same language.
    static void Use(Engine::SystemLanguage language) {
        Engine::Application::SetDeviceLanguage(language);
        Boltwick::Localization::Localizator::SetLanguage(language);
    }
    static std::vector<std::string> Values(const IGarageEquipment& item) {
        std::vector<std::string> values;
        for (const auto& row : GarageEquipmentExtensions::GetInfoProperties(&item)) {
            // Checked inside the helper, so each card read through it also proves that its rows
            // carry only a value and no title.
            EXPECT_TRUE(row.Title.empty());
            values.push_back(row.Value);
        }
        return values;
    }
    Engine::Testing::LogCapture log;
};

TEST_F(GarageEquipmentCard, ShowsEachBonusAboveZeroWithItsLocalizedRows) {
    Use(Engine::SystemLanguage::English);
    // The designated initializers must follow the field order of Bonuses. Fields left out stay 0
    // and so should produce no row.
    struct Row {
        Bonuses bonuses;
        std::vector<std::string> values;
        const char* proves;
    } rows[] = {
        {{.engineTransmission = 10},
         {"10% faster engine tuning", "10% faster transmission tuning"},
         "one bonus, two rows"},
        {{.suspensionBrakes = 2.5f},
         {"2.5% faster suspension tuning", "2.5% faster brakes tuning"},
         "the general number form"},
        {{.suspensionBrakes = 1,
          .engineTransmission = 3,
          .subscribers = 5,
          .videoEditing = 7,
          .videoShooting = 9},
         {"3% faster engine tuning", "3% faster transmission tuning", "1% faster suspension tuning",
          "1% faster brakes tuning", "5% more subscribers per race"},
         "in order; the video bonuses get no row"},
        {{.engineTransmission = -4, .videoEditing = 20},
         {},
         "a bonus of 0 or less and a video bonus: no row"},
    };
    // An item stores engine and transmission as one bonus, and suspension and brakes as another,
    // so 10 on the first yields two rows with the same number. Whole values are written without
    // decimals, 2.5 with a point.
    for (const Row& row : rows)
        EXPECT_EQ(Values(*Item(Id::Lifter2, Type::Lifters, 2, row.bonuses)), row.values) << row.proves;
    EXPECT_TRUE(GarageEquipmentExtensions::GetInfoProperties(nullptr).empty());
}

TEST_F(GarageEquipmentCard, WritesTheNumberInTheDeviceLanguage) {
    // The same kind of item under Russian: 12.5 must come out as 12,5 with a decimal comma inside
    // the translated phrases.
    Use(Engine::SystemLanguage::Russian);
    EXPECT_EQ(
        Values(*Item(Id::Lifter2, Type::Lifters, 2, {.engineTransmission = 12.5f})),
        (std::vector<std::string>{"12,5% быстрее тюнинг двигателя", "12,5% быстрее тюнинг трансмиссии"}));
}

TEST(GarageEquipmentBonuses, EachSumTakesOneProperty) {
    // The values are chosen so that each field has a different total: 6.5, 12, 2.5, 4 and, for
    // video shooting, 11. A function reading the wrong field therefore gives a wrong number. Own()
    // is not called on these items, so the sums go by what the list holds.
    const Equipments equipment = {
        Item(Id::Lifter2, Type::Lifters, 2, {5, 10, 2, 3, 7, true, false}), nullptr,
        Item(Id::Workbrench2, Type::Workbrencehs, 2, {1.5f, 2, 0.5f, 1, 4, false, false}), nullptr};
    // The second employee's tuning values are ten times the first's, which makes the totals 11,
    // 22, 33, 44 and 55 and shows which field was summed.
    const GarageEquipmentExtensions::Employers employees = {Staff(1, 1, 2, 3, 4, 5, 100), nullptr,
                                                            Staff(4, 10, 20, 30, 40, 50, 7)};
    // Hired ids as the hires' values array holds them: spare places of 0 and an id without an
    // employer add nothing.
    const GarageEquipmentExtensions::EmployerIds ids = {1, 4, 99, 0, 0};
    using E = GarageEquipmentExtensions;

    // GetWheelsTuningSpeedBonus is overloaded for equipment and for employees. A std::function
    // cannot choose between overloads, so that row needs the cast.
    struct Row {
        std::function<float(const Equipments*)> sum;
        float expected;
        const char* proves;
    } equipmentRows[] = {
        {E::GetSuspensionBrakesTuningSpeedBonus, 6.5f, "suspension and brakes"},
        {E::GetEngineTransmissionTuningSpeedBonus, 12, "engine and transmission"},
        {E::GetBodyTransmissionTuningSpeedBonus, 12, "body: the engine and transmission bonus"},
        {static_cast<float (*)(const Equipments*)>(E::GetWheelsTuningSpeedBonus), 6.5f,
         "wheels: the suspension and brakes bonus"},
        {E::GetVideoEditingSpeedBonus, 4, "video editing, not shooting"},
        {E::GetSubscribersPerRaceBonus, 2.5f, "subscribers per race"},
    };
    for (const Row& row : equipmentRows) {
        EXPECT_FLOAT_EQ(row.sum(&equipment), row.expected) << row.proves;
        // A null list gives exactly 0, so a caller need not test for one first.
        EXPECT_EQ(row.sum(nullptr), 0.0f) << row.proves;
    }

    using Employers = GarageEquipmentExtensions::Employers;
    using Ids = GarageEquipmentExtensions::EmployerIds;
    // Plain function pointers of two signatures let the compiler pick the right overload for each
    // column, so one name can be written twice without a cast.
    struct EmployeeRow {
        float (*overEmployees)(const Employers*);
        float (*overIds)(const Ids*, const Employers*);
        float expected;
        const char* proves;
    } employeeRows[] = {
        {E::GetEngineTuningSpeedBonus, E::GetEngineTuningSpeedBonus, 11, "engine"},
        {E::GetTransmissionTuningSpeedBonus, E::GetTransmissionTuningSpeedBonus, 22, "transmission"},
        {E::GetSuspensionTuningSpeedBonus, E::GetSuspensionTuningSpeedBonus, 33, "suspension"},
        {E::GetBreaksTuningSpeedBonus, E::GetBreaksTuningSpeedBonus, 44, "brakes"},
        {E::GetBodyTuningSpeedBonus, E::GetBodyTuningSpeedBonus, 55, "body"},
        {E::GetWheelsTuningSpeedBonus, E::GetWheelsTuningSpeedBonus, 55, "wheels: the body bonus"},
    };
    for (const EmployeeRow& row : employeeRows) {
        EXPECT_FLOAT_EQ(row.overEmployees(&employees), row.expected) << row.proves;
        // Summing by hired ids must match summing the employees directly: ids 1 and 4 find both of
        // them, while 99 and the zeros find nobody.
        EXPECT_FLOAT_EQ(row.overIds(&ids, &employees), row.expected) << row.proves;
        EXPECT_EQ(row.overEmployees(nullptr), 0.0f) << row.proves;
        EXPECT_EQ(row.overIds(nullptr, &employees), 0.0f) << row.proves;
        // Without the employee catalogue given or in a Core, no id finds an employer.
        EXPECT_EQ(row.overIds(&ids, nullptr), 0.0f) << row.proves;
    }
    // The revenues 100 and 7 of the two found employees.
    EXPECT_FLOAT_EQ(E::GetDailyRevenueBonus(&ids, &employees), 107);

    // One item with the flag is enough: the lifter allows suspension and brakes tuning, the
    // workbrench does not. Neither allows engine and transmission tuning, so the next check is
    // false.
    EXPECT_TRUE(E::IsSuspensionBreaksTuningAllowed(&equipment));
    EXPECT_FALSE(E::IsEngineTransmissionTuningAllowed(&equipment));
    EXPECT_FALSE(E::IsSuspensionBreaksTuningAllowed(nullptr));
}

// The speed bonus per tuning type as tuning fills it, and the channel's editing and revenue
// bonuses, from the menu's owned equipment and hired employees.
TEST(GarageEquipmentBonuses, CombineAsTuningAndTheChannelTakeThem) {
    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<DataGarageEquipment> equipment;
    std::shared_ptr<DataEmployers> employers;
    FrameworkTesting::StarterScene scene;
    // Keeps the two data objects so they can be filled after the load; this scene adds no
    // equipment systems that would react to the changes.
    scene.Data = [&](Halcyra::Core& core) {
        equipment = core.Add<DataGarageEquipment>();
        employers = core.Add<DataEmployers>();
    };
    ASSERT_NE(LoadScene(2, scene), nullptr);
    equipment->Owned.Add(11, Item(Id::Lifter2, Type::Lifters, 2, {.suspensionBrakes = 10}));
    equipment->Owned.Add(12, Item(Id::Workbrench3, Type::Workbrencehs, 3, {.engineTransmission = 20}));
    equipment->Owned.Add(13, Item(Id::Computers2, Type::Computers, 2, {.videoEditing = 15}));
    // Each employee covers a separate part: the first has the four small tuning bonuses, the
    // second only body, the third only revenue. A total then shows whose value went in.
    employers->All = {Staff(1, 1, 2, 3, 4, 0, 0), Staff(2, 0, 0, 0, 0, 20, 0), Staff(5, 0, 0, 0, 0, 0, 250)};
    employers->Hired.Add(101, 1);
    employers->Hired.Add(102, 2);
    employers->Hired.Add(103, 5);
    // The values arrays are taken after the last Add, so they contain the entries above. No
    // employee catalogue is passed along with the hired ids below, so the employers are found
    // through the Core.
    const auto* owned = &equipment->Owned.Values();
    const auto* hired = &employers->Hired.Values();
    using E = GarageEquipmentExtensions;

    // Each expected value is the equipment part plus the employee part: Engine is 20 + 1 = 21 and
    // Brakes 10 + 4 = 14. Body takes the workbrench's 20 and the employee's 20. Wheels takes no
    // equipment part here; with the lifter's 10 it would be 30 instead of 20.
    struct Row {
        const char* tuningType;
        float equipmentPart;
        float employeePart;
        float expected;
    } rows[] = {
        {"Body", E::GetBodyTransmissionTuningSpeedBonus(owned), E::GetBodyTuningSpeedBonus(hired), 40},
        {"Wheels", 0, E::GetWheelsTuningSpeedBonus(hired), 20},
        {"Engine", E::GetEngineTransmissionTuningSpeedBonus(owned), E::GetEngineTuningSpeedBonus(hired), 21},
        {"Transmission", E::GetEngineTransmissionTuningSpeedBonus(owned),
         E::GetTransmissionTuningSpeedBonus(hired), 22},
        {"Suspension", E::GetSuspensionBrakesTuningSpeedBonus(owned), E::GetSuspensionTuningSpeedBonus(hired),
         13},
        {"Brakes", E::GetSuspensionBrakesTuningSpeedBonus(owned), E::GetBreaksTuningSpeedBonus(hired), 14},
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(row.equipmentPart + row.employeePart, row.expected) << row.tuningType;
    EXPECT_FLOAT_EQ(E::GetVideoEditingSpeedBonus(owned), 15);
    // Only the third employee has a revenue; the bonus is compared as a whole number.
    EXPECT_EQ(static_cast<int>(E::GetDailyRevenueBonus(hired)), 250);
}

// The menu's equipment systems in their order, a garage and a spawned garage entity with three
// objects of each kind.
class GarageEquipmentScene : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp. It builds the garage entity by hand but does not
    // announce it, so the systems learn of the scene objects only when a test sends
    // GarageSpawnedEvent.
    void Start() {
        FrameworkTesting::StarterScene scene;
        scene.Data = [this](Halcyra::Core& core) {
            garage = core.Add<DataGarage>();
            // The closing 0, 0, 0, 2 are the starting levels, with cameras at 2, as the first row
            // of the level test reads back.
            garage->Value =
                std::make_shared<Garage>(1, "garage", "", 0, 0, false, true, true, 6, 4, 2, 2, 0, 0, 0, 2);
            equipment = core.Add<DataGarageEquipment>();
            // Shares the item pointers with the fixture, so ownership set by the systems is
            // visible through all and Of().
            equipment->All = all;
            slots = core.Add<DataGarageSlots>();
        };
        scene.Systems = [](Halcyra::Core& core) {
            core.Add<Systems::GarageInitEquipmentSystem>();
            core.Add<Systems::GarageEquipmentBuySellSystem>();
            core.Add<Systems::GarageEquipmentManagingSystem>();
            core.Add<Systems::GarageEquipmentSlotsSystem>();
        };
        ASSERT_NE(LoadScene(2, scene), nullptr);
        loop.Step();

        entity = std::make_shared<Halcyra::Entities::Entity>(1, 8);
        auto objects = std::make_shared<DataGarageSceneEquipment>();
        for (auto* kind : {&objects->Lifters, &objects->Workbrenches, &objects->Computers, &objects->Cameras})
            for (int level = 1; level <= 3; ++level)
                kind->emplace_back(Engine::SceneObject::Create("Equipment"));
        entity->Add<DataGarageSceneEquipment>(objects);
        // The fixture keeps its own pointer, so Shown() can still read the objects after a garage
        // without an entity has been announced.
        sceneEquipment = objects;
    }

    // The garage's four levels.
    std::vector<int> Levels() const {
        const auto& g = *garage->Value;
        return {g.LiftersLevel(), g.WorkbrenchesLevel(), g.ComputersLevel(), g.CamerasLevel()};
    }
    // The objects switched on, kind by kind ("1" on, "0" off).
    std::string Shown() const {
        std::string shown;
        for (const auto* kind : {&sceneEquipment->Lifters, &sceneEquipment->Workbrenches,
                                 &sceneEquipment->Computers, &sceneEquipment->Cameras}) {
            if (!shown.empty()) shown += ' ';
            for (const auto& object : *kind) shown += object->ActiveSelf() ? '1' : '0';
        }
        return shown;
    }
    std::shared_ptr<IGarageEquipment> Of(Id id) const { return all[static_cast<std::size_t>(id) - 1]; }

    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    Equipments all = Catalogue();
    std::shared_ptr<DataGarage> garage;
    std::shared_ptr<DataGarageEquipment> equipment;
    std::shared_ptr<DataGarageSlots> slots;
    std::shared_ptr<Halcyra::Entities::Entity> entity;
    std::shared_ptr<DataGarageSceneEquipment> sceneEquipment;
};

TEST_F(GarageEquipmentScene, TheLevelOneItemsAreOwnedFromTheFirstFrame) {
    Start();
    // Checks both directions: level 1 items are owned without any purchase, and levels 2 and 3 are
    // not.
    for (const auto& item : all) EXPECT_EQ(item->IsOwned(), item->EquipmentLevel() == 1) << item->Id();
}

TEST_F(GarageEquipmentScene, ObjectsFollowTheLevelsAsTheyRiseAndFall) {
    Start();
    // Both odd items have level 3, so if either were mistaken for one of the four kinds, a level
    // would visibly change.
    const auto noneKind = Item(Id::None, Type::None, 3);
    const auto unknownKind = Item(Id::None, static_cast<Type>(7), 3);
    // The rows are steps of one story: each starts from the state the previous one left, so moving
    // or removing a row changes what the later ones expect.
    struct Row {
        std::function<void()> act;
        std::vector<int> levels;
        std::string shown;
        const char* proves;
    } rows[] = {
        {[&] {
             Send(GarageSpawnedEvent{garage->Value, entity});
         },
         {0, 0, 0, 2},
         "000 000 000 010",
         "level 0 shows nothing; cameras at 2 show only the second"},
        {[&] {
             Send(AddEquipmentEvent{0, Of(Id::Lifter3)});
         },
         {3, 0, 0, 2},
         "001 000 000 010",
         "a bought item"},
        {[&] {
             // A bought item sets the level to its own without taking the maximum: the lifters
             // fall from 3 to 1 and the first object replaces the third.
             Send(AddEquipmentEvent{0, Of(Id::Lifter1)});
         },
         {1, 0, 0, 2},
         "100 000 000 010",
         "a lower item sets its level down"},
        {[&] {
             Send(AddEquipmentEvent{0, noneKind});
         },
         {1, 0, 0, 2},
         "100 000 000 010",
         "kind None: no level"},
        {[&] {
             Send(AddEquipmentEvent{0, unknownKind});
         },
         {1, 0, 0, 2},
         "100 000 000 010",
         "an unknown kind"},
        {[&] {
             // A reload reads the owned list as a whole. Workbrench2 raises its kind from 0 to 2,
             // while Cameras1 cannot lower the cameras from 2. The lifters stay at 1 though none
             // is listed. The empty entry and the one of kind None are passed over.
             equipment->Owned.Clear();
             equipment->Owned.Add(1, Of(Id::Workbrench2));
             equipment->Owned.Add(2, nullptr);
             equipment->Owned.Add(3, noneKind);
             equipment->Owned.Add(4, Of(Id::Cameras1));
             Send(EquipmentListUpdatedEvent{});
         },
         {1, 2, 0, 2},
         "100 010 000 010",
         "a reload raises levels and never lowers one"},
        {[&] {
             // Announcing a garage without an entity leaves the old objects as they were, but the
             // system no longer has objects to switch, which the next row depends on.
             Send(GarageSpawnedEvent{garage->Value, nullptr});
         },
         {1, 2, 0, 2},
         "100 010 000 010",
         "a garage without an entity"},
        {[&] {
             // The garage's computers level rises to 3 while the computers group still reads 000:
             // the level lives in the garage data and does not need the scene.
             Send(AddEquipmentEvent{0, Of(Id::Computers3)});
         },
         {1, 2, 3, 2},
         "100 010 000 010",
         "without scene data the level moves and nothing switches"},
    };
    for (const Row& row : rows) {
        row.act();
        EXPECT_EQ(Levels(), row.levels) << row.proves;
        EXPECT_EQ(Shown(), row.shown) << row.proves;
    }
}

TEST_F(GarageEquipmentScene, AWindowPurchaseIsHeldTwiceUntilTheNextLoad) {
    Start();
    const int places = garage->Value->EquipmentSlotsCount();
    EXPECT_EQ(slots->FreeEquipmentSlots, places) << "counted on the first frame";
    const auto lifter = Of(Id::Lifter2);
    // The buying system's announcement, then the window's own event with the purchase's id.
    Send(Boltwick::Career::ProductBuyedEvent{lifter, false});
    Send(AddEquipmentEvent{77, lifter});
    // One purchase gives two entries, the first under key 0 from the product announcement and the
    // second under 77 from the window. The count must hold before the entries are read by
    // position.
    ASSERT_EQ(equipment->Owned.Count(), 2);
    EXPECT_EQ(equipment->Owned.PairAt(0),
              (std::pair<std::int32_t, std::shared_ptr<IGarageEquipment>>{0, lifter}));
    EXPECT_EQ(equipment->Owned.PairAt(1).first, 77);
    EXPECT_TRUE(lifter->IsOwned());
    // Free slots are counted by entries and not by distinct items, so the one lifter takes two
    // places.
    EXPECT_EQ(slots->FreeEquipmentSlots, places - 2);

    // The garage itself is sent as the bought product, to show that only equipment is taken into
    // Owned.
    Send(Boltwick::Career::ProductBuyedEvent{garage->Value, false});
    EXPECT_EQ(equipment->Owned.Count(), 2) << "another product is no equipment";
    // Only the entry under 77 goes and one slot comes back; the lifter remains owned through key
    // 0. Removing key 5, which is not there, changes nothing.
    Send(RemoveEquipmentEvent{77});
    Send(RemoveEquipmentEvent{5});
    EXPECT_EQ(equipment->Owned.Count(), 1);
    EXPECT_EQ(slots->FreeEquipmentSlots, places - 1);
}

// The backend load on a scripted transport: the repository's catalogue, the player's equipment as
// the test says.
class GarageEquipmentLoad : public ::testing::Test {
protected:
    // Must end in a slash, since the routes compared below begin with api/ and are found by
    // cutting off this prefix.
    static constexpr const char* Base = "https://backend.test/";

    // The address, token and transport are all set before a scene loads, so the first request
    // already goes to the scripted backend.
    GarageEquipmentLoad() {
        Engine::Application::SetSetting(HTTPv2::UrlSetting, Base);
        HTTPv2::SetToken("Token abc");
        Engine::SetDefaultWebTransport(transport);
        // The reply for the player's equipment is read from the fixture when the request comes, so
        // a test may set it at any time before Start().
        transport->SetResponder([this](const Engine::WebTransfer& t) {
            const std::string route = t.Url.substr(std::string(Base).size());
            if (route == "api/data/") return Reply::Answer(200, CatalogueText(), "application/json");
            if (route == "api/userdata/equipments/") return userEquipment;
            return Reply::Answer(404, R"({"detail":"Not found."})");
        });
    }
    // The responder refers to this fixture, so the transport must stop being the default before
    // the fixture is gone.
    ~GarageEquipmentLoad() override { Engine::SetDefaultWebTransport(nullptr); }

    void Start() {
        FrameworkTesting::StarterScene scene;
        scene.Data = [this](Halcyra::Core& core) {
            equipment = core.Add<DataGarageEquipment>();
            // A one-item catalogue stands in until the load replaces it, as in the menu before the
            // backend answers.
            equipment->All = twins;
            core.Add<Boltwick::AssetLibraries::SpritesLibrary>();
        };
        scene.Systems = [this](Halcyra::Core& core) {
            core.Add<Systems::GarageEquipmentServerSyncSystem>();
            core.Add<Listener<EquipmentListUpdatedEvent>>()->On<EquipmentListUpdatedEvent>(
                [this](const auto&) { ++updates; });
        };
        ASSERT_NE(LoadScene(2, scene), nullptr);
        loop.Step();
        // The lists hold pointers and are compared as such, so All differs from the twins as soon
        // as the converted catalogue is in, even if the values were equal. This waits for the
        // catalogue step only; the frames below let the rest of the load finish.
        ASSERT_TRUE(loop.RunUntil(
            [&] { return transport->InFlight() == 0 && !equipment->All.empty() && equipment->All != twins; },
            600));
        loop.Frames(3);
    }
    // Keeps the order of the entries, so comparing the result also checks that they follow the
    // server's list.
    std::vector<std::pair<int, int>> Owned() const {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < equipment->Owned.Count(); ++i) {
            const auto [key, item] = equipment->Owned.PairAt(i);
            out.emplace_back(key, IdOf(item));
        }
        return out;
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    // Created with the member, before the constructor body runs, because the body already installs
    // it and sets its responder.
    std::shared_ptr<Engine::ScriptedWebTransport> transport =
        std::make_shared<Engine::ScriptedWebTransport>();
    Reply userEquipment = Reply::Answer(200, "[]", "application/json");
    Equipments twins = {Item(Id::Lifter1, Type::Lifters, 1)};
    std::shared_ptr<DataGarageEquipment> equipment;
    int updates = 0;
};

TEST_F(GarageEquipmentLoad, AnItemTheCatalogueLacksIsSkippedAndTheOthersLoad) {
    twins[0]->Own();
    // Three instances: a normal one, one whose equipment 99 is not in the catalogue, and one whose
    // instance id exceeds 16 bits. The last is stored under 70001 - 65536 = 4465.
    userEquipment = Reply::Answer(200,
                                  R"([{"id":5,"user":1,"equipment":2},{"id":6,"user":1,"equipment":99},)"
                                  R"({"id":70001,"user":1,"equipment":11}])",
                                  "application/json");
    Start();

    ASSERT_EQ(equipment->All.size(), 12u) << "the backend's catalogue";
    EXPECT_EQ(equipment->Groups.Count(), 4);
    // Keys are the low 16 bits of the instance ids.
    EXPECT_EQ(Owned(), (std::vector<std::pair<int, int>>{{5, 2}, {70001 & 0xFFFF, 11}}));
    for (const auto& item : equipment->All)
        EXPECT_EQ(item->IsOwned(), item->Id() == 2 || item->Id() == 11) << "owned as the player's list says";
    // The listeners hear of the list once, after the load, and the skipped item does not hold the
    // event back.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "equipment 99"), 1);
}

TEST_F(GarageEquipmentLoad, AFailedListEndsTheLoadWithOwnedAsItWas) {
    userEquipment = Reply::Answer(500, R"({"detail":"broken"})");
    // Start() still succeeds here, because the catalogue arrives and its wait does not look at the
    // player's list.
    Start();
    EXPECT_EQ(equipment->All.size(), 12u) << "the catalogue step had succeeded";
    EXPECT_EQ(equipment->Owned.Count(), 0);
    // Without this event the garage's levels are not recalculated from a list that did not arrive.
    EXPECT_EQ(updates, 0);
    EXPECT_GE(log.Count(Engine::LogType::Error, "GarageEquipmentServerSyncSystem"), 1);
}

}  // namespace
