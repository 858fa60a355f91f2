#pragma once
// The race systems of the race scenes, and the menu's track choice and race start.
// No behaviour yet: each is a plain system that the scene starters register by type, that
// holds nothing and does nothing until its feature lands.
#include "framework/core/SystemBase.h"

namespace Boltwick::Game::Systems {

class CheckpointsInitDistancesSystem : public Halcyra::Managers::SystemBase {};
class CheckpointsStateSystem : public Halcyra::Managers::SystemBase {};
class CheckpointsSystem : public Halcyra::Managers::SystemBase {};
class ChooseTrackSystem : public Halcyra::Managers::SystemBase {};
class ControlSettingsSystem : public Halcyra::Managers::SystemBase {};
class CountDownOnTuningListUpdatedSystem : public Halcyra::Managers::SystemBase {};
class CountDownStartGameOnEndedSystem : public Halcyra::Managers::SystemBase {};
class CountDownStartOnLaunchSystem : public Halcyra::Managers::SystemBase {};
class CountDownSystem : public Halcyra::Managers::SystemBase {};
class DriftCheckpointsInitDistancesSystem : public Halcyra::Managers::SystemBase {};
class DriftCheckpointsRewardSystem : public Halcyra::Managers::SystemBase {};
class DriftPointsSystem : public Halcyra::Managers::SystemBase {};
class DriftSkidFailingSystem : public Halcyra::Managers::SystemBase {};
class DriftSkidRewardSystem : public Halcyra::Managers::SystemBase {};
class DriftTimeLimitSystem : public Halcyra::Managers::SystemBase {};
class GameOverSystem : public Halcyra::Managers::SystemBase {};
class GamePauseSystem : public Halcyra::Managers::SystemBase {};
class GameTimeSystem : public Halcyra::Managers::SystemBase {};
class InitChoosedVehicleCarSystem : public Halcyra::Managers::SystemBase {};
class InitGhostRacersSystem : public Halcyra::Managers::SystemBase {};
class InitPlayerCarStatsSystem : public Halcyra::Managers::SystemBase {};
class InitRacersSystem : public Halcyra::Managers::SystemBase {};
class LapEndSystem : public Halcyra::Managers::SystemBase {};
class MenuStartGameSystem : public Halcyra::Managers::SystemBase {};
class RacePositionsSystem : public Halcyra::Managers::SystemBase {};
class RaceReplayInitTrajectoriesSystem : public Halcyra::Managers::SystemBase {};
class RaceReplayOnStartGameSystem : public Halcyra::Managers::SystemBase {};
class RaceReplaySystem : public Halcyra::Managers::SystemBase {};
class RacersControllsSystem : public Halcyra::Managers::SystemBase {};
class SaveLoadVehicleRecordSystem : public Halcyra::Managers::SystemBase {};
class TrackConfigInitSystem : public Halcyra::Managers::SystemBase {};
class TrackConfigLoadSystem : public Halcyra::Managers::SystemBase {};
class TracksPacksAvailabilitySystem : public Halcyra::Managers::SystemBase {};
class VehicleAutoCameraSystem : public Halcyra::Managers::SystemBase {};
class VehicleAutoSetupControlls : public Halcyra::Managers::SystemBase {};

}  // namespace Boltwick::Game::Systems
