// The catalogue loader over a scripted transport, with small catalogues that show its edge cases:
// the class_name tables, step item lists, the 16-bit cuts, icons the library lacks, one request
// for any number of awaits, failures that stay for the run, the wait for a sprite library, and a
// download whose account changed under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ApiTestSupport.h"
#include "DataTestSupport.h"
#include "backend/Data.h"
#include "backend/datamodel/DataModel.h"
#include "engine/base/Json.h"
#include "tuning/model/StatsTuningPart.h"
#include "tuning/model/TuningStep.h"
#include "tuning/model/VisualTuningPart.h"

namespace Boltwick::Backend::Testing {
namespace {

using Engine::WebTransfer;

// The two icon ids the scenes below register. Records with other ids go without an icon, unless
// the low 16 bits match: 65541 is 65536 + 5 and so finds IconA.
constexpr std::uint16_t IconA = 5;
constexpr std::uint16_t IconB = 7;

// Derives most values from the id, which lets a test tell whose values it sees: id 7 gives
// "part_7", price 107 and premium price 7. The class name is stored unchecked, so a caller can
// pass one the loader does not know.
DM::Tuning::Part PartRecord(const char* className, std::int32_t id, std::int32_t iconId = IconA) {
    DM::Tuning::Part part;
    part.class_name = className;
    part.id = id;
    part.name = "part_" + std::to_string(id);
    part.description = part.name + "_description";
    part.icon_id = iconId;
    part.price = 100 + id;
    part.premium_price = id;
    part.duration = 30.0f;
    part.type = DM::TuningType::Body;
    return part;
}

// Every step gets IconB, type Body and a duration of 12.5, whichever container it ends up in; the
// checks in the tests count on that. The ids in tuning refer to parts and need not exist.
DM::Tuning::Step StepRecord(const char* className, std::uint16_t id, std::vector<std::int32_t> tuning) {
    DM::Tuning::Step step;
    step.class_name = className;
    step.id = id;
    step.name = "step_" + std::to_string(id);
    step.type = DM::TuningType::Body;
    step.icon_id = IconB;
    step.tuning = std::move(tuning);
    step.duration = 12.5f;
    return step;
}

// Two cars of one brand; a part of each class; a per-car container first, then two typed ones;
// a garage, an item and a part icon past 16 bits; one video with a condition of each class.
DM::Data SmallCatalogue() {
    DM::Data data;
    // Both cars list the steps 20 and 17, in falling order, so sorting would show. No step 17 is
    // in this catalogue, which does no harm: cars keep step ids, not step objects.
    for (const std::int32_t id : {1, 2}) {
        DM::Car car;
        car.id = id;
        car.name = "car_" + std::to_string(id);
        car.brand = "brand_rook";
        car.individual_tuning_steps = {20, 17};
        data.cars.push_back(car);
    }

    // The bonuses all differ, so a value read into the wrong field is noticed. Open by default is
    // set because the converted part must start closed all the same.
    auto stats = PartRecord("StatsTuningPart", 7);
    stats.is_owned = true;
    stats.is_choosed = true;
    stats.is_open_by_default = true;
    stats.max_speed_bonus = 1.5f;
    stats.acceleration_bonus = 2.5f;
    stats.control_bonus = 3.5f;
    stats.subscribers_bonus = 4.5f;
    stats.new_subscribers = 6;
    // The icon id is 65541, whose low 16 bits are 5, so this part must end up with the sprite of
    // IconA.
    auto drive = PartRecord("DriveTypeTuning", 8, 65536 + IconA);
    drive.drive_type = DM::DriveType::FourWheel;
    drive.is_not_buyable = true;
    // Icon 99 is in no test's library, and the bonuses and the chosen flag are set so that a test
    // can see the conversion drop them for a visual part.
    auto visual = PartRecord("VisualTuningPart", 9, 99);
    visual.max_speed_bonus = 5.0f;
    visual.acceleration_bonus = 2.0f;
    visual.control_bonus = 1.0f;
    visual.is_choosed = true;
    visual.type = DM::TuningType::Wheels;
    visual.default_object_id = static_cast<Halcyra::Enums::ObjectsId>(30);
    // Car id 65538 is 65536 + 2 and is cut to 2; car id 3 goes through unchanged. The three
    // numbers after each id are the scale along x, y and z.
    visual.individual_car_parts = {{65538, 1.5f, 2.0f, 0.5f}, {3, 1.0f, 1.0f, 1.0f}};
    data.parts = {stats, drive, visual};

    // Stands first among the containers although its step must come last in steps, so an order
    // simply taken from the records would fail.
    DM::Tuning::Container individual;
    individual.name = "tuning_unique_bodies";
    individual.type = DM::TuningType::None;
    individual.steps = {StepRecord("TuningStep", 20, {9})};
    DM::Tuning::Container body;
    body.name = "tuning_body";
    body.type = DM::TuningType::Body;
    body.icon_id = IconA;
    // The lists cover an id without a part (99), a part listed twice and an empty list.
    // "paintstep" differs from PaintStep in letter case alone, the empty name matches no class,
    // and 65535 is the largest id 16 bits can hold.
    body.steps = {StepRecord("PaintStep", 3, {7, 99}), StepRecord("paintstep", 4, {7, 7}),
                  StepRecord("DriveTypeStep", 14, {8}), StepRecord("", 65535, {})};
    // Set on the first step alone, which leaves the second to show that a step not open by default
    // starts closed.
    body.steps[0].is_open_by_default = true;
    body.steps[0].is_owned = true;
    body.steps[0].is_order_depended = true;
    body.steps[0].is_multi_completable = true;
    DM::Tuning::Container engine;
    engine.name = "tuning_engine";
    engine.type = DM::TuningType::Engine;
    // "EngineStep" is not a class the loader tells apart, so it becomes a plain step. The ids 8
    // and 7 run against the order of the parts, which shows that the list decides.
    engine.steps = {StepRecord("EngineStep", 6, {8, 7})};
    data.tuning_containers = {individual, body, engine};

    DM::Garage garage;
    // Two ids past 16 bits in one record: 65537 is cut to 1, and the scene id 65542 to 6.
    garage.id = 65537;
    garage.name = "garage_0";
    garage.scene_id = 65536 + 6;
    garage.icon_id = IconB;
    garage.car_slots_count = 2;
    garage.employers_slots_count = 3;
    garage.equipment_slots_count = 4;
    garage.lifters_level = 1;
    garage.cameras_level = 2;
    garage.is_owned = true;
    data.garages = {garage};

    DM::Employer employer;
    employer.id = 4;
    employer.name = "employee_operator";
    employer.icon_id = IconA;
    employer.specialization = DM::EmployerSpecialization::Operator;
    employer.character_id = static_cast<Halcyra::Enums::ObjectsId>(48);
    employer.body_tuning_speed_bonus = 7.0f;
    employer.daily_revenue_bonus = 11;
    data.employers = {employer};

    DM::Equipment item;
    // The id 65539 is cut to 3, and icon 1234 fits 16 bits but is in no library, so this item has
    // a valid id and no icon.
    item.id = 65539;
    item.name = "equipment_cameras_1";
    item.icon_id = 1234;
    item.type = static_cast<std::int32_t>(DM::GarageEquipmentType::Cameras);
    item.equipment_level = 3;
    item.video_shooting_speed_bonus = 9.0f;
    data.equipments = {item};

    data.balance.exp_race_const = 5.0f;
    data.balance.reward_hard_money = 3;

    DM::GameVideo::GameVideo video;
    video.id = 1;
    video.name = "game_video_1";
    video.shootingDuration = 60.0f;
    video.editingDuration = 45.0f;
    video.url = "https://video.test/1";
    // The braces fill the fields by position: class name, employee id, equipment type, level,
    // garage id and car id. Each condition sets those its class uses and leaves the others at
    // zero.
    DM::GameVideo::Condition employee{"EmployeeCondition", 4, {}, 0, 0, 0};
    DM::GameVideo::Condition equipment{"EquipmentCondition", 0, DM::GarageEquipmentType::Cameras, 2, 0, 0};
    DM::GameVideo::Condition inGarage{"GarageCondition", 0, {}, 0, 3, 0};
    DM::GameVideo::Condition vehicle{"VehicleCondition", 0, {}, 0, 0, 7};
    video.conditions = {employee, equipment, inGarage, vehicle};
    data.game_videos = {video};
    return data;
}

class CatalogueTest : public ScriptedBackend {
protected:
    // The records are written out as JSON and read back by the loader, so a test covers the
    // parsing as well as the conversion.
    void Serve(const DM::Data& data) { Answer("api/data/", DM::ToJson(data)); }

