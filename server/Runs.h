#pragma once
// Recorded runs: uploads kept with their packed trajectories, the ghosts of a track, the
// leaderboards and the player's best results. A player's result on a track is the lowest value
// for the timed modes and the highest for drift; every list is answered in ascending order of
// value. Functions work inside the transaction of the connection they are given.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/datamodel/Ghost.h"
#include "backend/datamodel/Leaderboard.h"
#include "server/Sqlite.h"

namespace Boltwick::Server::Runs {

// How many ghosts a track lists, and how many rows a leaderboard has.
inline constexpr int GhostsPerTrack = 20;
inline constexpr int LeaderboardRows = 100;

struct TrackKey {
    std::int32_t location = 0;
    std::int32_t mode = 0;
    std::int32_t track = 0;
};

// Keeps a run (already checked) under a new uuid and returns the uuid. carId is the catalogue
// id of the car the run was driven in.
std::string Save(Connection& c, std::int64_t user, const Backend::DataModel::Ghost::Out& run,
                 std::int32_t carId, std::int64_t now);
// The best run of each other player on the track (at most GhostsPerTrack players, the best
// ones), with car = the catalogue car id and an empty data text; the caller's own runs are left
// out, since a ghost is somebody else's run to race against.
std::vector<Backend::DataModel::Ghost> Ghosts(Connection& c, const TrackKey& key, std::int64_t caller);
// The packed trajectory of a run, or nullopt.
std::optional<std::string> PackedTrajectory(Connection& c, const std::string& uuid);
// Each player's best on the track among runs made at or after since (0: all time).
std::vector<Backend::DataModel::LeaderboardEntry> Leaderboard(Connection& c, const TrackKey& key,
                                                              std::int64_t since);
// The player's best on every track raced, each (location, mode, track) once.
std::vector<Backend::DataModel::Leaderboard::Best> Bests(Connection& c, std::int64_t user);
std::optional<std::int32_t> Best(Connection& c, std::int64_t user, const TrackKey& key);

}  // namespace Boltwick::Server::Runs
