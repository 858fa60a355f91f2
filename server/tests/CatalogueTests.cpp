// The authored catalogue (content/catalogue.json) read with the shared wire records and held
// against the game's enumerations and its class-name rules, and the checks the server runs on
// any catalogue it loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backend/datamodel/DataModel.h"
#include "server/Catalogue.h"
#include "server/testing/InProcessServer.h"

namespace Boltwick::Server::Tests {
namespace {

namespace DM = Backend::DataModel;

// The game's enumerations of catalogue ids (their headers do not exist yet).
std::set<int> Range(int first, int last) {
    std::set<int> s;
    // Both ends belong to the set: Range(1, 4) gives 1, 2, 3 and 4, and a first above last gives
    // an empty set.
    for (int i = first; i <= last; ++i) s.insert(i);
    return s;
}
// The car, garage, step, part and employer sets are compared for equality with the ids found in
// the catalogue. Adding or dropping an id there fails the test until the range here is changed
// with it.
const std::set<int> CarIds = Range(1, 15);         // RookR6 1 .. RookR4 15
const std::set<int> GarageIds = Range(1, 4);       // Garage0 1 .. Garage3 4
const std::set<int> TuningStepIds = Range(1, 25);  // BodyRustClean 1 .. UniqueBodyVoltbox 25
const std::set<int> TuningIds = Range(1, 66);      // EngineKit1 1 .. RidgeVoltbox 66
const std::set<int> EmployerIds = Range(1, 5);     // CarMechanic1 1 .. Director 5
// Unlike the sets above, this one is only a bound: each video id has to lie in it, but the
// catalogue may hold fewer than fifty videos.
const std::set<int> GameVideoIds = Range(1, 50);   // GameVideo1 .. GameVideo50
// GarageEquipmentId -> (GarageEquipmentType, level): Lifter1..3, Workbrench1..3, Computers1..3, Cameras1..3.
const std::map<int, std::pair<int, int>> Equipment = {
    {1, {1, 1}}, {2, {1, 2}}, {3, {1, 3}}, {4, {2, 1}},  {5, {2, 2}},  {6, {2, 3}},
    {7, {3, 1}}, {8, {3, 2}}, {9, {3, 3}}, {10, {4, 1}}, {11, {4, 2}}, {12, {4, 3}},
};
// The car's own body steps (TuningStepId of the UniqueBody... values).
const std::set<int> PerCarSteps = {17, 19, 20, 21, 22, 23, 24, 25};
constexpr int PaintStepId = 3;            // BodyPaint
constexpr int SuspensionDiffStepId = 14;  // holds the drive-type parts
constexpr int StockWheels = 63;           // Wheels0, the set the showroom fits
constexpr int ReviewCar = 5;              // Busik, the free car for a review
// The player tests read the same amount back as the soft_money of a new profile, so a change of
// the starting money has to be made in both places.
constexpr int StartSoftMoney = 10000;

// A file that cannot be opened gives an empty string and no error, which is why the first test
// asserts that text_ is not empty. Binary mode keeps the bytes as they are stored.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file is read and parsed once per test suite, not once per test, so the statics are shared
// and tests must not change them. BrokenCatalogue inherits this set-up as a suite of its own and
// works on a copy of data_.
class AuthoredCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        text_ = ReadFile(Testing::InProcessServer::CataloguePath());
        data_ = DM::FromJson<DM::Data>(text_);
    }
    // The raw text is kept beside the records because the round-trip test compares the two; the
    // records alone could not show a member that parsing had dropped.
    static std::string text_;
    static DM::Data data_;
};
std::string AuthoredCatalogue::text_;
DM::Data AuthoredCatalogue::data_;

// The result is a set, so a repeated id disappears in it: comparing it shows which ids occur, not
// how often. Repeated car ids are a matter for Catalogue::Problems, as the DuplicateCarId case
// shows. The cast lets the selector return either an enumeration or an integer.
template <class T, class F>
std::set<int> IdsOf(const std::vector<T>& items, F id) {
    std::set<int> s;
    for (const auto& item : items) s.insert(static_cast<int>(id(item)));
    return s;
}