    // The member's value once it has one; fails the test (by throwing) when it does not end.
    template <class T>
    T Get(const Engine::LazyTask<T>& lazy) {
        auto task = Awaited(lazy);
        // Throws because gtest's fatal assertions work only in functions that return void. The
        // bound of 10 keeps a member that waits forever from hanging the test.
        if (!Finish(task, 10)) throw std::runtime_error("the member did not end");
        return task.Result();
    }
    // Here the route is matched without a method in front, unlike in the tests against the real
    // server. Callers use the size of the list as the number of downloads.
    std::vector<std::string> DataRequests() const {
        std::vector<std::string> out;
        for (const auto& route : Routes())
            if (route == "api/data/") out.push_back(route);
        return out;
    }
};

// True for the exact class alone: an object of a derived class does not pass, where a dynamic_cast
// would accept it. Null is tested first, as it must not be dereferenced.
template <class T, class U>
bool Is(const std::shared_ptr<U>& object) {
    return object != nullptr && typeid(*object) == typeid(T);
}

TEST_F(CatalogueTest, EachRecordBecomesTheClassItsNameChoosesWithTheRecordsValues) {
    // Must exist before the first Get: parts wait for a sprite library, so without one the call
    // would give up and throw.
    SpriteCore scene({IconA, IconB});
    Serve(SmallCatalogue());
    const auto parts = Get(Data::parts());
    ASSERT_EQ(parts->size(), 3u);

    // Fatal, because the reference cast on the next line throws on a wrong class and would end the
    // test with a less telling error.
    ASSERT_TRUE(Is<Tuning::StatsTuningPart>((*parts)[0]));
    const auto& stats = dynamic_cast<const Tuning::StatsTuningPart&>(*(*parts)[0]);
    EXPECT_EQ(stats.Id(), 7);
    EXPECT_EQ(stats.Name(), "part_7");
    EXPECT_EQ(stats.Description(), "part_7_description");
    EXPECT_EQ(stats.Icon().Get(), scene.sprites[IconA]);
    EXPECT_EQ(stats.Type(), Tuning::TuningType::Body);
    EXPECT_TRUE(stats.IsOwned());
    EXPECT_TRUE(stats.IsChoosed());
    EXPECT_TRUE(stats.IsOpenByDefault());
    EXPECT_FALSE(stats.IsOpen()) << "a converted part starts closed";
    EXPECT_EQ(stats.Duration(), 30.0f);
    EXPECT_EQ(stats.Price(), 107);
    EXPECT_EQ(stats.PremiumPrice(), 7);
    EXPECT_EQ(stats.MaxSpeedBonus(), 1.5f);
    EXPECT_EQ(stats.AccelerationBonus(), 2.5f);
    EXPECT_EQ(stats.ControlsBonus(), 3.5f);
    EXPECT_EQ(stats.SubscribersBonus(), 4.5f);
    EXPECT_EQ(stats.NewSubscribers(), 6);
    EXPECT_EQ(stats.ElapsedTime()->Value(), 0.0f);

    ASSERT_TRUE(Is<Tuning::DriveTypeTuning>((*parts)[1]));
    const auto& drive = dynamic_cast<const Tuning::DriveTypeTuning&>(*(*parts)[1]);
    EXPECT_EQ(drive.DriveType(), Garage::DriveType::FourWheel);
    EXPECT_TRUE(drive.IsNotBuyable());

    ASSERT_TRUE(Is<Tuning::VisualTuningPart>((*parts)[2]));
    const auto& visual = dynamic_cast<const Tuning::VisualTuningPart&>(*(*parts)[2]);
    EXPECT_EQ(visual.MaxSpeedBonus(), 0.0f) << "a visual item never carries the record's bonuses";
    EXPECT_EQ(visual.AccelerationBonus(), 0.0f);
    EXPECT_EQ(visual.ControlsBonus(), 0.0f);
    EXPECT_FALSE(visual.IsChoosed());
    EXPECT_EQ(visual.Type(), Tuning::TuningType::Wheels);
    EXPECT_EQ(visual.DefaultObjectId(), static_cast<Halcyra::Enums::ObjectsId>(30));
    ASSERT_EQ(visual.IndividualCarParts().size(), 2u);
    // 65538 minus 65536 leaves 2, the value of this enum member.
    EXPECT_EQ(visual.IndividualCarParts()[0]->CarId(), Garage::CarId::RookR8) << "the low 16 bits of 65538";
    EXPECT_EQ(visual.IndividualCarParts()[0]->Scale().x, 1.5f);
    EXPECT_EQ(visual.IndividualCarParts()[0]->Scale().y, 2.0f);
    EXPECT_EQ(visual.IndividualCarParts()[0]->Scale().z, 0.5f);
    EXPECT_EQ(visual.IndividualCarParts()[1]->CarId(), Garage::CarId::RookR6_modified);

    // Steps by their exact name: a name that differs in letter case, or none, is a plain step.
    const auto steps = Get(Data::steps());
    // The expected order is that of steps, not of the records: the four body steps, the engine
    // step 6, and then step 20 from the per-car container that came first. Only the PaintStep
    // reports a custom implementation; a DriveTypeStep has its own class but does not.
    const struct {
        std::uint16_t id;
        const std::type_info& kind;
        bool custom;
    } expected[] = {
        {3, typeid(Tuning::PaintStep), true},       {4, typeid(Tuning::TuningStep), false},
        {14, typeid(Tuning::DriveTypeStep), false}, {65535, typeid(Tuning::TuningStep), false},
        {6, typeid(Tuning::TuningStep), false},     {20, typeid(Tuning::TuningStep), false},
    };
    // Fatal, as the loop indexes the table with the index of a step.
    ASSERT_EQ(steps->size(), std::size(expected));
    for (std::size_t i = 0; i < steps->size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        const auto& step = *(*steps)[i];
        EXPECT_EQ(step.Id(), expected[i].id);
        EXPECT_EQ(typeid(step), expected[i].kind);
        EXPECT_EQ(step.IsCustomImplementation(), expected[i].custom);
        EXPECT_EQ(step.Icon().Get(), scene.sprites[IconB]);
        EXPECT_EQ(step.Duration(), 12.5f);
        // Holds for both kinds: step 3 is open by default and starts open, the others start
        // closed.
        EXPECT_EQ(step.IsOpen(), step.IsOpenByDefault());
    }
    const auto& paint = *(*steps)[0];
    EXPECT_TRUE(paint.IsOpen());
    EXPECT_TRUE(paint.IsOwned());
    EXPECT_TRUE(paint.IsOrderDepended());
    EXPECT_TRUE(paint.IsMultiCompletable());
    EXPECT_FALSE((*steps)[1]->IsOpen());

    // Conditions by their exact name, each with the values it uses.
    const auto videos = Get(Data::gameVideos());
    ASSERT_EQ(videos->size(), 1u);
    const auto& video = *(*videos)[0];
    EXPECT_EQ(video.ShootingDuration(), 60.0f);
    EXPECT_EQ(video.EditingDuration(), 45.0f);
    EXPECT_EQ(video.Url(), "https://video.test/1");
    const auto& conditions = video.Conditions();
    ASSERT_EQ(conditions.size(), 4u);
    const auto* employee = dynamic_cast<const Tasks::EmployeeCondition*>(conditions[0].get());
    const auto* equipment = dynamic_cast<const Tasks::EquipmentCondition*>(conditions[1].get());
    const auto* garage = dynamic_cast<const Tasks::GarageCondition*>(conditions[2].get());
    const auto* vehicle = dynamic_cast<const Tasks::VehicleCondition*>(conditions[3].get());
    // All four casts are checked before any is used. Since the pointers were taken by position,
    // this also proves that the conditions kept the record's order.
    ASSERT_TRUE(employee && equipment && garage && vehicle);
    EXPECT_EQ(employee->EmployeeId, 4);
    EXPECT_EQ(equipment->Type, Garage::GarageEquipmentType::Cameras);
    EXPECT_EQ(equipment->Level, 2);
    EXPECT_EQ(garage->GarageId, 3);
    EXPECT_EQ(vehicle->CarId, 7);
}

TEST_F(CatalogueTest, StepItemsFollowTheIdListAndAreThePartsThemselves) {
    SpriteCore scene({IconA, IconB});
    Serve(SmallCatalogue());
    const auto parts = Get(Data::parts());
    const auto steps = Get(Data::steps());
    const auto containers = Get(Data::tuningContainers());
    const auto& stats = (*parts)[0];
    const auto& drive = (*parts)[1];
    const auto& visual = (*parts)[2];
    using Items = std::vector<std::shared_ptr<Tuning::ITuning>>;
    // The comparisons from here on are between shared pointers, so equal copies of the parts would
    // fail.
    EXPECT_EQ((*steps)[0]->Tuning(), (Items{stats})) << "[7, 99]: no item has 99";
    EXPECT_EQ((*steps)[1]->Tuning(), (Items{stats, stats})) << "[7, 7]: the item twice";
    EXPECT_EQ((*steps)[4]->Tuning(), (Items{drive, stats})) << "[8, 7]: in the list's order";
    EXPECT_TRUE((*steps)[3]->Tuning().empty());
    EXPECT_EQ((*steps)[5]->Tuning(), (Items{visual}));

    // The per-car container is left out of the typed ones; their steps are the very objects of
    // steps, and the per-car steps come last, held by no container.
    ASSERT_EQ(containers->size(), 2u);
    // The first converted container is the second record, because the per-car one ahead of it was
    // left out.
    EXPECT_EQ((*containers)[0]->Name(), "tuning_body");
    EXPECT_EQ((*containers)[0]->Icon().Get(), scene.sprites[IconA]);
    EXPECT_FALSE((*containers)[0]->IsNotPersistent());
    EXPECT_EQ((*containers)[1]->Name(), "tuning_engine");
    std::vector<std::shared_ptr<Tuning::ITuningStep>> typed;
    for (const auto& container : *containers)
        typed.insert(typed.end(), container->Steps().begin(), container->Steps().end());
    ASSERT_EQ(typed.size(), 5u);
    // Compares the five typed steps with the first five of six; the sixth belongs to the per-car
    // container and is checked on its own below.
    EXPECT_TRUE(std::equal(typed.begin(), typed.end(), steps->begin()));
    EXPECT_EQ((*steps)[5]->Id(), 20);

    // A direct call converts afresh: new containers and steps over the same items.
    auto fresh = Data::GetTuningContainers(true);
    ASSERT_TRUE(Finish(fresh));
    const auto individual = fresh.Result();
    // Passing true selects the per-car containers, of which the small catalogue has one. Its step
    // is a new object, but its item is still the part held by parts, and no second download was
    // needed.
    ASSERT_EQ(individual->size(), 1u);
    EXPECT_EQ((*individual)[0]->Name(), "tuning_unique_bodies");
    EXPECT_NE((*individual)[0]->Steps()[0], (*steps)[5]);
    EXPECT_EQ((*individual)[0]->Steps()[0]->Tuning(), (Items{visual}));
    EXPECT_EQ(DataRequests().size(), 1u);
}

// Garages, equipment, parts and employers each go through the cut. It happens before the library
// is asked, so an icon id of 65541 finds sprite 5, and an id the library does not hold leaves an
// empty icon instead of failing the member.
TEST_F(CatalogueTest, IdsAndIconsAreCutToSixteenBitsAndMissingIconsStayEmpty) {
    SpriteCore scene({IconA, IconB});
    Serve(SmallCatalogue());
    const auto garages = Get(Data::garages());
    ASSERT_EQ(garages->size(), 1u);
    const auto& garage = *(*garages)[0];
    EXPECT_EQ(garage.Id(), 1) << "65537";
    EXPECT_EQ(garage.SceneId(), 6);
    EXPECT_EQ(garage.Icon().Get(), scene.sprites[IconB]);
    // The icon seen through the product side is the same sprite, not a second one.
    EXPECT_EQ(garage.ProductIcon().Get(), scene.sprites[IconB]);
    EXPECT_EQ(garage.CarSlotsCount(), 2);
    EXPECT_EQ(garage.EmployersSlotsCount(), 3);
    EXPECT_EQ(garage.EquipmentSlotsCount(), 4);
    EXPECT_EQ(garage.CamerasLevel(), 2);
    EXPECT_TRUE(garage.IsOwned());

    const auto equipments = Get(Data::equipments());
    ASSERT_EQ(equipments->size(), 1u);
    const auto& item = *(*equipments)[0];
    EXPECT_EQ(item.Id(), 3) << "65539";
    EXPECT_EQ(item.Type(), Garage::GarageEquipmentType::Cameras);
    EXPECT_EQ(item.EquipmentLevel(), 3);
    EXPECT_EQ(item.VideoShootingSpeedBonus(), 9.0f);
    EXPECT_FALSE(item.Icon()) << "icon 1234 is not in the library";

    const auto parts = Get(Data::parts());
    EXPECT_EQ((*parts)[1]->Icon().Get(), scene.sprites[IconA]) << "65541 is icon 5";
    EXPECT_FALSE((*parts)[2]->Icon()) << "icon 99 is not in the library";

    const auto employers = Get(Data::employers());
    ASSERT_EQ(employers->size(), 1u);
    const auto& employer = *(*employers)[0];
    EXPECT_EQ(employer.Specialization(), Career::EmployerSpecialization::Operator);
    EXPECT_EQ(employer.CharacterId(), static_cast<Halcyra::Enums::ObjectsId>(48));
    EXPECT_EQ(employer.BodyTuningSpeedBonus(), 7.0f);
    EXPECT_EQ(employer.DailyRevenueBonus(), 11);
    EXPECT_EQ(employer.Icon().Get(), scene.sprites[IconA]);
    EXPECT_FALSE(employer.IsOwned());
}

TEST_F(CatalogueTest, EveryAwaitSharesOneRequestAndOneArrayAndEachCarItsOwnBrand) {
    SpriteCore scene({IconA});
    // The five frames of delay leave the download open while all the awaits below are made. An
    // immediate answer could let later awaits find finished members and prove nothing about
    // sharing.
    Answer("api/data/", Reply::Answer(200, DM::ToJson(SmallCatalogue())).AfterFrames(5));
    Data::Initialize();
    auto first = Awaited(Data::cars());
    auto second = Awaited(Data::cars());
    // Members of different types are awaited for their outcome alone, which lets their tasks share
    // one vector. They must join the same download as the cars.
    std::vector<Engine::Task<void>> others;
    others.push_back(Pending(Data::parts()));
    others.push_back(Pending(Data::garages()));
    others.push_back(Pending(Data::steps()));
    others.push_back(Pending(Data::balance()));
    others.push_back(Pending(Data::gameVideos()));
    // Confirms that the awaits above really were made before the answer came.
    EXPECT_FALSE(first.IsCompleted());
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(Finish(second));
    for (auto& other : others) ASSERT_TRUE(Finish(other));
    EXPECT_EQ(first.Result(), second.Result()) << "the same array object";
    auto late = Awaited(Data::cars());
    // Checked without running a frame in between: awaiting a finished member does not suspend.
    ASSERT_TRUE(late.IsCompleted()) << "a finished member answers at once";
    EXPECT_EQ(late.Result(), first.Result());
    EXPECT_EQ(DataRequests().size(), 1u);

    const auto cars = first.Result();
    ASSERT_EQ(cars->size(), 2u);
    EXPECT_EQ((*cars)[0]->Brand()->Name(), "brand_rook");
    EXPECT_EQ((*cars)[1]->Brand()->Name(), "brand_rook");
    EXPECT_NE((*cars)[0]->Brand(), (*cars)[1]->Brand()) << "cars of one brand do not share a brand object";
    // The step ids 20 and 17, in the record's order and not sorted.
    EXPECT_EQ((*cars)[0]->IndividualTuningSteps(),
              (std::vector<Tuning::TuningStepId>{Tuning::TuningStepId::UniqueBodyCarrioShort,
                                                 Tuning::TuningStepId::UniqueBodyR6Short}));
    EXPECT_EQ(Get(Data::balance()).reward_hard_money, 3);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0);
}

// The nine members, each awaited for its outcome.
std::vector<std::pair<const char*, Engine::Task<void>>> AwaitEveryMember() {
    // The names are more than labels: UnknownClass looks them up in its list of failing members,
    // so a name changed here has to change there too.
    std::vector<std::pair<const char*, Engine::Task<void>>> all;
    all.emplace_back("cars", Pending(Data::cars()));
    all.emplace_back("parts", Pending(Data::parts()));
    all.emplace_back("garages", Pending(Data::garages()));
    all.emplace_back("tuningContainers", Pending(Data::tuningContainers()));
    all.emplace_back("employers", Pending(Data::employers()));
    all.emplace_back("equipments", Pending(Data::equipments()));
    all.emplace_back("balance", Pending(Data::balance()));
    all.emplace_back("steps", Pending(Data::steps()));
    all.emplace_back("gameVideos", Pending(Data::gameVideos()));
    return all;
}

TEST_F(CatalogueTest, ARefusalFailsEveryMemberForTheRunWithoutAnotherRequest) {
    SpriteCore scene({IconA});
    Answer("api/data/", Reply::Answer(404, R"({"detail":"Not found."})"));
    Data::Initialize();
    auto members = AwaitEveryMember();
    // Holds the exception of the first member. Two exception pointers are equal when they refer to
    // the same exception object, so the loop proves that one failure is passed on, not one like it
    // for each member.
    std::exception_ptr first;
    for (auto& [name, task] : members) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Finish(task));
        const auto error = FailureAs<HTTP::ApiException>(task);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->status, 404);
        EXPECT_EQ(error->body, R"({"detail":"Not found."})");
        if (!first) first = task.Exception();
        EXPECT_EQ(task.Exception(), first) << "the one failure of the download";
    }
    // Gives a retry thirty frames to show itself before the requests are counted.
    loop.Frames(30);
    auto again = Pending(Data::cars());
    // The failure is kept like a value would be: a later await ends at once, with no frame run and
    // nothing sent.
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(FailureAs<HTTP::ApiException>(again));
    EXPECT_EQ(DataRequests().size(), 1u) << "no retry after a refusal";
    // Ten awaits have failed by now, yet there is one entry: handing the failure to an awaiting
    // task does not log it again.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1) << "logged once, through the start-up hook's task";
}

