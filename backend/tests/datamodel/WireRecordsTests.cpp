// The JSON form of the backend's records: what is written, what is read, and what is refused.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "backend/datamodel/DataModel.h"
#include "testing/LogCapture.h"

namespace DM = Boltwick::Backend::DataModel;
using Halcyra::Enums::ObjectsId;

namespace {

using WriteFn = std::string (*)();
using RewriteFn = std::string (*)(std::string_view);

// Each instance is a plain function without arguments, so one table can hold writers for records
// of different types.
template <class T>
std::string WriteDefault() {
    return DM::ToJson(T{});
}

// Reads the text into a fresh T and writes that record back.
template <class T>
std::string Rewrite(std::string_view text) {
    // A text that cannot be read leaves as an exception before anything is written. One test
    // relies on that and another reports it as a failure.
    return DM::ToJson(DM::FromJson<T>(text));
}

// The text with its first occurrence of from replaced by to.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    // If the text to replace is not found, the input comes back unchanged. The quotes in the
    // search text matter: "type":0 does not match inside "drive_type":0, because the opening quote
    // is part of it.
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Alpha is zero too, so a colour left unset is fully transparent.
constexpr std::string_view kZeroColor = R"({"r":0.0,"g":0.0,"b":0.0,"a":0.0})";

// Kept apart because it is expected twice: as a record of its own and nested inside the default
// catalogue.
const std::string kZeroBalance =
    R"({"exp_race_const":0.0,"exp_tuning_const":0.0,"exp_level_up_const":0.0,"level_in_formula_multi":0.0,)"
    R"("soft_money_daily_const":0.0,"soft_money_race_n_place_const":0.0,"subscribers_race_n_place_const":0.0,)"
    R"("subscribers_left_inactive_const":0.0,"soft_money_race_first_place_const":0.0,)"
    R"("soft_money_race_second_place_const":0.0,"soft_money_race_third_place_const":0.0,)"
    R"("subscribers_race_first_place_const":0.0,"subscribers_race_second_place_const":0.0,)"
    R"("subscribers_race_third_place_const":0.0,"soft_money_daily_channel_director_multi":0.0,)"
    R"("subscribers_tuning_video_operator_multi":0.0,"reward_hard_money":0})";

// Serves as the expected default car and as the base of the sparse car further down. The colour is
// a string_view and is turned into a string so that it can be joined with +.
const std::string kZeroCar =
    R"({"id":0,"name":"","is_open_by_default":false,"brand":"","price":0,"premium_price":0,"is_not_buyable":false,)"
    R"("mass":0.0,"engine_power":0.0,"acceleration":0.0,"speed":0.0,"breaks":0.0,"subscribers":0,"paint_color":)" +
    std::string(kZeroColor) +
    R"(,"prefab_id":0,"drive_type":0,"individual_tuning_steps":[],"dummy_prefab_id":0})";

// Also the base for the part with an unnamed tuning type, where only the type is replaced.
const std::string kZeroPart =
    R"({"class_name":"","id":0,"name":"","description":"","icon_id":0,"is_owned":false,"price":0,)"
    R"("premium_price":0,"is_not_buyable":false,"is_open_by_default":false,"is_choosed":false,"duration":0.0,)"
    R"("type":0,"max_speed_bonus":0.0,"acceleration_bonus":0.0,"control_bonus":0.0,"subscribers_bonus":0.0,)"
    R"("new_subscribers":0,"default_object_id":0,"individual_car_parts":[],"drive_type":0})";

}  // namespace