TEST_F(AuthoredCatalogue, UsesExactlyTheRecordFieldsOfTheWireFormat) {
    ASSERT_FALSE(text_.empty());
    // Written back from the records, every member comes out again: nothing unknown, nothing missing.
    EXPECT_EQ(nlohmann::json::parse(text_), nlohmann::json::parse(DM::ToJson(data_)));
}

TEST_F(AuthoredCatalogue, IdsAreTheValuesOfTheGameEnumerations) {
    EXPECT_EQ(IdsOf(data_.cars, [](const DM::Car& c) { return c.id; }), CarIds);
    EXPECT_EQ(IdsOf(data_.parts, [](const DM::Tuning::Part& p) { return p.id; }), TuningIds);
    EXPECT_EQ(IdsOf(data_.garages, [](const DM::Garage& g) { return g.id; }), GarageIds);
    EXPECT_EQ(IdsOf(data_.employers, [](const DM::Employer& e) { return e.id; }), EmployerIds);
    // insert().second is false for an id already present, so a step listed twice is reported by
    // its id. The comparison after the loop could not show that, since the set holds it once
    // either way.
    std::set<int> steps;
    for (const auto& c : data_.tuning_containers)
        for (const auto& s : c.steps) EXPECT_TRUE(steps.insert(s.id).second) << "step " << s.id << " twice";
    EXPECT_EQ(steps, TuningStepIds);
    for (const auto& v : data_.game_videos) EXPECT_TRUE(GameVideoIds.count(v.id)) << "video " << v.id;
    ASSERT_EQ(data_.equipments.size(), Equipment.size());
    for (const auto& e : data_.equipments) {
        // This is an assertion because Equipment.at() below throws for an id that the table does
        // not have.
        ASSERT_TRUE(Equipment.count(e.id)) << "equipment " << e.id;
        EXPECT_EQ(e.type, Equipment.at(e.id).first) << "equipment " << e.id;
        EXPECT_EQ(e.equipment_level, Equipment.at(e.id).second) << "equipment " << e.id;
    }
    // Garage 1 has to give scene 6 and garage 4 scene 9.
    for (const auto& g : data_.garages)
        EXPECT_EQ(g.scene_id, 5 + g.id) << "garage scenes are build indices 6 to 9";
}

// The first loop records which step offers each part and reports a part offered twice. The second
// walks the parts and reports one that no step offers. Together they put every part in exactly one
// step.
TEST_F(AuthoredCatalogue, ClassNamesFollowTheGamesRules) {
    std::map<int, std::string> stepOfPart;
    for (const auto& c : data_.tuning_containers)
        for (const auto& s : c.steps)
            for (const auto t : s.tuning) {
                // emplace leaves an existing entry alone and returns false, so a second offer of
                // the same part fails here.
                EXPECT_TRUE(stepOfPart.emplace(t, s.name).second)
                    << "part " << t << " is offered by two steps";
                if (s.id == SuspensionDiffStepId) {
                    const auto part = std::find_if(data_.parts.begin(), data_.parts.end(),
                                                   [&](const DM::Tuning::Part& p) { return p.id == t; });
                    // The test stops here if the step names a part that is not in the list, since
                    // the next line dereferences the iterator.
                    ASSERT_NE(part, data_.parts.end());
                    EXPECT_EQ(part->class_name, "DriveTypeTuning") << "the drive-type step offers " << t;
                }
            }
    for (const auto& p : data_.parts) {
        EXPECT_TRUE(stepOfPart.count(p.id)) << "part " << p.id << " is in no step";
        if (p.class_name == "VisualTuningPart") {
            EXPECT_TRUE(p.type == DM::TuningType::BodyVisual || p.type == DM::TuningType::Wheels) << p.id;
            EXPECT_NE(p.default_object_id, Halcyra::Enums::ObjectsId::None) << p.id;
        } else if (p.class_name == "DriveTypeTuning") {
            EXPECT_NE(p.drive_type, DM::DriveType::None) << p.id;
        } else {
            // Any name other than the two handled above has to be this one, so a misspelt class or
            // a new one fails here until the chain gets a branch for it.
            EXPECT_EQ(p.class_name, "StatsTuningPart") << "part " << p.id;
        }
        // The branches above go from class name to type; this goes from type to class name. With
        // both, a part is a VisualTuningPart exactly when its type is BodyVisual or Wheels.
        if (p.type == DM::TuningType::BodyVisual || p.type == DM::TuningType::Wheels) {
            EXPECT_EQ(p.class_name, "VisualTuningPart") << "bodies and wheels are visual items: " << p.id;
        }
    }
    for (const auto& c : data_.tuning_containers)
        for (const auto& s : c.steps) {
            if (s.id == PaintStepId) {
                EXPECT_EQ(s.class_name, "PaintStep");
            }
            if (s.id == SuspensionDiffStepId) {
                EXPECT_EQ(s.class_name, "DriveTypeStep");
            }
        }
    const std::set<std::string> conditions = {"EmployeeCondition", "EquipmentCondition", "GarageCondition",
                                              "VehicleCondition"};
    for (const auto& v : data_.game_videos)
        for (const auto& c : v.conditions) EXPECT_TRUE(conditions.count(c.class_name)) << "video " << v.id;
}

