#pragma once
// The player's counters, their batched update, and the tuning mount body.
#include <cstdint>

#include "backend/datamodel/WireFwd.h"

namespace Boltwick::Backend::DataModel {

struct Profile {
    // The batched statistics update (PATCH of the profile).
    struct MenuUpdate {
        std::int32_t subscribers_from_cars = 0;
        std::int32_t subscribers_from_racing = 0;
        std::int32_t subscribers_bonus = 0;
        std::int32_t tuning_speed_bonus = 0;
        std::int32_t revenue_per_day = 0;
        std::int32_t revenue_bonus = 0;

        bool operator==(const MenuUpdate&) const = default;
    };

    std::int32_t id = 0;
    std::int32_t user = 0;
    std::int32_t soft_money = 0;
    std::int32_t hard_money = 0;
    std::int32_t level = 0;
    std::int32_t exp = 0;
    std::int32_t exp_min_range = 0;
    std::int32_t exp_max_range = 0;
    std::int32_t progress = 0;
    std::int32_t completed_race = 0;
    std::int32_t completed_distance = 0;
    std::int32_t win_races = 0;
    std::int32_t subscribers_from_cars = 0;
    std::int32_t subscribers_from_racing = 0;
    std::int32_t tuning_speed_bonus = 0;
    std::int32_t subscribers_bonus = 0;
    std::int32_t revenue_bonus = 0;
    std::int32_t revenue_per_day = 0;

    bool operator==(const Profile&) const = default;
};

// Mounting (POST) or ejecting (DELETE) one owned part on one owned car, by instance ids.
struct Tune {
    std::int32_t car = 0;
    std::int32_t part = 0;

    bool operator==(const Tune&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(Profile);
BOLTWICK_WIRE_JSON_DECLARE(Profile::MenuUpdate);
BOLTWICK_WIRE_JSON_DECLARE(Tune);

}  // namespace Boltwick::Backend::DataModel