// The expected texts fix names, order and number form together. A member's type shows in its zero:
// 0.0 for a float, 0 for an integer or enum, false for a bool. Adding, renaming or moving a field
// in a record changes its line here.
TEST(WireRecords, DefaultRecordsWriteEveryMemberInDeclarationOrder) {
    struct Case {
        const char* record;
        // A pointer to the writer and not its result, so writing happens inside the loop.
        WriteFn write;
        std::string expected;
    };
    const Case cases[] = {
        {"Data", &WriteDefault<DM::Data>,
         R"({"cars":[],"parts":[],"garages":[],"tuning_containers":[],"employers":[],"equipments":[],"balance":)" +
             kZeroBalance + R"(,"game_videos":[]})"},  // absent lists are [], the nested record is whole
        {"Car", &WriteDefault<DM::Car>, kZeroCar},     // the zero colour is transparent, not opaque black
        {"Tuning.Part", &WriteDefault<DM::Tuning::Part>, kZeroPart},
        {"Tuning.IndividualSetting", &WriteDefault<DM::Tuning::IndividualSetting>,
         R"({"car_id":0,"scale_x":0.0,"scale_y":0.0,"scale_z":0.0})"},
        {"Tuning.Container", &WriteDefault<DM::Tuning::Container>,
         R"({"name":"","type":0,"icon_id":0,"steps":[]})"},
        {"Tuning.Step", &WriteDefault<DM::Tuning::Step>,
         R"({"class_name":"","is_open_by_default":false,"is_owned":false,"id":0,"name":"","type":0,"icon_id":0,)"
         R"("tuning":[],"duration":0.0,"is_order_depended":false,"is_multi_completable":false})"},
        {"Garage", &WriteDefault<DM::Garage>,
         R"({"id":0,"name":"","description":"","price":0,"premium_price":0,"is_not_buyable":false,"icon_id":0,)"
         R"("is_open_by_default":false,"is_owned":false,"scene_id":0,"equipment_slots_count":0,)"
         R"("employers_slots_count":0,"car_slots_count":0,"lifters_level":0,"workbrenches_level":0,)"
         R"("computers_level":0,"cameras_level":0})"},
        {"Employer", &WriteDefault<DM::Employer>,
         R"({"id":0,"name":"","description":"","icon_id":0,"price":0,"premium_price":0,"is_not_buyable":false,)"
         R"("character_id":0,"specialization":0,"engine_tuning_speed_bonus":0.0,)"
         R"("transmission_tuning_speed_bonus":0.0,"suspension_tuning_speed_bonus":0.0,)"
         R"("breaks_tuning_speed_bonus":0.0,"body_tuning_speed_bonus":0.0,"subscribers_bonus":0.0,)"
         R"("daily_revenue_bonus":0})"},
        {"Equipment", &WriteDefault<DM::Equipment>,
         R"({"id":0,"name":"","description":"","icon_id":0,"is_owned":false,"price":0,"premium_price":0,)"
         R"("is_not_buyable":false,"is_open_by_default":false,"type":0,"equipment_level":0,)"
         R"("allow_suspension_breaks_tuning":false,"allow_engine_transmission_tuning":false,)"
         R"("suspension_breaks_tuning_speed_bonus":0.0,"engine_transmission_tuning_speed_bonus":0.0,)"
         R"("subscribers_per_race_bonus":0.0,"video_shooting_speed_bonus":0.0,"video_editing_speed_bonus":0.0})"},
        {"Balance", &WriteDefault<DM::Balance>, kZeroBalance},  // sixteen floats, then the one int
        {"GameVideo.GameVideo", &WriteDefault<DM::GameVideo::GameVideo>,
         R"({"id":0,"name":"","price":0,"premium_price":0,"shootingDuration":0.0,"editingDuration":0.0,)"
         R"("averageMoneyReward":0,"averageSubscribersReward":0,"url":"","conditions":[]})"},  // camelCase
        {"GameVideo.Condition", &WriteDefault<DM::GameVideo::Condition>,
         R"({"class_name":"","employee_id":0,"type":0,"level":0,"garage_id":0,"car_id":0})"},
        {"User.Car", &WriteDefault<DM::User::Car>,
         R"({"id":0,"car":0,"parts":[],"data":{"paint_color":)" + std::string(kZeroColor) +
             R"(,"drive_type":0}})"},
        {"User.Part", &WriteDefault<DM::User::Part>, R"({"id":0,"part":0})"},
        {"User.Garage", &WriteDefault<DM::User::Garage>, R"({"id":0,"garage":0})"},
        {"User.Employer", &WriteDefault<DM::User::Employer>, R"({"id":0,"user":0,"employer":0})"},
        {"User.Equipment", &WriteDefault<DM::User::Equipment>, R"({"id":0,"user":0,"equipment":0})"},
        {"Profile", &WriteDefault<DM::Profile>,
         R"({"id":0,"user":0,"soft_money":0,"hard_money":0,"level":0,"exp":0,"exp_min_range":0,"exp_max_range":0,)"
         R"("progress":0,"completed_race":0,"completed_distance":0,"win_races":0,"subscribers_from_cars":0,)"
         R"("subscribers_from_racing":0,"tuning_speed_bonus":0,"subscribers_bonus":0,"revenue_bonus":0,)"
         R"("revenue_per_day":0})"},
        {"Profile.MenuUpdate", &WriteDefault<DM::Profile::MenuUpdate>,
         R"({"subscribers_from_cars":0,"subscribers_from_racing":0,"subscribers_bonus":0,"tuning_speed_bonus":0,)"
         R"("revenue_per_day":0,"revenue_bonus":0})"},  // its own order, not the profile's
        {"Tune", &WriteDefault<DM::Tune>, R"({"car":0,"part":0})"},
        {"Ghost", &WriteDefault<DM::Ghost>, R"({"uuid":"","car":0,"username":"","value":0,"data":""})"},
        {"Ghost.Out", &WriteDefault<DM::Ghost::Out>,
         R"({"location":0,"mode":0,"track":0,"car":0,"value":0,"data":""})"},
        {"LeaderboardEntry", &WriteDefault<DM::LeaderboardEntry>, R"({"value":0,"username":"","car":0})"},
        {"Leaderboard.Best", &WriteDefault<DM::Leaderboard::Best>,
         R"({"location":0,"mode":0,"track":0,"value":0})"},
        {"RemoteConfig.HTTPConfig", &WriteDefault<DM::RemoteConfig::HTTPConfig>,
         R"({"attempts":0,"timeout":0,"retry_delay":0.0})"},
        {"Auth.Login", &WriteDefault<DM::Auth::Login>, R"({"email":"","password":""})"},
        {"Auth.Registration", &WriteDefault<DM::Auth::Registration>,
         R"({"email":"","username":"","password1":"","password2":""})"},
        {"Auth.Token", &WriteDefault<DM::Auth::Token>, R"({"token":""})"},
        {"Auth.User", &WriteDefault<DM::Auth::User>,
         R"({"pk":0,"username":"","email":"","first_name":"","last_name":""})"},
        {"Auth.Error.Login", &WriteDefault<DM::Auth::Error::Login>, R"({"email":[],"non_field_errors":[]})"},
        {"Auth.Error.Registration", &WriteDefault<DM::Auth::Error::Registration>,
         R"({"email":[],"password1":[]})"},
        {"Auth.Error.Username", &WriteDefault<DM::Auth::Error::Username>, R"({"username":[]})"},
        {"Void", &WriteDefault<DM::Void>, "{}"},  // a record without fields
        {"Array<Ghost>", &WriteDefault<DM::Array<DM::Ghost>>,
         R"({"array":[]})"},  // presence flag not written
    };
    // The check does not stop the test, so one run names every record that differs.
    for (const Case& c : cases) {
        EXPECT_EQ(c.write(), c.expected) << c.record;
    }
}