// The parameter is the body of the answer, sent as it stands. Being a CatalogueTest, it also gets
// the scripted transport and the request count.
class WrongShape : public CatalogueTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WrongShape, FailsTheCatalogueWithTheReadingErrorLoggedOnce) {
    SpriteCore scene({IconA});
    Answer("api/data/", GetParam());
    Data::Initialize();
    auto members = AwaitEveryMember();
    for (auto& [name, task] : members) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Finish(task));
        // A body that cannot be read fails all nine members, even those whose own records were
        // well formed or absent.
        EXPECT_TRUE(FailureAs<Engine::Json::Error>(task));
    }
    loop.Frames(5);
    EXPECT_EQ(DataRequests().size(), 1u);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
}

// The four bodies are an object where a list belongs, a list where an object belongs, text in a
// number field deep inside a record, and text that is not JSON at all.
INSTANTIATE_TEST_SUITE_P(Catalogue, WrongShape,
                         ::testing::Values(R"({"cars":{"id":1}})", R"({"balance":[]})",
                                           R"({"parts":[{"class_name":"StatsTuningPart","id":"7"}]})",
                                           "catalogue"));

TEST_F(CatalogueTest, WithoutASpriteLibraryTheMembersThatNeedIconsWait) {
    Serve(SmallCatalogue());
    // Cars, the balance and the videos carry no icons, so they finish without a library. Garages
    // are left out of both groups here and are first awaited at the end of the test.
    auto cars = Pending(Data::cars());
    auto balance = Pending(Data::balance());
    auto videos = Pending(Data::gameVideos());
    std::vector<Engine::Task<void>> waiting;
    waiting.push_back(Pending(Data::parts()));
    waiting.push_back(Pending(Data::employers()));
    waiting.push_back(Pending(Data::equipments()));
    waiting.push_back(Pending(Data::tuningContainers()));
    waiting.push_back(Pending(Data::steps()));
    for (auto* task : {&cars, &balance, &videos}) {
        ASSERT_TRUE(Finish(*task));
        EXPECT_TRUE(task->IsCompletedSuccessfully());
    }
    // True as long as no task has ended; a single completed member is enough to make it false.
    const auto stillWaiting = [&] {
        for (const auto& task : waiting)
            if (task.IsCompleted()) return false;
        return true;
    };
    // The cars, balance and videos have finished by now, so the catalogue has arrived and the
    // missing library is all that holds the others back.
    loop.Frames(60);
    EXPECT_TRUE(stillWaiting()) << "no Core at all";
    // Built without ids, this scene creates a Core but registers no library, which is a separate
    // case from having no Core.
    SpriteCore scene;
    loop.Frames(60);
    EXPECT_TRUE(stillWaiting()) << "a Core without a sprite library";

    // The library registered later is found at a later tick. The scene that registered it may
    // then end: what was not converted yet still gets its icons from it.
    scene.AddLibrary({IconA, IconB});
    // Remembers the sprite the garage must end up with; it belongs to the asset registry, not to
    // the library dropped below.
    auto* sprite = scene.sprites[IconB];
    for (auto& task : waiting) ASSERT_TRUE(Finish(task));
    // Drops the scene's hold on the library and puts a Core without one in its place, so the
    // garages awaited next cannot find a library in the newest Core.
    scene.library.reset();
    scene.core = Halcyra::Core::Create();
    loop.Frames(3);
    const auto garages = Get(Data::garages());
    // Beyond being set, the icon must refer to a sprite that still exists after its scene has
    // ended.
    ASSERT_TRUE(Engine::IsAlive(garages->at(0)->Icon()));
    EXPECT_EQ(garages->at(0)->Icon().Get(), sprite);
}

