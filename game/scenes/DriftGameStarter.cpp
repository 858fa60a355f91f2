/*
 * This starter fills the framework's core with what a drift race needs, taken from three fixed
 * tables of data, managers and systems. Each Init override lets the base class do its step, then
 * passes the matching table to RegisterAll. The tables are static and hold no scene state, so
 * several starters can share them. Compared with GameStarter, money is saved by
 * EconomicMoneySaveLoadSystem in place of the server sync, and the countdown is started by
 * CountDownStartOnLaunchSystem.
 */
#include "game/scenes/DriftGameStarter.h"

#include "career/CareerSystems.h"
#include "career/EconomicMoneyManagingSystem.h"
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
#include "shell/DataAds.h"
#include "shell/MusicSystem.h"
#include "shell/SaveLoadSystem.h"
#include "shell/SceneDataComponents.h"
#include "tuning/TuningSystems.h"
#include "tuning/model/TuningSceneData.h"
#include "ui_framework/glue/UIData.h"

namespace Boltwick::Starters {

namespace {

namespace CS = Career::Systems;
namespace GS = Garage::Systems;
namespace RS = Game::Systems;
namespace TS = Tuning::Systems;

}  // namespace

// Entry registers a component as it is, while Preset also names a function that sets its first
// values, such as the countdown's 3.1. The rust, puttying and pre-paint presets are the same
// functions that GameStarter uses, so a change to them reaches both scenes. Lap, track
// configuration and audio data are absent here, and so are the systems in GameStarter that carry
// those names.
const std::vector<Registration>& DriftGameStarter::DataList() {
    // The money components start at 0 here: the scene's money systems fill them.
    static const std::vector<Registration> list = {
        Preset<Game::DataCountDown>([](Game::DataCountDown& data) { data.Value = 3.1f; }),
        Entry<Ads::DataAds>(),
        Entry<Game::DataPlayer>(),
        Preset<Tuning::DataRust>(PresetRust),
        Preset<Tuning::DataPuttying>(PresetPuttying),
        Preset<Tuning::DataPrePaint>(PresetPrePaint),
        Entry<Career::DataLevel>(),
        Entry<Career::DataExperience>(),
        Entry<Career::DataSubscribers>(),
        Entry<Career::DataReward>(),
        Entry<Career::DataSoftMoney>(),
        Entry<Career::DataHardMoney>(),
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
        Entry<Game::DataDriftCheckpoints>(),
        Entry<Game::DataDriftPoints>(),
        Entry<Game::DataDriftSkid>(),
        Entry<Game::DataDriftTimeLimit>(),
    };
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    return list;
}

const std::vector<Registration>& DriftGameStarter::ManagersList() {
    static const std::vector<Registration> list = {Entry<Halcyra::Audio::MusicPlayer>()};
    return list;
}

// The order of the rows is part of the behaviour. For money, level, experience and subscribers,
// the managing system stands directly before its save and load system, and
// CountDownStartGameOnEndedSystem stands before CountDownSystem. Tuning still has its server sync
// systems, unlike money, level and experience. A system added here may also need its data
// component in DataList.
const std::vector<Registration>& DriftGameStarter::SystemsList() {
    // The money is saved locally here, with no server sync of money, level or experience.
    static const std::vector<Registration> list = {
        Entry<Ads::AdsNetworkSystem>(),
        Entry<Analytic::Systems::AnalyticSystem>(),
        Entry<Save::Systems::SaveLoadSystem>(),
        Entry<RS::VehicleAutoSetupControlls>(),
        Entry<RS::GamePauseSystem>(),
        Entry<RS::InitChoosedVehicleCarSystem>(),
        Entry<TS::TuningLocalStorageSystem>(),
        Entry<TS::TuningIndividualCarSystem>(),
        Entry<Audio::MusicSystem>(),
        Entry<CS::EconomicMoneyManagingSystem>(),
        Entry<CS::EconomicMoneySaveLoadSystem>(),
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
        Entry<Game::ControllsTypePack>(),
        Entry<TS::ChoosedCarColorManagingSystem>(),
        Entry<TS::TuningActiveSaveLoadSystem>(),
        Entry<CS::LevelManagingSystem>(),
        Entry<CS::LevelSaveLoadSystem>(),
        Entry<CS::ExperienceManagingSystem>(),
        Entry<CS::ExperienceSaveLoadSystem>(),
        Entry<CS::SubscribersManagingSystem>(),
        Entry<CS::SubscribersSaveLoadSystem>(),
        Entry<RS::GameOverSystem>(),
        Entry<RS::CountDownStartGameOnEndedSystem>(),
        Entry<RS::CountDownSystem>(),
        Entry<RS::CountDownStartOnLaunchSystem>(),
        Entry<RS::CheckpointsSystem>(),
        Entry<RS::CheckpointsStateSystem>(),
        Entry<RS::SaveLoadVehicleRecordSystem>(),
        Entry<RS::GameTimeSystem>(),
        Entry<RS::DriftTimeLimitSystem>(),
        Entry<RS::DriftPointsSystem>(),
        Entry<RS::DriftSkidRewardSystem>(),
        Entry<RS::DriftSkidFailingSystem>(),
        Entry<RS::DriftCheckpointsInitDistancesSystem>(),
        Entry<RS::DriftCheckpointsRewardSystem>(),
    };
    return list;
}

// The base step goes first so that the scene's data lands on top of the framework's. Core must be
// set by the time the base step returns, because the next line dereferences it.
void DriftGameStarter::InitData() {
    Starter::InitData();
    RegisterAll(*Core, DataList());
}

void DriftGameStarter::InitManagers() {
    // The framework's managers first; the scene's own come after them.
    Starter::InitManagers();
    // The one manager here is the music player; MusicSystem is registered separately, through
    // SystemsList.
    RegisterAll(*Core, ManagersList());
}

// RegisterAll receives the whole table in one call, so the systems keep the order written in
// SystemsList, after those of the base class.
void DriftGameStarter::InitSystems() {
    Starter::InitSystems();
    RegisterAll(*Core, SystemsList());
}

}  // namespace Boltwick::Starters
