#pragma once
// Leaderboards: the ranked rows of one track, for all time or for the current period, and the
// player's own best result on every track. Main thread; every failure ends the task with that
// error, nothing is retried here beyond the HTTP client's own retries.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "backend/datamodel/Enums.h"
#include "engine/tasks/Task.h"

namespace Boltwick::Backend {

class Leaderboards {
public:
    // (user name, value, name of the catalogue car)
    using Entry = std::tuple<std::string, std::int32_t, std::string>;
    // (location, mode, track number)
    using TrackKey = std::tuple<DataModel::Location, DataModel::Mode, std::int32_t>;
    using Bests = std::map<TrackKey, std::int32_t>;

    // The track's rows in the backend's order, each car named after the catalogue (awaited after
    // the answer). Fails as a whole for an answer without an array (Engine::Json::Error) and for a
    // car the catalogue lacks (std::out_of_range): no row is dropped or left without a name.
    static Engine::Task<std::vector<Entry>> GetLeaderboardEntries(DataModel::Location location, DataModel::Mode mode,
                                                                  bool allTime, std::int32_t track_num);
    // The player's best on every track raced; an answer without an array gives an empty map, two
    // results for one track fail it (std::invalid_argument).
    static Engine::Task<Bests> GetBests();
    // The player's best on one track, a bare integer from the backend.
    static Engine::Task<std::int32_t> GetBest(DataModel::Location location, DataModel::Mode mode, std::int32_t track);
};

}  // namespace Boltwick::Backend
