#pragma once
// Tuning records of the catalogue: items, per-car settings of visual items, groups and steps.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/datamodel/Enums.h"
#include "backend/datamodel/WireFwd.h"
#include "framework/factories/ObjectsId.h"

namespace Boltwick::Backend::DataModel::Tuning {

// Per-car scale of a visual tuning item.
struct IndividualSetting {
    std::int32_t car_id = 0;  // CarId value
    float scale_x = 0.0f;
    float scale_y = 0.0f;
    float scale_z = 0.0f;

    bool operator==(const IndividualSetting&) const = default;
};

// One tuning item; class_name ("DriveTypeTuning", "StatsTuningPart", "VisualTuningPart") chooses
// the game class it becomes.
struct Part {
    std::string class_name;
    std::int32_t id = 0;  // TuningId value
    std::string name;
    std::string description;
    std::int32_t icon_id = 0;
    bool is_owned = false;
    std::int32_t price = 0;
    std::int32_t premium_price = 0;
    bool is_not_buyable = false;
    bool is_open_by_default = false;
    bool is_choosed = false;
    float duration = 0.0f;  // mounting time, seconds
    TuningType type = TuningType::None;
    float max_speed_bonus = 0.0f;
    float acceleration_bonus = 0.0f;
    float control_bonus = 0.0f;
    float subscribers_bonus = 0.0f;
    std::int32_t new_subscribers = 0;
    Halcyra::Enums::ObjectsId default_object_id = Halcyra::Enums::ObjectsId::None;
    std::vector<IndividualSetting> individual_car_parts;
    DriveType drive_type = DriveType::None;

    bool operator==(const Part&) const = default;
};

// One step of a tuning group; class_name "PaintStep", "DriveTypeStep" or anything else.
struct Step {
    std::string class_name;
    bool is_open_by_default = false;
    bool is_owned = false;
    std::uint16_t id = 0;  // TuningStepId value
    std::string name;
    TuningType type = TuningType::None;
    std::int32_t icon_id = 0;
    std::vector<std::int32_t> tuning;  // TuningId values offered, in order
    float duration = 0.0f;             // seconds
    bool is_order_depended = false;
    bool is_multi_completable = false;

    bool operator==(const Step&) const = default;
};

// A tuning group with its ordered steps; type None marks a container of per-car steps.
struct Container {
    std::string name;
    TuningType type = TuningType::None;
    std::int32_t icon_id = 0;
    std::vector<Step> steps;

    bool operator==(const Container&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(IndividualSetting);
BOLTWICK_WIRE_JSON_DECLARE(Part);
BOLTWICK_WIRE_JSON_DECLARE(Step);
BOLTWICK_WIRE_JSON_DECLARE(Container);

}  // namespace Boltwick::Backend::DataModel::Tuning