TEST_F(AuthoredCatalogue, ContainersHoldOneTypeEachAndThePerCarBodiesApart) {
    std::set<int> types;
    std::set<int> perCar;
    for (const auto& c : data_.tuning_containers) {
        // Type None marks the container of per-car bodies. Its steps do not carry the container's
        // type but BodyVisual, so they are checked differently from those of the other containers.
        if (c.type == DM::TuningType::None) {
            for (const auto& s : c.steps) {
                perCar.insert(s.id);
                EXPECT_EQ(s.type, DM::TuningType::BodyVisual) << "per-car steps join the body container";
            }
            // Skipping the rest keeps None out of types, which has to come out as exactly 1 to 7
            // below.
            continue;
        }
        EXPECT_TRUE(types.insert(static_cast<int>(c.type)).second)
            << "two containers of type " << static_cast<int>(c.type);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(c.steps[i].type, c.type) << c.steps[i].name;
            // Only the first step has to be open by default; later steps may have either value.
            if (i == 0) {
                EXPECT_TRUE(c.steps[i].is_open_by_default) << "the first step of " << c.name << " opens";
            }
        }
    }
    // Repeated types were reported in the loop, so equality here means one container for each of
    // the seven types.
    EXPECT_EQ(types, Range(1, 7));
    EXPECT_EQ(perCar, PerCarSteps);
    // This checks one direction only: a car may list nothing but per-car steps, while a per-car
    // step that no car lists is not reported here.
    for (const auto& car : data_.cars)
        for (const auto s : car.individual_tuning_steps)
            EXPECT_TRUE(PerCarSteps.count(s)) << "car " << car.id;
}

TEST_F(AuthoredCatalogue, ANewPlayerCanStartAndProgress) {
    EXPECT_TRUE(std::any_of(data_.cars.begin(), data_.cars.end(), [](const DM::Car& c) {
        return !c.is_not_buyable && c.price <= StartSoftMoney;
    })) << "a first car within the start money";
    EXPECT_TRUE(IdsOf(data_.cars, [](const DM::Car& c) { return c.id; }).count(ReviewCar));
    // FromData throws CatalogueError for data with problems, as the broken cases below show, so
    // reaching the next line already means that the catalogue was accepted.
    const auto starter = Catalogue::FromData(data_);
    EXPECT_EQ(starter.StarterGarage(), 1);
    // In the Equipment table 1, 4, 7 and 10 are the level-1 entries of the four equipment types,
    // so a player starts with one of each.
    EXPECT_EQ(starter.StarterEquipment(), (std::vector<std::int32_t>{1, 4, 7, 10}));
    for (const auto& e : data_.equipments)
        if (e.equipment_level == 1) {
            EXPECT_EQ(e.price, 0) << "level-1 equipment is owned from the start";
        }
    // The stock wheels come first among the wheels, so a car without wheels counts them as fitted.
    const auto firstWheels =
        std::find_if(data_.parts.begin(), data_.parts.end(),
                     [](const DM::Tuning::Part& p) { return p.type == DM::TuningType::Wheels; });
    ASSERT_NE(firstWheels, data_.parts.end());
    EXPECT_EQ(firstWheels->id, StockWheels);
    // Tuning the engine needs a workbench, the suspension a lifter: both are starting equipment.
    EXPECT_TRUE(data_.equipments[3].allow_engine_transmission_tuning);
    // The indices are positions in the list, not ids: 0 and 3 are the level-1 lifter (id 1) and
    // workbench (id 4) as long as the catalogue lists its equipment in id order.
    EXPECT_TRUE(data_.equipments[0].allow_suspension_breaks_tuning);
    EXPECT_GT(data_.balance.exp_level_up_const, 0.0f);
    EXPECT_TRUE(Catalogue::Problems(data_).empty());
}