// The account changed under the download (a logout and a new login, a new registration): the
// catalogue is asked for again under the new token instead of failing for the run.
std::string AuthorizationOf(const WebTransfer& transfer) {
    // Returns the first header with exactly this name, letter case included, and an empty string
    // when the request carries none.
    for (const auto& h : transfer.Headers)
        if (h.Name == "Authorization") return h.Value;
    return {};
}

TEST_F(CatalogueTest, ALogoutAndLoginBeforeTheDownloadWentOutSendsItUnderTheNewToken) {
    SpriteCore scene({IconA});
    HTTPv2::SetToken("Token A");
    Serve(SmallCatalogue());
    Data::Initialize();
    // No frame has run since Initialize, so the request has not left yet. The token is taken away
    // at that point, and the frames below pass without one.
    HTTPv2::SetToken(std::nullopt);
    loop.Frames(3);
    HTTPv2::SetToken("Token B");
    auto cars = Pending(Data::cars());
    ASSERT_TRUE(Finish(cars));
    EXPECT_TRUE(cars.IsCompletedSuccessfully());
    // Exactly one request, and it carries Token B: nothing went out under Token A or during the
    // frames without a token.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(AuthorizationOf(Sent()[0]), "Token B");
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0);
}

TEST_F(CatalogueTest, ARegistrationWhileTheDownloadRetriesSendsItAgainUnderTheNewToken) {
    SpriteCore scene({IconA});
    // A short delay keeps the retry within the frames the test runs.
    HTTPv2::SetRetryDelay(0.1f);
    HTTPv2::SetToken("Token A");
    // The first attempt gets no answer at all, which leads to a retry; the catalogue served next
    // is for the request that follows.
    transport->Enqueue(Reply::NoAnswer());
    Serve(SmallCatalogue());
    Data::Initialize();
    auto parts = Pending(Data::parts());
    // The token may change only once the first attempt has failed and the client waits to retry.
    // Changing it sooner would test a request that had not gone out, which the test above covers.
    ASSERT_TRUE(loop.RunUntil([] { return HTTPv2::state() == HTTPv2::State::Retry; }, 30));
    HTTPv2::SetToken("Token B");
    ASSERT_TRUE(Finish(parts));
    EXPECT_TRUE(parts.IsCompletedSuccessfully());
    // The two requests show both sides of the change: the first left under the old token, and the
    // repeat carries the new one instead of the token it began with.
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(AuthorizationOf(Sent()[0]), "Token A");
    EXPECT_EQ(AuthorizationOf(Sent()[1]), "Token B");
    EXPECT_TRUE(log.Contains("asking again"));
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0);
}