// Filled records this time, so swapped members become visible, which zeros alone would hide.
TEST(WireRecords, RequestBodiesAreWrittenByteForByte) {
    struct Case {
        const char* what;
        // Computed while the table is being built, so an exception from a writer would end the
        // test before the first comparison.
        std::string written;
        std::string expected;
    };
    // The plain record still writes "drive_type":0. Leaving out None is done by UserData when it
    // builds the body, not by the record's writer.
    DM::User::Car carChange;
    carChange.id = 12;
    carChange.data.paint_color = {0.5f, 0.25f, 0.0f, 1.0f};
    const Case cases[] = {
        {"Ghost.Out", DM::ToJson(DM::Ghost::Out{DM::Location::City, DM::Mode::Sprint, 2, 17, 75, "abc"}),
         R"({"location":1,"mode":2,"track":2,"car":17,"value":75,"data":"abc"})"},  // enums as ints
        {"Tune", DM::ToJson(DM::Tune{4, 9}), R"({"car":4,"part":9})"},
        {"zero colour", DM::ToJson(DM::User::Car::Data{}),
         R"({"paint_color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"drive_type":0})"},
        {"colour 1, 0.5, 0, 1", DM::ColorValue({1.0f, 0.5f, 0.0f, 1.0f}).dump(),
         R"({"r":1.0,"g":0.5,"b":0.0,"a":1.0})"},  // a decimal point in every member
        {"car change", DM::ToJson(carChange),
         R"({"id":12,"car":0,"parts":[],"data":{"paint_color":{"r":0.5,"g":0.25,"b":0.0,"a":1.0},"drive_type":0}})"},
        {"shortest float", DM::ToJson(DM::RemoteConfig::HTTPConfig{5, 10, 0.1f}),
         R"({"attempts":5,"timeout":10,"retry_delay":0.1})"},  // 0.1f, not 0.10000000149011612
        {"top-level list", DM::ToJson(std::vector<DM::LeaderboardEntry>{{7, "ann", 3}}),
         R"([{"value":7,"username":"ann","car":3}])"},  // what the server sends for an array route
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.written, c.expected) << c.what;
    }
}

