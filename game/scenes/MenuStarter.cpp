/*
 * Fills the menu scene's Core with the data, managers and systems the menu runs on. Three static
 * lists say what goes in, and three Init methods each run the base starter's step and then hand
 * the matching list to RegisterAll. The Core is the state they share: what one step registers sits
 * beside what the base class and the other steps put there. Adding something to the menu means
 * adding an entry to one list, and among the systems the place of that entry matters as much as
 * its presence.
 */
#include "game/scenes/MenuStarter.h"

#include "backend/ServerTimeManagingSystem.h"
#include "career/CareerPacks.h"
#include "career/CareerSystems.h"
#include "career/EconomicBuySellSystem.h"
#include "career/EconomicMoneyManagingSystem.h"
#include "career/EconomicMoneyServerSyncSystem.h"
#include "career/model/CareerSceneData.h"
#include "career/model/EconomicData.h"
#include "career/model/ExperienceData.h"
#include "career/model/GameBalance.h"
#include "career/model/LeaderboardData.h"
#include "career/model/LevelData.h"
#include "framework/audio/AudioClipsPlayer.h"
#include "framework/audio/AudioSettingsManager.h"
#include "game/scenes/StarterPresets.h"
#include "garage/CarShowroomCameraDragSystem.h"
#include "garage/CarShowroomManagingSystem.h"
#include "garage/CarShowroomVisualizeSystem.h"
#include "garage/CarsManagingSystem.h"
#include "garage/CarsServerSyncSystem.h"
#include "garage/ChangeGarageModeSystem.h"
#include "garage/CharacterInitSystem.h"
#include "garage/ChooseCarSystem.h"
#include "garage/ChoosedCarStatsSystem.h"
#include "garage/DataInteraction.h"
#include "garage/GarageCarDummiesSystem.h"
#include "garage/GarageCarSlotsSystem.h"
#include "garage/GarageEmployersSlotsSystem.h"
#include "garage/GarageEquipmentBuySellSystem.h"
#include "garage/GarageEquipmentManagingSystem.h"
#include "garage/GarageEquipmentServerSyncSystem.h"
#include "garage/GarageEquipmentSlotsSystem.h"
#include "garage/GarageInitEquipmentSystem.h"
#include "garage/GarageInitSystem.h"
#include "garage/GarageManagingSystem.h"
#include "garage/GarageSaveLoadSystem.h"
#include "garage/GarageServerSyncSystem.h"
#include "garage/GarageShowSystem.h"
#include "garage/InteractionSystem.h"
#include "garage/InventoryManagingSystem.h"
#include "garage/InventorySaveLoadSystem.h"
#include "garage/PreviewCarCameraAllowDragSystem.h"
#include "garage/PreviewCarCameraDragSystem.h"
#include "garage/PreviewCarInitSystem.h"
#include "garage/PreviewCarSystem.h"
#include "garage/PreviewCarVisualizeSystem.h"
#include "garage/UICanvasRenderModeSystem.h"
#include "garage/UICarShowroomSystem.h"
#include "garage/UIEquipmentStaffSwitchPanelSystem.h"
#include "garage/UIGarageEquipmentSystem.h"
#include "garage/UIGaragesSystem.h"
#include "garage/model/DataCar.h"
#include "garage/model/DataCarShowroom.h"
#include "garage/model/GarageData.h"
#include "racing/ControllsTypePack.h"
#include "racing/RacingSystems.h"
#include "racing/model/CarStatsData.h"
#include "racing/model/RaceSceneData.h"
#include "shell/AdsAvailabilitySystem.h"
#include "shell/AdsInvokationUISystem.h"
#include "shell/AdsNetworkSystem.h"
#include "shell/AdsSaveLoadSystem.h"
#include "shell/AnalyticSystem.h"
#include "shell/AudioMuteSystem.h"
#include "shell/CamerasInitMainCameraSystem.h"
#include "shell/DataAds.h"
#include "shell/DataAudio.h"
#include "shell/DataNickname.h"
#include "shell/InGameNotificationsPack.h"
#include "shell/InactivitySystem.h"
#include "shell/LaunchDateSystem.h"
#include "shell/LocalizationInitLanguageSystem.h"
#include "shell/LogoutSystem.h"
#include "shell/MenuState.h"
#include "shell/MenuStateSystem.h"
#include "shell/MusicSystem.h"
#include "shell/PushNotificationsLocalPack.h"
#include "shell/ReviewManagingSystem.h"
#include "shell/SaveLoadSystem.h"
#include "shell/SceneDataComponents.h"
#include "shell/State2EventSystem.h"
#include "shell/SuspendSystem.h"
#include "shell/UIMenuController.h"
#include "shell/UIPopupController.h"
#include "shell/UsernameSystem.h"
#include "tuning/TuningSystems.h"
#include "tuning/model/DataCurrentCarTuningProcesses.h"
#include "tuning/model/TuningIds.h"
#include "tuning/model/TuningSceneData.h"
#include "tutorial/TutorialSystems.h"
#include "ui_framework/glue/UICanvasBarsInitSystem.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"

