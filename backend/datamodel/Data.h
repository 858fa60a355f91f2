/*
 * Plain value records that own their strings and lists, so copying a Data copies the whole
 * catalogue and no record points into another. Links between records are ids: a car gives its
 * tuning steps by number, and the user of the data has to find the steps in the containers.
 * Members have default values, so a record is well defined before anything has been read into it.
 * Equality goes down member by member, from the catalogue through its lists to the single fields.
 */
#pragma once
// The catalogue, as the catalogue route answers it: cars, tuning, garages, staff, equipment,
// economy constants and game videos. Car, Garage, Employer and Equipment share their short
// names with game classes; the namespace tells them apart.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/datamodel/Enums.h"
#include "backend/datamodel/GameVideo.h"
#include "backend/datamodel/Tuning.h"
#include "backend/datamodel/WireFwd.h"
#include "engine/base/Math.h"
#include "framework/factories/ObjectsId.h"

namespace Boltwick::Backend::DataModel {

struct Car {
    std::int32_t id = 0;  // CarId value
    std::string name;
    bool is_open_by_default = false;
    std::string brand;
    std::int32_t price = 0;
    std::int32_t premium_price = 0;
    bool is_not_buyable = false;
    float mass = 0.0f;
    float engine_power = 0.0f;
    float acceleration = 0.0f;
    float speed = 0.0f;
    float breaks = 0.0f;
    std::int32_t subscribers = 0;
    // Engine::Color is the one type the Writer and Reader single out, and they test for exactly
    // this type; a vector of colours would go to the generic Json calls instead.
    Engine::Color paint_color = ZeroColor;
    Halcyra::Enums::ObjectsId prefab_id = Halcyra::Enums::ObjectsId::None;
    // May hold an integer without an enumerator, such as 7, so a switch over it needs a default
    // branch.
    DriveType drive_type = DriveType::None;
    // Ids only; nothing here checks that a matching step exists. Tuning::Step::id is 16 bits wide
    // and unsigned, so an entry such as 70000 or -1 can match no step.
    std::vector<std::int32_t> individual_tuning_steps;  // TuningStepId values
    Halcyra::Enums::ObjectsId dummy_prefab_id = Halcyra::Enums::ObjectsId::None;

    // Floats are compared exactly, without a tolerance, and a NaN in mass, for example, makes a
    // car unequal even to itself.
    bool operator==(const Car&) const = default;
};

struct Garage {
    std::int32_t id = 0;  // GarageId value
    std::string name;
    std::string description;
    std::int32_t price = 0;
    std::int32_t premium_price = 0;
    bool is_not_buyable = false;
    std::int32_t icon_id = 0;
    // Independent of is_owned and is_not_buyable: the record accepts any combination of the three
    // flags.
    bool is_open_by_default = false;
    bool is_owned = false;
    std::int32_t scene_id = 0;  // build index of the garage's scene
    std::int32_t equipment_slots_count = 0;
    std::int32_t employers_slots_count = 0;
    std::int32_t car_slots_count = 0;
    // This and the next three levels correspond to the kinds 1 to 4 of GarageEquipmentType; a new
    // kind there would need its own level here and its own line in GarageFields.
    std::int32_t lifters_level = 0;
    std::int32_t workbrenches_level = 0;
    std::int32_t computers_level = 0;
    std::int32_t cameras_level = 0;

    bool operator==(const Garage&) const = default;
};

struct Employer {
    std::int32_t id = 0;  // EmployerId value
    std::string name;
    std::string description;
    std::int32_t icon_id = 0;
    std::int32_t price = 0;
    std::int32_t premium_price = 0;
    bool is_not_buyable = false;
    Halcyra::Enums::ObjectsId character_id = Halcyra::Enums::ObjectsId::None;
    EmployerSpecialization specialization = EmployerSpecialization::None;
    float engine_tuning_speed_bonus = 0.0f;
    float transmission_tuning_speed_bonus = 0.0f;
    float suspension_tuning_speed_bonus = 0.0f;
    float breaks_tuning_speed_bonus = 0.0f;
    float body_tuning_speed_bonus = 0.0f;
    float subscribers_bonus = 0.0f;
    // An integer, unlike the float bonuses above, so it cannot hold a fraction.
    std::int32_t daily_revenue_bonus = 0;

    bool operator==(const Employer&) const = default;
};

// One garage equipment item.
struct Equipment {
    std::int32_t id = 0;  // GarageEquipmentId value
    std::string name;
    std::string description;
    std::int32_t icon_id = 0;
    bool is_owned = false;
    std::int32_t price = 0;
    std::int32_t premium_price = 0;
    bool is_not_buyable = false;
    bool is_open_by_default = false;
    // GarageEquipmentType is a scoped enumeration and does not convert implicitly, so comparing
    // the two needs a cast; Computers, for instance, is 3.
    std::int32_t type = 0;  // GarageEquipmentType value, a plain integer on this record
    std::int32_t equipment_level = 0;
    // Equipment pairs suspension with breaks and engine with transmission, whereas Employer has a
    // separate bonus for each of the four.
    bool allow_suspension_breaks_tuning = false;
    bool allow_engine_transmission_tuning = false;
    float suspension_breaks_tuning_speed_bonus = 0.0f;
    float engine_transmission_tuning_speed_bonus = 0.0f;
    float subscribers_per_race_bonus = 0.0f;
    float video_shooting_speed_bonus = 0.0f;
    float video_editing_speed_bonus = 0.0f;

    bool operator==(const Equipment&) const = default;
};

// Economy constants.
struct Balance {
    float exp_race_const = 0.0f;
    float exp_tuning_const = 0.0f;
    float exp_level_up_const = 0.0f;
    // Starts at 0 and not 1, like the other multipliers, so a Balance not yet filled in turns a
    // product with it into 0.
    float level_in_formula_multi = 0.0f;
    float soft_money_daily_const = 0.0f;
    float soft_money_race_n_place_const = 0.0f;
    float subscribers_race_n_place_const = 0.0f;
    float subscribers_left_inactive_const = 0.0f;
    float soft_money_race_first_place_const = 0.0f;
    float soft_money_race_second_place_const = 0.0f;
    float soft_money_race_third_place_const = 0.0f;
    float subscribers_race_first_place_const = 0.0f;
    float subscribers_race_second_place_const = 0.0f;
    float subscribers_race_third_place_const = 0.0f;
    float soft_money_daily_channel_director_multi = 0.0f;
    float subscribers_tuning_video_operator_multi = 0.0f;
    std::int32_t reward_hard_money = 0;

    bool operator==(const Balance&) const = default;
};

// The whole catalogue.
struct Data {
    // Order counts for equality: two catalogues with the same cars in a different order are
    // unequal. Pointers to elements become invalid when the vector reallocates.
    std::vector<Car> cars;
    std::vector<Tuning::Part> parts;
    std::vector<Garage> garages;
    std::vector<Tuning::Container> tuning_containers;
    std::vector<Employer> employers;
    std::vector<Equipment> equipments;
    Balance balance;
    // Inside DataModel the plain name GameVideo is the namespace, so the record needs both names.
    std::vector<GameVideo::GameVideo> game_videos;

    bool operator==(const Data&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(Car);
BOLTWICK_WIRE_JSON_DECLARE(Garage);
BOLTWICK_WIRE_JSON_DECLARE(Employer);
BOLTWICK_WIRE_JSON_DECLARE(Equipment);
BOLTWICK_WIRE_JSON_DECLARE(Balance);
BOLTWICK_WIRE_JSON_DECLARE(Data);

}  // namespace Boltwick::Backend::DataModel