// Reads a text and compares the record as written back, so fields that were absent from the input
// are checked for their defaults as well.
TEST(WireRecords, AnswersReadIntoTheirRecordAndWriteBackAsExpected) {
    struct Case {
        const char* what;
        RewriteFn rewrite;
        std::string input;
        std::string expected;
    };
    // The zero car with two members replaced, id 3 and name X. Building it this way keeps it in
    // step with the default car.
    const std::string kSparseCar =
        Replace(Replace(kZeroCar, R"("id":0)", R"("id":3)"), R"("name":"")", R"("name":"X")");
    // The field decides the form of a number and not the input: 4.0 read into an int comes back as
    // 4, and 1 read into a colour channel as 1.0. A missing member and a null member both leave
    // the default, and a byte-order mark in front of the text is skipped.
    const Case cases[] = {
        {"sparse car", &Rewrite<DM::Car>, R"({"id":3,"name":"X"})", kSparseCar},  // every other field at zero
        {"extra members", &Rewrite<DM::Car>,
         R"({"extra":{"deep":[1,{"x":"y"}]},"id":3,"name":"X","more":null})",
         kSparseCar},  // members no field names are ignored
        {"null member", &Rewrite<DM::Tune>, R"({"car":null,"part":9})",
         R"({"car":0,"part":9})"},  // null is missing
        {"unnamed tuning type", &Rewrite<DM::Tuning::Part>, R"({"type":9})",
         Replace(kZeroPart, R"("type":0)", R"("type":9)")},  // 9 is kept although no TuningType names it
        {"step id and offers", &Rewrite<DM::Tuning::Step>, R"({"id":65535,"tuning":[5,5]})",
         R"({"class_name":"","is_open_by_default":false,"is_owned":false,"id":65535,"name":"","type":0,"icon_id":0,)"
         R"("tuning":[5,5],"duration":0.0,"is_order_depended":false,"is_multi_completable":false})"},  // u16
                                                                                                       // top,
                                                                                                       // dupes
                                                                                                       // kept
        {"partial colour", &Rewrite<DM::User::Car::Data>, R"({"paint_color":{"r":1,"g":0.5}})",
         R"({"paint_color":{"r":1.0,"g":0.5,"b":0.0,"a":0.0},"drive_type":0})"},  // missing channels are zero
        {"owned car", &Rewrite<DM::User::Car>,
         R"({"id":12,"car":3,"parts":[{"id":40,"part":46}],"data":{"paint_color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"drive_type":2}})",
         R"({"id":12,"car":3,"parts":[{"id":40,"part":46}],"data":{"paint_color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"drive_type":2}})"},
        {"garage answer", &Rewrite<DM::User::Garage>, R"({"id":2,"garage":1})", R"({"id":2,"garage":1})"},
        {"wrapped empty array", &Rewrite<DM::Array<DM::User::Part>>, R"({"array":[]})", R"({"array":[]})"},
        {"bare empty list", &Rewrite<std::vector<DM::User::Part>>, "[]", "[]"},
        {"game video", &Rewrite<DM::GameVideo::GameVideo>,
         R"({"id":4,"shootingDuration":12.5,"averageSubscribersReward":30,"conditions":[{"class_name":"GarageCondition","garage_id":2}]})",
         R"({"id":4,"name":"","price":0,"premium_price":0,"shootingDuration":12.5,"editingDuration":0.0,)"
         R"("averageMoneyReward":0,"averageSubscribersReward":30,"url":"","conditions":[{"class_name":"GarageCondition",)"
         R"("employee_id":0,"type":0,"level":0,"garage_id":2,"car_id":0}]})"},
        {"refusal body", &Rewrite<DM::Auth::Error::Login>,
         R"({"non_field_errors":["Unable to log in.","Try again."]})",
         R"({"email":[],"non_field_errors":["Unable to log in.","Try again."]})"},
        {"integral float for an int", &Rewrite<DM::Tune>, R"({"car":4.0,"part":9})", R"({"car":4,"part":9})"},
        {"answer with a byte-order mark", &Rewrite<DM::Auth::Token>, "\xEF\xBB\xBF{\"token\":\"t\"}",
         R"({"token":"t"})"},
    };
    for (const Case& c : cases) {
        // Caught inside the loop so that a refused read is reported with its case and the
        // remaining cases still run.
        try {
            EXPECT_EQ(c.rewrite(c.input), c.expected) << c.what;
        } catch (const Engine::Json::Error& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
}

// Each input has one fault, and the error must name its place. Names are joined with dots and list
// positions count from zero in brackets, so a bad channel in the second car gives
// cars[1].paint_color.r.
TEST(WireRecords, MemberOfTheWrongTypeRefusesTheWholeReadAndNamesIt) {
    struct Case {
        const char* what;
        RewriteFn rewrite;
        std::string input;
        // Empty when the fault concerns the text as a whole and not a member: a list in place of
        // the object, broken JSON, or no text.
        std::string path;
    };
    // Several inputs lie just past a limit: 65536 where 65535 is still read, and 2147483648 where
    // an int32 ends at 2147483647. 1e39 exceeds the largest float, about 3.4e38. A fraction is
    // refused for an int, while 4.0 was accepted above. Numbers and bools are not converted into
    // one another, nor is text into a number or an enum.
    const Case cases[] = {
        {"text for an int", &Rewrite<DM::Car>, R"({"id":"3"})", "id"},
        {"object for a list", &Rewrite<DM::Data>, R"({"cars":{}})", "cars"},
        {"list for a colour", &Rewrite<DM::Data>, R"({"cars":[{"paint_color":[1,0,0,1]}]})",
         "cars[0].paint_color"},
        {"text for a channel", &Rewrite<DM::Data>, R"({"cars":[{},{"paint_color":{"r":"red"}}]})",
         "cars[1].paint_color.r"},
        {"nested record", &Rewrite<DM::Data>, R"({"balance":{"reward_hard_money":true}})",
         "balance.reward_hard_money"},
        {"list element", &Rewrite<DM::Tuning::Step>, R"({"tuning":[1,"2"]})", "tuning[1]"},
        {"above u16", &Rewrite<DM::Tuning::Step>, R"({"id":65536})", "id"},
        {"negative u16", &Rewrite<DM::GameVideo::Condition>, R"({"garage_id":-1})", "garage_id"},
        {"above int32", &Rewrite<DM::Profile>, R"({"soft_money":2147483648})", "soft_money"},
        {"fraction for an int", &Rewrite<DM::Car>, R"({"price":1.5})", "price"},
        {"number for a bool", &Rewrite<DM::Car>, R"({"is_not_buyable":1})", "is_not_buyable"},
        {"number for a text", &Rewrite<DM::Ghost>, R"({"uuid":7})", "uuid"},
        {"float overflow", &Rewrite<DM::Car>, R"({"mass":1e39})", "mass"},
        {"text for an enum", &Rewrite<DM::Ghost::Out>, R"({"location":"City"})", "location"},
        {"not an object", &Rewrite<DM::Car>, "[1]", ""},
        {"not JSON", &Rewrite<DM::Car>, R"({"id":3)", ""},
        {"empty text", &Rewrite<DM::Void>, "", ""},  // the client turns an empty answer into {} first
    };
    for (const Case& c : cases) {
        try {
            // Expected to throw. If it returns, the next line fails the case and prints what was
            // read.
            const std::string written = c.rewrite(c.input);
            ADD_FAILURE() << c.what << ": read without error as " << written;
        } catch (const Engine::Json::Error& e) {
            // Only the path is compared. The message is printed for help and may change its
            // wording.
            EXPECT_EQ(e.Path(), c.path) << c.what << ": " << e.what();
        }
    }
}

// Fills at least one entry in each list of the catalogue with awkward values, then asks for an
// equal record and an equal text after a round trip.
TEST(WireRecords, FilledCatalogueSurvivesWriteAndRead) {
    DM::Data data;
    DM::Car car;
    car.id = 7;
    car.name = "Rook \"R6\" \xC3\xA9";  // quotes and UTF-8 survive
    car.is_open_by_default = true;
    car.brand = "Rook";
    // The price is signed, so a negative value must survive; the next line uses the largest int32.
    car.price = -1;
    car.premium_price = std::numeric_limits<std::int32_t>::max();
    car.is_not_buyable = true;
    car.mass = 1234.5f;
    // Not exact in binary, so the written decimal must lead back to the same float. The next line
    // does the same for a very small number.
    car.engine_power = 0.1f;
    car.acceleration = 1e-7f;
    // The upper edge of the range: it must be read back and not refused as an overflow.
    car.speed = std::numeric_limits<float>::max();
    car.breaks = -0.3f;
    car.subscribers = 12;
    car.paint_color = {0.2f, 0.4f, 0.6f, 0.8f};
    car.prefab_id = ObjectsId::Rook_R6;
    car.drive_type = DM::DriveType::RearWheel;
    // Unsorted and with a repeat, so sorting or removing duplicates would be noticed.
    car.individual_tuning_steps = {3, 1, 3};
    car.dummy_prefab_id = ObjectsId::CarDummy;
    // A default car follows the filled one, so values leaking from one list element into the next
    // would show.
    data.cars = {car, DM::Car{}};

    DM::Tuning::Part part;
    part.class_name = "VisualTuningPart";
    part.id = 46;
    part.duration = 2.75f;
    part.type = DM::TuningType::Wheels;
    part.default_object_id = ObjectsId::Wheel0;
    // One setting for car 7, followed by its scales for x, y and z. The three differ, so swapped
    // axes would be noticed.
    part.individual_car_parts = {{7, 1.0f, 1.1f, 0.9f}};
    part.drive_type = DM::DriveType::FourWheel;
    part.is_choosed = true;
    data.parts = {part};

    DM::Tuning::Step step;
    step.class_name = "PaintStep";
    // The largest value a step id can hold, as 65536 is refused when read.
    step.id = 65535;
    step.tuning = {46, 46};
    step.is_multi_completable = true;
    // In order: name, type, icon 41 and the steps. The step must be complete before it is copied
    // in here.
    data.tuning_containers = {{"Body", DM::TuningType::Body, 41, {step}}};

    DM::Garage garage;
    garage.id = 2;
    garage.workbrenches_level = 3;
    garage.scene_id = 4;
    data.garages = {garage};

    DM::Employer employer;
    employer.character_id = ObjectsId::EmployerKestro;
    employer.specialization = DM::EmployerSpecialization::Director;
    employer.body_tuning_speed_bonus = 0.15f;
    employer.daily_revenue_bonus = 300;
    data.employers = {employer};

    DM::Equipment equipment;
    // This field is a plain integer and needs the cast, whereas the type of a video condition
    // takes the enum directly.
    equipment.type = static_cast<std::int32_t>(DM::GarageEquipmentType::Cameras);
    equipment.allow_engine_transmission_tuning = true;
    equipment.video_editing_speed_bonus = 0.05f;
    data.equipments = {equipment};

    // The record's first float, its last float and its one integer are set, so a shift in the
    // member order between writing and reading would show.
    data.balance.exp_race_const = 1.5f;
    data.balance.subscribers_tuning_video_operator_multi = 2.25f;
    data.balance.reward_hard_money = 5;

    DM::GameVideo::GameVideo video;
    video.id = 3;
    video.editingDuration = 90.0f;
    // Contains ?, =, & and a percent sequence, which must come back as they are, with %20 not
    // decoded.
    video.url = "https://example.invalid/v?id=3&x=%20";
    // In order: class name, employee, type, level, garage and car. The 2 in the first condition is
    // therefore a level, and 65535 in the second an employee id at the top of its range.
    video.conditions = {{"EquipmentCondition", 0, DM::GarageEquipmentType::Lifters, 2, 0, 0},
                        {"EmployeeCondition", 65535, DM::GarageEquipmentType::None, 0, 0, 0}};
    data.game_videos = {video};

    const std::string text = DM::ToJson(data);
    // This check and the next one show that the text is compact. They work because no value filled
    // in above contains a line break or a colon followed by a blank.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    const DM::Data back = DM::FromJson<DM::Data>(text);
    // Floats are compared exactly, so a decimal that loses the last bit fails here.
    EXPECT_EQ(back, data);
    // Writing the record that was read must give the same text again, so repeated trips change
    // nothing.
    EXPECT_EQ(DM::ToJson(back), text);
}

// JSON has no number for infinity or NaN, so zero takes their place and the loss is reported by a
// warning.
TEST(WireRecords, NonFiniteFloatIsWrittenAsZeroAndLogged) {
    // Must exist before the record is written, as the warnings come from the writing.
    Engine::Testing::LogCapture log;
    DM::Car car;
    car.mass = std::numeric_limits<float>::infinity();
    car.paint_color.g = std::nanf("");
    // The record is written once, so one warning per bad member is expected below.
    const DM::Car back = DM::FromJson<DM::Car>(DM::ToJson(car));
    EXPECT_EQ(back.mass, 0.0f);
    EXPECT_EQ(back.paint_color.g, 0.0f);
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "\"mass\""), 1);
    // The warning carries the path from the outer record, so the channel is named together with
    // its colour.
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "\"paint_color.g\""), 1);
}

