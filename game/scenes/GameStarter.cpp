/*
 * This starter assembles a full race scene out of three static tables: data components, managers
 * and systems. The Init overrides each run the framework's step and then register their own table
 * into Core, so the behaviour of the scene is decided by which rows are present and in what order.
 * Beyond the set that DriftGameStarter registers, it brings in racers and ghosts, laps, track
 * configuration, race rewards, tutorial, window control and backend event handling. Money, level
 * and experience have server sync systems here.
 */
#include "game/scenes/GameStarter.h"

#include "backend/ServerTimeManagingSystem.h"
#include "career/CareerSystems.h"
#include "career/EconomicMoneyManagingSystem.h"
#include "career/EconomicMoneyServerSyncSystem.h"
#include "career/model/CareerSceneData.h"
#include "career/model/EconomicData.h"
#include "career/model/ExperienceData.h"
#include "career/model/LevelData.h"
#include "framework/audio/AudioClipsPlayer.h"
#include "game/scenes/StarterPresets.h"
#include "garage/ChoosedCarInitSystem.h"
#include "garage/ChoosedCarStatsSystem.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageSceneData.h"
#include "racing/ControllsTypePack.h"
#include "racing/RacingSystems.h"
#include "racing/model/CarStatsData.h"
#include "racing/model/DriftData.h"
#include "racing/model/RaceSceneData.h"
#include "shell/AdsNetworkSystem.h"
#include "shell/AnalyticSystem.h"
#include "shell/AudioMuteSystem.h"
#include "shell/BackendEventsPauseSystem.h"
#include "shell/DataAds.h"
#include "shell/DataAudio.h"
#include "shell/LogoutSystem.h"
#include "shell/MusicSystem.h"
#include "shell/SaveLoadSystem.h"
#include "shell/SceneDataComponents.h"
#include "shell/State2EventSystem.h"
#include "shell/SuspendSystem.h"
#include "shell/UIPopupController.h"
#include "shell/UIRaceDebugSystem.h"
#include "tuning/TuningSystems.h"
#include "tuning/model/TuningSceneData.h"
#include "tutorial/TutorialSystems.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"

