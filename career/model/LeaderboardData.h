#pragma once
// The chosen track's leaderboard rows in a scene's Core. The leaderboard systems fill it.
#include <vector>

#include "backend/datamodel/Leaderboard.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Career {

// One row as the backend returns it: the result, the driver's name and the car's catalogue id.
using LeaderboardRecord = Backend::DataModel::LeaderboardEntry;

class DataLeaderboardRecords final : public Components::DataComponent<DataLeaderboardRecords> {
public:
    // All-time rows.
    std::vector<LeaderboardRecord> All;
    // This week's rows.
    std::vector<LeaderboardRecord> Week;
};

}  // namespace Boltwick::Career
