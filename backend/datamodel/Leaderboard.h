#pragma once
// Leaderboard rows of a track and the player's own best results.
#include <cstdint>
#include <string>

#include "backend/datamodel/Enums.h"
#include "engine/base/Json.h"

namespace Boltwick::Backend::DataModel {

struct LeaderboardEntry {
    std::int32_t value = 0;
    std::string username;
    std::int32_t car = 0;  // CarId value

    bool operator==(const LeaderboardEntry&) const = default;
};

void to_json(Engine::Json::Value& json, const LeaderboardEntry& record);
void from_json(const Engine::Json::Value& json, LeaderboardEntry& record);

namespace Leaderboard {

// One best result of the player.
struct Best {
    Location location = Location::None;
    Mode mode = Mode::None;
    std::int32_t track = 0;
    std::int32_t value = 0;

    bool operator==(const Best&) const = default;
};

void to_json(Engine::Json::Value& json, const Best& record);
void from_json(const Engine::Json::Value& json, Best& record);

}  // namespace Leaderboard

}  // namespace Boltwick::Backend::DataModel
