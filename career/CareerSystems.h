#pragma once
// The career systems of the menu and race scenes: balance, money save, employees, experience,
// levels, leaderboards, rewards, the profile's statistics, subscribers and the currency panel.
// No behaviour yet: each is a plain system that the scene starters register by type, that
// holds nothing and does nothing until its feature lands.
#include "framework/core/SystemBase.h"

namespace Boltwick::Career::Systems {

class BalanceServerSyncSystem : public Halcyra::Managers::SystemBase {};
class EconomicMoneySaveLoadSystem : public Halcyra::Managers::SystemBase {};
class EmployersHireAccessibilitySystem : public Halcyra::Managers::SystemBase {};
class EmployersManagingSystem : public Halcyra::Managers::SystemBase {};
class EmployersSaveLoadSystem : public Halcyra::Managers::SystemBase {};
class EmployersSceneSystem : public Halcyra::Managers::SystemBase {};
class EmployersServerSyncSystem : public Halcyra::Managers::SystemBase {};
class ExperienceAddOnItemReadySystem : public Halcyra::Managers::SystemBase {};
class ExperienceManagingSystem : public Halcyra::Managers::SystemBase {};
class ExperienceSaveLoadSystem : public Halcyra::Managers::SystemBase {};
class ExperienceServerSyncSystem : public Halcyra::Managers::SystemBase {};
class LeaderboardLoadBestRecordsSystem : public Halcyra::Managers::SystemBase {};
class LeaderboardLoadSystem : public Halcyra::Managers::SystemBase {};
class LeaderboardRecordsSystem : public Halcyra::Managers::SystemBase {};
class LevelManagingSystem : public Halcyra::Managers::SystemBase {};
class LevelSaveLoadSystem : public Halcyra::Managers::SystemBase {};
class LevelServerSyncSystem : public Halcyra::Managers::SystemBase {};
class RewardOnGameOverSystem : public Halcyra::Managers::SystemBase {};
class RewardRaceSystem : public Halcyra::Managers::SystemBase {};
class StatisticProfileDailyRevenueSystem : public Halcyra::Managers::SystemBase {};
class StatisticProfileExperienceSystem : public Halcyra::Managers::SystemBase {};
class StatisticProfileRacesSystem : public Halcyra::Managers::SystemBase {};
class StatisticProfileServerSyncSystem : public Halcyra::Managers::SystemBase {};
class StatisticProfileSubscribersSystem : public Halcyra::Managers::SystemBase {};
class StatisticProfileTuningSystem : public Halcyra::Managers::SystemBase {};
class SubscribersBonusFromEmployeesSystem : public Halcyra::Managers::SystemBase {};
class SubscribersFromCarsSystem : public Halcyra::Managers::SystemBase {};
class SubscribersLosingSystem : public Halcyra::Managers::SystemBase {};
class SubscribersManagingSystem : public Halcyra::Managers::SystemBase {};
class SubscribersSaveLoadSystem : public Halcyra::Managers::SystemBase {};
class SubscribersSystem : public Halcyra::Managers::SystemBase {};
class SubscribersTuningSystem : public Halcyra::Managers::SystemBase {};
class UIUserCurrencyPanel : public Halcyra::Managers::SystemBase {};

}  // namespace Boltwick::Career::Systems
