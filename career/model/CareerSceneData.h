#pragma once
// The career data components the scene starters register by type and that hold nothing yet:
// subscribers and their bonus and reward, race rewards, daily revenue, the profile's statistics,
// the leaderboard's open state and the best records.
#include "framework/entities/DataComponent.h"

namespace Boltwick::Career {

class DataSubscribers final : public Components::DataComponent<DataSubscribers> {};
class DataSubscribersBonus final : public Components::DataComponent<DataSubscribersBonus> {};
class DataSubscribersReward final : public Components::DataComponent<DataSubscribersReward> {};
class DataReward final : public Components::DataComponent<DataReward> {};
class DataDailyRevenue final : public Components::DataComponent<DataDailyRevenue> {};
class DataProfileStatistic final : public Components::DataComponent<DataProfileStatistic> {};
class DataLeaderboardOpened final : public Components::DataComponent<DataLeaderboardOpened> {};
class DataBestRecords final : public Components::DataComponent<DataBestRecords> {};

}  // namespace Boltwick::Career