namespace Boltwick::Starters {

namespace {

namespace CS = Career::Systems;
namespace GS = Garage::Systems;
namespace RS = Game::Systems;
namespace TS = Tuning::Systems;

}  // namespace

// The countdown begins at 6.1 here against 3.1 in the drift scene, and each value is set in its
// own starter's preset. Six components have no row in the drift scene: the subscribers' reward,
// profile statistics, scene loading configuration, checkpoint, laps and audio. A component shared
// by both scenes has to be added to both tables, since neither is derived from the other.
const std::vector<Registration>& GameStarter::DataList() {
    // The money components start at 0 here: the scene's money systems fill them.
    static const std::vector<Registration> list = {
        Preset<Game::DataCountDown>([](Game::DataCountDown& data) { data.Value = 6.1f; }),
        Entry<Ads::DataAds>(),
        Entry<Game::DataPlayer>(),
        Preset<Tuning::DataRust>(PresetRust),
        Preset<Tuning::DataPuttying>(PresetPuttying),
        Preset<Tuning::DataPrePaint>(PresetPrePaint),
        Entry<Career::DataLevel>(),
        Entry<Career::DataExperience>(),
        Entry<Career::DataSubscribers>(),
        Entry<Career::DataReward>(),
        Entry<Career::DataSubscribersReward>(),
        Entry<Career::DataSoftMoney>(),
        Entry<Career::DataHardMoney>(),
        Entry<Career::DataProfileStatistic>(),
        Entry<Garage::DataCar>(),
        Entry<Garage::DataCarPreview>(),
        Entry<Tuning::DataCarTuning>(),
        Entry<Game::DataMaxSpeed>(),
        Entry<Game::DataMaxSpeedBonus>(),
        Entry<Game::DataAcceleration>(),
        Entry<Game::DataAccelerationBonus>(),
        Entry<Game::DataControlls>(),
        Entry<Game::DataControllsBonus>(),
        Entry<Game::DataGameTime>(),
        Entry<Game::DataGamePause>(),
        Entry<UI::DataUIManager>(),
        Entry<Game::DataConfigSceneLoading>(),
        Entry<Game::DataCheckpoint>(),
        Entry<Game::DataLaps>(),
        Entry<Game::DataDriftCheckpoints>(),
        Entry<Game::DataDriftPoints>(),
        Entry<Game::DataDriftSkid>(),
        Entry<Game::DataDriftTimeLimit>(),
        Entry<Audio::DataAudio>(),
    };
    // Every call returns the same vector, built once on first use, so callers may keep the
    // reference.
    return list;
}

// The table has the same single row as the drift scene's, yet it is a separate list: a manager
// added here does not appear there.
const std::vector<Registration>& GameStarter::ManagersList() {
    static const std::vector<Registration> list = {Entry<Halcyra::Audio::MusicPlayer>()};
    return list;
}

// Some runs of rows belong together and should be moved as a group. RewardRaceSystem and
// RewardOnGameOverSystem come before the level, experience and subscribers systems, and
// GameOverSystem follows them all. Level and experience each go managing, save and load, then
// server sync, while money goes straight from managing to server sync. TrackConfigLoadSystem
// precedes LapEndSystem and TrackConfigInitSystem. UIRaceDebugSystem is registered whatever the
// build, whereas the window it belongs with is listed by AddDeveloperTools in development builds.
const std::vector<Registration>& GameStarter::SystemsList() {
    // Where several systems hear one event, this order decides who acts first.
    static const std::vector<Registration> list = {
        Entry<Other::ServerTimeManagingSystem>(),
        Entry<TS::TuningLoadFromLocalStorageSystem>(),
        Entry<Ads::AdsNetworkSystem>(),
        Entry<Analytic::Systems::AnalyticSystem>(),
        Entry<RS::VehicleAutoSetupControlls>(),
        Entry<Save::Systems::SaveLoadSystem>(),
        Entry<RS::GamePauseSystem>(),
        Entry<RS::VehicleAutoCameraSystem>(),
        Entry<RS::InitChoosedVehicleCarSystem>(),
        Entry<TS::TuningLocalStorageSystem>(),
        Entry<RS::CountDownStartGameOnEndedSystem>(),
        Entry<RS::CountDownSystem>(),
        Entry<RS::CountDownOnTuningListUpdatedSystem>(),
        Entry<RS::InitRacersSystem>(),
        Entry<RS::InitGhostRacersSystem>(),
        Entry<Tutorial::Systems::TutorialGameSystem>(),
        Entry<Tutorial::Systems::TutorialStartOnLaunchSystem>(),
        Entry<CS::StatisticProfileRacesSystem>(),
        Entry<Audio::MusicSystem>(),
        Entry<Audio::AudioMuteSystem>(),
        Entry<TS::TuningIndividualCarSystem>(),
        Entry<RS::RacersControllsSystem>(),
        Entry<RS::RacePositionsSystem>(),
        Entry<CS::EconomicMoneyManagingSystem>(),
        Entry<CS::EconomicMoneyServerSyncSystem>(),
        Entry<RS::RaceReplayInitTrajectoriesSystem>(),
        Entry<RS::RaceReplaySystem>(),
        Entry<RS::RaceReplayOnStartGameSystem>(),
        Entry<TS::TuningManagingSystem>(),
        Entry<TS::TuningServerSyncSystem>(),
        Entry<GS::ChoosedCarInitSystem>(),
        Entry<GS::ChoosedCarStatsSystem>(),
        Entry<TS::ChoosedCarTuningPartsSystem>(),
        Entry<TS::ChoosedCarStatsBonusesSystem>(),
        Entry<TS::ChoosedCarWheelsSystem>(),
        Entry<TS::ChoosedCarBodySystem>(),
        Entry<RS::InitPlayerCarStatsSystem>(),
        Entry<TS::TuningPaintServerSyncSystem>(),
        Entry<TS::TuningRustSystem>(),
        Entry<TS::TuningPuttyingSystem>(),
        Entry<TS::TuningPrePaintSystem>(),
        Entry<TS::TuningDurationSystem>(),
        Entry<TS::ChoosedCarColorManagingSystem>(),
        Entry<TS::TuningActiveSaveLoadSystem>(),
        Entry<CS::RewardRaceSystem>(),
        Entry<CS::RewardOnGameOverSystem>(),
        Entry<CS::LevelManagingSystem>(),
        Entry<CS::LevelSaveLoadSystem>(),
        Entry<CS::LevelServerSyncSystem>(),
        Entry<CS::ExperienceManagingSystem>(),
        Entry<CS::ExperienceSaveLoadSystem>(),
        Entry<CS::ExperienceServerSyncSystem>(),
        Entry<CS::SubscribersManagingSystem>(),
        Entry<CS::SubscribersSaveLoadSystem>(),
        Entry<RS::GameOverSystem>(),
        Entry<Game::ControllsTypePack>(),
        Entry<RS::CheckpointsInitDistancesSystem>(),
        Entry<RS::CheckpointsSystem>(),
        Entry<RS::CheckpointsStateSystem>(),
        Entry<RS::SaveLoadVehicleRecordSystem>(),
        Entry<RS::GameTimeSystem>(),
        Entry<UI::UIControllerSystem>(),
        Entry<Test::UI::UIRaceDebugSystem>(),
        Entry<Backend::State2EventSystem>(),
        Entry<Backend::Systems::UIPopupController>(),
        Entry<Backend::Systems::LogoutSystem>(),
        Entry<Backend::Systems::SuspendSystem>(),
        Entry<Backend::Systems::BackendEventsPauseSystem>(),
        Entry<RS::TrackConfigLoadSystem>(),
        Entry<RS::LapEndSystem>(),
        Entry<RS::TrackConfigInitSystem>(),
        Entry<RS::DriftTimeLimitSystem>(),
        Entry<RS::DriftPointsSystem>(),
        Entry<RS::DriftSkidRewardSystem>(),
        Entry<RS::DriftSkidFailingSystem>(),
        Entry<RS::DriftCheckpointsInitDistancesSystem>(),
        Entry<RS::DriftCheckpointsRewardSystem>(),
        Entry<RS::ControlSettingsSystem>(),
    };
    // Since the list is shared and const, a scene that needs another set of systems needs its own
    // table, as DriftGameStarter has.
    return list;
}

// Calling the base version is up to this override: without that line the framework's own data step
// would be skipped, as C++ does not chain virtual methods by itself.
void GameStarter::InitData() {
    Starter::InitData();
    // Core is dereferenced here, so it has to be set before this point, at the latest by the base
    // step above.
    RegisterAll(*Core, DataList());
}

void GameStarter::InitManagers() {
    // The framework's managers first; the scene's own come after them.
    Starter::InitManagers();
    // The player is registered here, while MusicSystem and AudioMuteSystem come from SystemsList.
    RegisterAll(*Core, ManagersList());
}

// Systems of the base class are registered ahead of the table, so a scene system cannot be put
// before them by moving its row.
void GameStarter::InitSystems() {
    Starter::InitSystems();
    RegisterAll(*Core, SystemsList());
}

}  // namespace Boltwick::Starters