// A class name the tables do not hold fails its member and those built on it, for the run; the
// others are unaffected.
struct UnknownClassCase {
    const char* what;
    // Edits the small catalogue before it is served, so each case differs from a catalogue that
    // converts by one class name.
    std::function<void(DM::Data&)> change;
    const char* paramName;
    // Null skips the check of the message; an empty string does not, and demands an empty message.
    const char* message;
    // Names as AwaitEveryMember spells them. A member not listed here is required to succeed.
    std::vector<const char*> failing;
};

class UnknownClass : public CatalogueTest, public ::testing::WithParamInterface<UnknownClassCase> {};

TEST_P(UnknownClass, FailsItsMemberAndThoseBuiltOnIt) {
    const auto& c = GetParam();
    SpriteCore scene({IconA});
    auto data = SmallCatalogue();
    c.change(data);
    Serve(data);
    // Data::Initialize is not called here: the first await is enough to start the download.
    auto members = AwaitEveryMember();
    for (auto& [name, task] : members) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Finish(task));
        // The names are compared as strings, since comparing two const char pointers would compare
        // addresses.
        const bool fails = std::find_if(c.failing.begin(), c.failing.end(), [&](const char* f) {
                               return std::string(f) == name;
                           }) != c.failing.end();
        if (!fails) {
            EXPECT_TRUE(task.IsCompletedSuccessfully());
            continue;
        }
        const auto error = FailureAs<ArgumentOutOfRangeException>(task);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ParamName(), c.paramName);
        if (c.message) {
            EXPECT_STREQ(error->what(), c.message);
        }
    }
    // By now the parts have either failed or converted, depending on the case. Either way the
    // outcome is kept, so the await ends at once and sends nothing.
    auto again = Pending(Data::parts());
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(DataRequests().size(), 1u);
}

// A bad part class also fails tuningContainers and steps, because steps are built over the parts,
// while a bad condition class stays within gameVideos. This is stricter than for steps, where an
// unknown class name gives a plain step.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, UnknownClass,
    ::testing::Values(UnknownClassCase{"a part class in another letter case",
                                       [](DM::Data& d) { d.parts[2].class_name = "visualTuningPart"; },
                                       "class_name",
                                       "visualTuningPart",
                                       {"parts", "tuningContainers", "steps"}},
                      UnknownClassCase{"a part without a class",
                                       [](DM::Data& d) { d.parts[0].class_name.clear(); },
                                       "class_name",
                                       "",
                                       {"parts", "tuningContainers", "steps"}},
                      UnknownClassCase{
                          "a condition class in another letter case",
                          [](DM::Data& d) { d.game_videos[0].conditions[3].class_name = "vehicleCondition"; },
                          "",
                          nullptr,
                          {"gameVideos"}}),
    [](const ::testing::TestParamInfo<UnknownClassCase>& info) {
        // Gtest allows only letters, digits and underscores in these names, so the index is used:
        // Case0, Case1 and Case2.
        return "Case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace Boltwick::Backend::Testing
