#pragma once
// Leaderboard rows of a track and the player's own best results.
#include <cstdint>
#include <string>

#include "backend/datamodel/Enums.h"
#include "backend/datamodel/WireFwd.h"

namespace Boltwick::Backend::DataModel {

struct LeaderboardEntry {
    std::int32_t value = 0;
    std::string username;
    std::int32_t car = 0;  // CarId value

    bool operator==(const LeaderboardEntry&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(LeaderboardEntry);

namespace Leaderboard {

// One best result of the player.
struct Best {
    Location location = Location::None;
    Mode mode = Mode::None;
    std::int32_t track = 0;
    std::int32_t value = 0;

    bool operator==(const Best&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(Best);

}  // namespace Leaderboard

}  // namespace Boltwick::Backend::DataModel