namespace Boltwick::Starters {

namespace {

namespace CS = Career::Systems;
namespace GS = Garage::Systems;
namespace RS = Game::Systems;
namespace TS = Tuning::Systems;
using Tuning::TuningStepId;

// The balances a player starts with, read when the scene wakes (a setting may have changed them).
void StartSoftMoney(Career::DataSoftMoney& data) {
    // Runs at each registration, so a balance setting changed between two visits to the menu
    // counts on the second. The full name is needed, since the short one would find this function
    // itself.
    data.Money.SetValue(Career::GameBalance::StartSoftMoney());
}
void StartHardMoney(Career::DataHardMoney& data) {
    // Works like the soft money preset. It is a separate function because a preset takes a
    // reference to its own data type, and the two currencies are two types.
    data.Money.SetValue(Career::GameBalance::StartHardMoney());
}

}  // namespace

// Lists the data objects of the menu. Entry names a type and gives it no values from here, while
// Preset adds a function that fills the object in. The money presets are passed as functions and
// not as results, which is what keeps the balances from being fixed when the list is built. Since
// the Core keys by exact type, each type stands here once; a second entry of the same type would
// meet the first under the same key.
const std::vector<Registration>& MenuStarter::DataList() {
    // Built on the first call and kept for the rest of the run, so a later visit to the menu uses
    // the same entries. Nothing that belongs to one scene may be stored in an entry for that
    // reason; a preset gets its data object by reference instead.
    static const std::vector<Registration> list = {
        Entry<Ads::DataAds>(),
        Entry<Save::DataLaunchDate>(),
        Entry<Menu::DataMenuState>(),
        Preset<Career::DataSoftMoney>(StartSoftMoney),
        Preset<Career::DataHardMoney>(StartHardMoney),
        Entry<Career::DataSubscribers>(),
        Entry<Career::DataSubscribersBonus>(),
        Preset<Profile::DataNickname>([](Profile::DataNickname& data) { data.Value = "Player"; }),
        Entry<Career::DataLevel>(),
        Entry<Career::DataExperience>(),
        Preset<Tuning::DataRust>(PresetRust),
        Preset<Tuning::DataPuttying>(PresetPuttying),
        Preset<Tuning::DataPrePaint>(PresetPrePaint),
        Preset<Tuning::DataBranding>(
            [](Tuning::DataBranding& data) { data.LogoBrandingStep = TuningStepId::LogoBrand; }),
        Entry<Garage::DataGarageSlots>(),
        Entry<Game::DataCamera>(),
        Entry<Garage::DataInteraction>(),
        Entry<UI::DataBarsCanvas>(),
        Entry<Career::DataProfileStatistic>(),
        Entry<Garage::DataCar>(),
        Entry<Garage::DataCarShowroom>(),
        Entry<Tuning::DataCarTuning>(),
        Entry<Tuning::DataCurrentCarTuningProcesses>(),
        Entry<Career::DataDailyRevenue>(),
        Entry<Game::DataMaxSpeed>(),
        Entry<Game::DataMaxSpeedBonus>(),
        Entry<Game::DataAcceleration>(),
        Entry<Game::DataAccelerationBonus>(),
        Entry<Game::DataControlls>(),
        Entry<Game::DataControllsBonus>(),
        Entry<Game::DataTrack>(),
        Entry<Career::DataLeaderboardOpened>(),
        Entry<Career::DataLeaderboardRecords>(),
        Entry<UI::DataUIManager>(),
        Entry<Career::DataBestRecords>(),
        Entry<Audio::DataAudio>(),
    };
    // The reference stays valid after the call because the list is static. It is const, so a
    // caller can read the entries but can't add to them at run time.
    return list;
}

// Lists the managers the menu needs beyond those of the base starter. They have a list of their
// own because they are registered in a separate step from the systems, through InitManagers. As
// with the data, the list is built once, on the first call, and shared by all later ones.
const std::vector<Registration>& MenuStarter::ManagersList() {
    // Two players at once: the Core keys by exact type, so the music player is not taken for the
    // clips player.
    static const std::vector<Registration> list = {
        Entry<Halcyra::Audio::MusicPlayer>(),
        Entry<Halcyra::Audio::AudioClipsPlayer>(),
        Entry<Tasks::TasksController>(),
    };
    // A new manager belongs above, under its own concrete type, since that type is the key it will
    // be found by.
    return list;
}

// Lists the systems of the menu in the order they are registered. Do not sort it by name or by
// group, because neighbours follow no single pattern: GarageSaveLoadSystem stands before
// GarageManagingSystem, yet InventoryManagingSystem stands before InventorySaveLoadSystem. As an
// example of what the order does, EconomicMoneyManagingSystem comes before
// EconomicMoneyServerSyncSystem and EconomicBuySellSystem, so on an event that all three hear it
// acts first. Put a new system below those whose work it depends on and above those that must see
// its result.
const std::vector<Registration>& MenuStarter::SystemsList() {
    // Where several systems hear one event, this order decides who acts first.
    static const std::vector<Registration> list = {
        Entry<RS::VehicleAutoSetupControlls>(),
        Entry<Other::ServerTimeManagingSystem>(),
        Entry<CS::BalanceServerSyncSystem>(),
        Entry<Ads::AdsAvailabilitySystem>(),
        Entry<Ads::AdsSaveLoadSystem>(),
        Entry<Ads::AdsNetworkSystem>(),
        Entry<Ads::AdsInvokationUISystem>(),
        Entry<Analytic::Systems::AnalyticSystem>(),
        Entry<Save::Systems::SaveLoadSystem>(),
        Entry<Game::CamerasInitMainCameraSystem>(),
        Entry<TS::CameraWheelsSystem>(),
        Entry<Localization::LocalizationInitLanguageSystem>(),
        Entry<Halcyra::Managers::AudioSettingsManager>(),
        Entry<Audio::MusicSystem>(),
        Entry<Audio::AudioMuteSystem>(),
        Entry<Tasks::Systems::TasksRegisterSystem>(),
        Entry<Tasks::Systems::TasksSaveLoadSystem>(),
        Entry<TS::TuningLocalStorageSystem>(),
        Entry<Save::Systems::LaunchDateSystem>(),
        Entry<CS::LevelManagingSystem>(),
        Entry<CS::LevelServerSyncSystem>(),
        Entry<CS::ExperienceManagingSystem>(),
        Entry<CS::ExperienceSaveLoadSystem>(),
        Entry<CS::ExperienceServerSyncSystem>(),
        Entry<CS::ExperienceAddOnItemReadySystem>(),
        Entry<GS::GarageSaveLoadSystem>(),
        Entry<GS::GarageInitEquipmentSystem>(),
        Entry<GS::GarageShowSystem>(),
        Entry<GS::GarageManagingSystem>(),
        Entry<GS::GarageInitSystem>(),
        Entry<GS::GarageServerSyncSystem>(),
        Entry<GS::GarageCarDummiesSystem>(),
        Entry<GS::GarageEquipmentBuySellSystem>(),
        Entry<GS::GarageEquipmentManagingSystem>(),
        Entry<GS::GarageEquipmentServerSyncSystem>(),
        Entry<GS::GarageEquipmentSlotsSystem>(),
        Entry<GS::CarsManagingSystem>(),
        Entry<Characters::CharacterInitSystem>(),
        Entry<TS::TuningChoosedCarIndividualStepsSystem>(),
        Entry<GS::PreviewCarInitSystem>(),
        Entry<GS::PreviewCarSystem>(),
        Entry<GS::PreviewCarCameraAllowDragSystem>(),
        Entry<GS::PreviewCarCameraDragSystem>(),
        Entry<GS::ChooseCarSystem>(),
        Entry<GS::GarageEmployersSlotsSystem>(),
        Entry<GS::GarageCarSlotsSystem>(),
        Entry<RS::TracksPacksAvailabilitySystem>(),
        Entry<GS::CarShowroomManagingSystem>(),
        Entry<GS::CarShowroomVisualizeSystem>(),
        Entry<GS::CarShowroomCameraDragSystem>(),
        Entry<CS::EconomicMoneyManagingSystem>(),
        Entry<CS::EconomicMoneyServerSyncSystem>(),
        Entry<CS::EconomicBuySellSystem>(),
        Entry<CS::EmployersManagingSystem>(),
        Entry<CS::EmployersSaveLoadSystem>(),
        Entry<CS::EmployersServerSyncSystem>(),
        Entry<CS::EmployersSceneSystem>(),
        Entry<CS::EmployersHireAccessibilitySystem>(),
        Entry<TS::TuningPaintServerSyncSystem>(),
        Entry<TS::TuningDriveTypeServerSyncSystem>(),
        Entry<TS::TuningInitBonusesSystem>(),
        Entry<TS::TuningSaveLoadPartsSystem>(),
        Entry<TS::TuningUnlockSystem>(),
        Entry<TS::TuningUnlockNextStepSystem>(),
        Entry<TS::TuningWheelsManagingSystem>(),
        Entry<TS::TuningManagingSystem>(),
        Entry<TS::TuningDurationSystem>(),
        Entry<TS::TuningInitPartsSystem>(),
        Entry<GS::ChoosedCarStatsSystem>(),
        Entry<TS::ChoosedCarTuningPartsSystem>(),
        Entry<GS::PreviewCarVisualizeSystem>(),
        Entry<TS::ChoosedCarStatsBonusesSystem>(),
        Entry<TS::ChoosedCarWheelsSystem>(),
        Entry<TS::ChoosedCarBodySystem>(),
        Entry<TS::TuningActiveSaveLoadSystem>(),
        Entry<TS::TuningStepsSystem>(),
        Entry<GS::InteractionSystem>(),
        Entry<TS::TuningRustServerSyncSystem>(),
        Entry<TS::TuningPuttyingServerSyncSystem>(),
        Entry<TS::TuningRustSystem>(),
        Entry<TS::TuningPuttyingSystem>(),
        Entry<TS::TuningPrePaintSystem>(),
        Entry<TS::TuningBrandingSystem>(),
        Entry<TS::ChoosedCarColorManagingSystem>(),
        Entry<TS::ChoosedCarDriveTypeSystem>(),
        Entry<Inventory::Systems::InventoryManagingSystem>(),
        Entry<Inventory::Systems::InventorySaveLoadSystem>(),
        Entry<CS::SubscribersManagingSystem>(),
        Entry<CS::SubscribersSaveLoadSystem>(),
        Entry<CS::SubscribersTuningSystem>(),
        Entry<CS::SubscribersFromCarsSystem>(),
        Entry<CS::SubscribersBonusFromEmployeesSystem>(),
        Entry<CS::SubscribersSystem>(),
        Entry<CS::SubscribersLosingSystem>(),
        Entry<CS::StatisticProfileSubscribersSystem>(),
        Entry<CS::StatisticProfileRacesSystem>(),
        Entry<CS::StatisticProfileExperienceSystem>(),
        Entry<CS::StatisticProfileTuningSystem>(),
        Entry<CS::StatisticProfileDailyRevenueSystem>(),
        Entry<CS::StatisticProfileServerSyncSystem>(),
        Entry<Game::ControllsTypePack>(),
        Entry<Career::DailyBonusPack>(),
        Entry<Review::ReviewManagingSystem>(),
        Entry<UI::UIControllerSystem>(),
        Entry<UI::UICanvasBarsInitSystem>(),
        Entry<Menu::Systems::UIMenuController>(),
        Entry<UI::UICanvasRenderModeSystem>(),
        Entry<GS::UIGaragesSystem>(),
        Entry<CS::UIUserCurrencyPanel>(),
        Entry<GS::UIGarageEquipmentSystem>(),
        Entry<GS::UIEquipmentStaffSwitchPanelSystem>(),
        Entry<GS::UICarShowroomSystem>(),
        Entry<TS::UITuningSystem>(),
        Entry<TS::TuningChooseSystem>(),
        Entry<ContentMaking::ContentMakingPack>(),
        Entry<Notifications::InGameNotificationsPack>(),
        Entry<CS::LeaderboardLoadSystem>(),
        Entry<CS::LeaderboardRecordsSystem>(),
        Entry<CS::LeaderboardLoadBestRecordsSystem>(),
        Entry<Menu::Systems::MenuStateSystem>(),
        Entry<Tutorial::Systems::TutorialStartOnGarageSpawnedSystem>(),
        Entry<Tutorial::Systems::TutorialMenuSystem>(),
        Entry<Tutorial::Systems::TutorialSkipSystem>(),
        Entry<RS::ChooseTrackSystem>(),
        Entry<TS::ProvideChoosedCarToVehicleManagerSystem>(),
        Entry<RS::MenuStartGameSystem>(),
        Entry<GS::ChangeGarageModeSystem>(),
        Entry<Save::Systems::InactivitySystem>(),
        Entry<Backend::State2EventSystem>(),
        Entry<Backend::Systems::UIPopupController>(),
        Entry<Backend::Systems::LogoutSystem>(),
        Entry<Backend::Systems::SuspendSystem>(),
        Entry<Profile::Systems::UsernameSystem>(),
        Entry<TS::TuningShowProgressSystem>(),
        Entry<TS::UITuningProgressbarsSystem>(),
        Entry<PushNotifications::PushNotificationsLocalPack>(),
        Entry<TS::TuningServerSyncSystem>(),
        Entry<GS::CarsServerSyncSystem>(),
    };
    // The tuning and car server sync systems close the list, so on an event they share with
    // entries above they act last. An entry appended under them would act after both. The packs in
    // the list are entered like single systems, so each has one place in the order.
    return list;
}

// Puts the menu's data into the Core. Only registration happens here; the start values come from
// the presets in DataList.
void MenuStarter::InitData() {
    // The base step goes first, so what it registers is in the Core before the menu's own data
    // joins it.
    Starter::InitData();
    // Uses the Core without a check, so it must exist by the time this step runs; the same holds
    // for the managers and the systems.
    RegisterAll(*Core, DataList());
}

// Registers the players and the tasks controller on top of the base starter's managers. Leaving
// out the base call would leave the menu without the framework's own.
void MenuStarter::InitManagers() {
    // The framework's managers first; the scene's own come after them.
    Starter::InitManagers();
    // Keeps to the same shape as the data and systems steps, so a new manager needs a change in
    // ManagersList only.
    RegisterAll(*Core, ManagersList());
}

// Registers the systems, the longest of the three lists and the one where order counts. A system
// added by hand in this method would act after the whole list on a shared event if put below
// RegisterAll, and before it if put above.
void MenuStarter::InitSystems() {
    // The base starter's systems are registered ahead of the menu's, so by the same rule they act
    // first on an event both hear. Swapping the two calls would turn that round.
    Starter::InitSystems();
    // Passes the list as it stands, so the order written in SystemsList is the one that counts
    // here.
    RegisterAll(*Core, SystemsList());
}

}  // namespace Boltwick::Starters