// An empty list alone cannot tell an absent member from an empty one, since both give a count of
// 0. The flag keeps the two apart.
TEST(WireArray, RecordsWhetherTheArrayMemberWasPresent) {
    struct Case {
        const char* input;
        bool present;
        std::size_t count;
    };
    const Case cases[] = {
        {"{}", false, 0},                                 // an empty answer, after the client's default
        {R"({"array":null})", false, 0},                  // null counts as missing
        {R"({"array":[]})", true, 0},                     // the answer [] of the owned-parts route
        {R"({"array":[{"id":40,"part":46}]})", true, 1},  // one element
    };
    for (const Case& c : cases) {
        const auto parts = DM::FromJson<DM::Array<DM::User::Part>>(c.input);
        EXPECT_EQ(parts.has_array, c.present) << c.input;
        EXPECT_EQ(parts.array.size(), c.count) << c.input;
    }
    const auto one = DM::FromJson<DM::Array<DM::User::Part>>(R"({"array":[{"id":40,"part":46}]})");
    // Asserted before the element is indexed, so an empty result fails here.
    ASSERT_EQ(one.array.size(), 1u);
    // The record takes id before part, so 40 is the owned instance and 46 the catalogue part.
    EXPECT_EQ(one.array[0], (DM::User::Part{40, 46}));
}