// Break is a plain function pointer, so the lambdas in the table cannot capture anything. Each
// makes one small change to an otherwise good catalogue, which ties the reported problem to that
// change.
struct BrokenCase {
    const char* name;
    void (*Break)(DM::Data&);
    const char* problem;  // a piece of the expected problem line
};

// The cases index into the authored catalogue directly. It needs at least two cars, two tuning
// containers, a step in the first container, a part and a video, or a case would reach past the
// end of a list.
const BrokenCase BrokenCases[] = {
    {"UnknownPartClass", [](DM::Data& d) { d.parts[0].class_name = "statsTuningPart"; },
     "class name"},  // case-sensitive, as the game
    {"StepOffersMissingPart", [](DM::Data& d) { d.tuning_containers[0].steps[0].tuning.push_back(999); },
     "does not exist"},
    {"DuplicateCarId", [](DM::Data& d) { d.cars[1].id = d.cars[0].id; }, "appears twice"},
    {"CarStepNotPerCar", [](DM::Data& d) { d.cars[0].individual_tuning_steps = {1}; }, "not a per-car step"},
    {"ConditionOnUnknownEmployee",
     [](DM::Data& d) {
         // The class name is a valid one here, so the employee id is what has to be refused: 99
         // lies outside the employer ids 1 to 5.
         d.game_videos[0].conditions = {{"EmployeeCondition", 99, DM::GarageEquipmentType::None, 0, 0, 0}};
     },
     "unknown employee"},
    {"UnknownConditionClass",
     [](DM::Data& d) {
         // CarCondition is not among the four condition classes; the one about cars is called
         // VehicleCondition.
         d.game_videos[0].conditions = {{"CarCondition", 0, DM::GarageEquipmentType::None, 0, 0, 1}};
     },
     "cannot build"},
    {"TwoContainersOfOneType", [](DM::Data& d) { d.tuning_containers[1].type = d.tuning_containers[0].type; },
     "two containers"},
    {"NoGarage", [](DM::Data& d) { d.garages.clear(); }, "no garage"},
};

// AuthoredCatalogue already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class BrokenCatalogue : public AuthoredCatalogue, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenCatalogue, IsRefusedWithItsProblemNamed) {
    // The copy is needed because data_ is shared by all cases of the suite; a change to it would
    // carry over into the next case.
    auto data = data_;
    GetParam().Break(data);
    const auto problems = Catalogue::Problems(data);
    ASSERT_FALSE(problems.empty());
    // One change may raise several problems in any order, so the lines are joined and the expected
    // piece may stand in any of them.
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find(GetParam().problem), std::string::npos) << all;
    EXPECT_THROW(Catalogue::FromData(data), CatalogueError);
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique within the table
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenCatalogue, ::testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueFile, UnreadableOrMalformedFileIsRefusedWithItsPath) {
    EXPECT_THROW(Catalogue::Load("/nonexistent/catalogue.json"), CatalogueError);
    const std::string path = ::testing::TempDir() + "/broken-catalogue.json";
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before Load opens it.
    std::ofstream(path) << R"({"cars":[{"id":"one"}]})";
    try {
        Catalogue::Load(path);
        // FAIL records the failure and returns from the test; by default it throws nothing, so the
        // handler below sees only what Load throws.
        FAIL() << "a text id was accepted";
    } catch (const CatalogueError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        // The message has to lead to the exact member as well as to the file: the text "one" is
        // the id of the first car, hence cars[0].id.
        EXPECT_NE(std::string(e.what()).find("cars[0].id"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Boltwick::Server::Tests
