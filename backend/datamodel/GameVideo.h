#pragma once
// Game-video records of the catalogue; the owned videos come back as the same record. The four
// duration and reward members are the only camelCase keys on the wire.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/datamodel/Enums.h"
#include "backend/datamodel/WireFwd.h"

namespace Boltwick::Backend::DataModel::GameVideo {

// One unlock condition; class_name ("EmployeeCondition", "EquipmentCondition",
// "GarageCondition", "VehicleCondition") says which of the other fields count.
struct Condition {
    std::string class_name;
    std::uint16_t employee_id = 0;  // EmployerId value
    GarageEquipmentType type = GarageEquipmentType::None;
    std::int32_t level = 0;
    std::uint16_t garage_id = 0;  // GarageId value
    std::int32_t car_id = 0;      // CarId value

    bool operator==(const Condition&) const = default;
};

struct GameVideo {
    std::int32_t id = 0;  // GameVideoId value
    std::string name;
    std::int32_t price = 0;
    std::int32_t premium_price = 0;
    float shootingDuration = 0.0f;  // seconds
    float editingDuration = 0.0f;   // seconds
    std::int32_t averageMoneyReward = 0;
    std::int32_t averageSubscribersReward = 0;
    std::string url;
    std::vector<Condition> conditions;

    bool operator==(const GameVideo&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(Condition);
BOLTWICK_WIRE_JSON_DECLARE(GameVideo);

}  // namespace Boltwick::Backend::DataModel::GameVideo
