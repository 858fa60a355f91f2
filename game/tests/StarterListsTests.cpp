// The menu and race starters: exactly what each registers, in order, with its packs linked at their
// place; the values its preset data components hold when the first system wakes; and the order in
// which the scene's end disposes it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "career/model/CareerSceneData.h"
#include "career/model/EconomicData.h"
#include "career/model/GameBalance.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "game/scenes/DriftGameStarter.h"
#include "game/scenes/GameStarter.h"
#include "game/scenes/MenuStarter.h"
#include "racing/model/RaceSceneData.h"
#include "shell/DataNickname.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"
#include "tuning/model/TuningIds.h"
#include "tuning/model/TuningSceneData.h"

namespace {

using Halcyra::Core;
using Names = std::vector<std::string>;

// Every starter is loaded under this same id in turn, so a test runs one starter's scene at a time
// and ends it before the next.
constexpr int kStarterScene = 30;
constexpr int kEmptyScene = 31;

// What the framework's base step registers between a starter's data and its own managers.
const Names kBaseManagers = {"ManagerUpdate", "ManagerEvents",  "EntitiesManager", "ManagerTimers",
                             "TimersUpdater", "PoolComponents", "PoolSceneObject"};

// Registration order is the contract here, not just membership: the lists are compared element by
// element. Names are written without their namespaces, as ShortName leaves them. The menu's 36
// data components fill places 0 to 35 of the whole list, the seven base managers 36 to 42.
const Names kMenuData = {
    "DataAds",
    "DataLaunchDate",
    "DataMenuState",
    "DataSoftMoney",
    "DataHardMoney",
    "DataSubscribers",
    "DataSubscribersBonus",
    "DataNickname",
    "DataLevel",
    "DataExperience",
    "DataRust",
    "DataPuttying",
    "DataPrePaint",
    "DataBranding",
    "DataGarageSlots",
    "DataCamera",
    "DataInteraction",
    "DataBarsCanvas",
    "DataProfileStatistic",
    "DataCar",
    "DataCarShowroom",
    "DataCarTuning",
    "DataCurrentCarTuningProcesses",
    "DataDailyRevenue",
    "DataMaxSpeed",
    "DataMaxSpeedBonus",
    "DataAcceleration",
    "DataAccelerationBonus",
    "DataControlls",
    "DataControllsBonus",
    "DataTrack",
    "DataLeaderboardOpened",
    "DataLeaderboardRecords",
    "DataUIManager",
    "DataBestRecords",
    "DataAudio",
};
// These three take places 43 to 45 in the menu's full list, so a difference reported at 46 or
// later lies in the systems.
const Names kMenuManagers = {"MusicPlayer", "AudioClipsPlayer", "TasksController"};
// A name ending in "Pack" stands for a linked entry, and Expected adds the mark, so it is written
// here without it. The two ends matter for disposal, which runs backwards: CarsServerSyncSystem
// comes last so that it goes before TuningServerSyncSystem, and VehicleAutoSetupControlls comes
// first so that it goes after all the other systems here.
const Names kMenuSystems = {
    "VehicleAutoSetupControlls",
    "ServerTimeManagingSystem",
    "BalanceServerSyncSystem",
    "AdsAvailabilitySystem",
    "AdsSaveLoadSystem",
    "AdsNetworkSystem",
    "AdsInvokationUISystem",
    "AnalyticSystem",
    "SaveLoadSystem",
    "CamerasInitMainCameraSystem",
    "CameraWheelsSystem",
    "LocalizationInitLanguageSystem",
    "AudioSettingsManager",
    "MusicSystem",
    "AudioMuteSystem",
    "TasksRegisterSystem",
    "TasksSaveLoadSystem",
    "TuningLocalStorageSystem",
    "LaunchDateSystem",
    "LevelManagingSystem",
    "LevelServerSyncSystem",
    "ExperienceManagingSystem",
    "ExperienceSaveLoadSystem",
    "ExperienceServerSyncSystem",
    "ExperienceAddOnItemReadySystem",
    "GarageSaveLoadSystem",
    "GarageInitEquipmentSystem",
    "GarageShowSystem",
    "GarageManagingSystem",
    "GarageInitSystem",
    "GarageServerSyncSystem",
    "GarageCarDummiesSystem",
    "GarageEquipmentBuySellSystem",
    "GarageEquipmentManagingSystem",
    "GarageEquipmentServerSyncSystem",
    "GarageEquipmentSlotsSystem",
    "CarsManagingSystem",
    "CharacterInitSystem",
    "TuningChoosedCarIndividualStepsSystem",
    "PreviewCarInitSystem",
    "PreviewCarSystem",
    "PreviewCarCameraAllowDragSystem",
    "PreviewCarCameraDragSystem",
    "ChooseCarSystem",
    "GarageEmployersSlotsSystem",
    "GarageCarSlotsSystem",
    "TracksPacksAvailabilitySystem",
    "CarShowroomManagingSystem",
    "CarShowroomVisualizeSystem",
    "CarShowroomCameraDragSystem",
    "EconomicMoneyManagingSystem",
    "EconomicMoneyServerSyncSystem",
    "EconomicBuySellSystem",
    "EmployersManagingSystem",
    "EmployersSaveLoadSystem",
    "EmployersServerSyncSystem",
    "EmployersSceneSystem",
    "EmployersHireAccessibilitySystem",
    "TuningPaintServerSyncSystem",
    "TuningDriveTypeServerSyncSystem",
    "TuningInitBonusesSystem",
    "TuningSaveLoadPartsSystem",
    "TuningUnlockSystem",
    "TuningUnlockNextStepSystem",
    "TuningWheelsManagingSystem",
    "TuningManagingSystem",
    "TuningDurationSystem",
    "TuningInitPartsSystem",
    "ChoosedCarStatsSystem",
    "ChoosedCarTuningPartsSystem",
    "PreviewCarVisualizeSystem",
    "ChoosedCarStatsBonusesSystem",
    "ChoosedCarWheelsSystem",
    "ChoosedCarBodySystem",
    "TuningActiveSaveLoadSystem",
    "TuningStepsSystem",
    "InteractionSystem",
    "TuningRustServerSyncSystem",
    "TuningPuttyingServerSyncSystem",
    "TuningRustSystem",
    "TuningPuttyingSystem",
    "TuningPrePaintSystem",
    "TuningBrandingSystem",
    "ChoosedCarColorManagingSystem",
    "ChoosedCarDriveTypeSystem",
    "InventoryManagingSystem",
    "InventorySaveLoadSystem",
    "SubscribersManagingSystem",
    "SubscribersSaveLoadSystem",
    "SubscribersTuningSystem",
    "SubscribersFromCarsSystem",
    "SubscribersBonusFromEmployeesSystem",
    "SubscribersSystem",
    "SubscribersLosingSystem",
    "StatisticProfileSubscribersSystem",
    "StatisticProfileRacesSystem",
    "StatisticProfileExperienceSystem",
    "StatisticProfileTuningSystem",
    "StatisticProfileDailyRevenueSystem",
    "StatisticProfileServerSyncSystem",
    "ControllsTypePack",
    "DailyBonusPack",
    "ReviewManagingSystem",
    "UIControllerSystem",
    "UICanvasBarsInitSystem",
    "UIMenuController",
    "UICanvasRenderModeSystem",
    "UIGaragesSystem",
    "UIUserCurrencyPanel",
    "UIGarageEquipmentSystem",
    "UIEquipmentStaffSwitchPanelSystem",
    "UICarShowroomSystem",
    "UITuningSystem",
    "TuningChooseSystem",
    "ContentMakingPack",
    "InGameNotificationsPack",
    "LeaderboardLoadSystem",
    "LeaderboardRecordsSystem",
    "LeaderboardLoadBestRecordsSystem",
    "MenuStateSystem",
    "TutorialStartOnGarageSpawnedSystem",
    "TutorialMenuSystem",
    "TutorialSkipSystem",
    "ChooseTrackSystem",
    "ProvideChoosedCarToVehicleManagerSystem",
    "MenuStartGameSystem",
    "ChangeGarageModeSystem",
    "InactivitySystem",
    "State2EventSystem",
    "UIPopupController",
    "LogoutSystem",
    "SuspendSystem",
    "UsernameSystem",
    "TuningShowProgressSystem",
    "UITuningProgressbarsSystem",
    "PushNotificationsLocalPack",
    "TuningServerSyncSystem",
    "CarsServerSyncSystem",
};

// Neither race list has DataNickname or DataBranding, which is why the presets test expects none
// for the name and the branding step there. With 34 components, the race's first system stands at
// place 42: 34 data, 7 base managers, 1 manager.
const Names kRaceData = {
    "DataCountDown",
    "DataAds",
    "DataPlayer",
    "DataRust",
    "DataPuttying",
    "DataPrePaint",
    "DataLevel",
    "DataExperience",
    "DataSubscribers",
    "DataReward",
    "DataSubscribersReward",
    "DataSoftMoney",
    "DataHardMoney",
    "DataProfileStatistic",
    "DataCar",
    "DataCarPreview",
    "DataCarTuning",
    "DataMaxSpeed",
    "DataMaxSpeedBonus",
    "DataAcceleration",
    "DataAccelerationBonus",
    "DataControlls",
    "DataControllsBonus",
    "DataGameTime",
    "DataGamePause",
    "DataUIManager",
    "DataConfigSceneLoading",
    "DataCheckpoint",
    "DataLaps",
    "DataDriftCheckpoints",
    "DataDriftPoints",
    "DataDriftSkid",
    "DataDriftTimeLimit",
    "DataAudio",
};
const Names kRaceManagers = {"MusicPlayer"};
// ControllsTypePack is the one linked entry of this list; all the others are stored and must turn
// up again when the scene's end disposes them.
const Names kRaceSystems = {
    "ServerTimeManagingSystem",
    "TuningLoadFromLocalStorageSystem",
    "AdsNetworkSystem",
    "AnalyticSystem",
    "VehicleAutoSetupControlls",
    "SaveLoadSystem",
    "GamePauseSystem",
    "VehicleAutoCameraSystem",
    "InitChoosedVehicleCarSystem",
    "TuningLocalStorageSystem",
    "CountDownStartGameOnEndedSystem",
    "CountDownSystem",
    "CountDownOnTuningListUpdatedSystem",
    "InitRacersSystem",
    "InitGhostRacersSystem",
    "TutorialGameSystem",
    "TutorialStartOnLaunchSystem",
    "StatisticProfileRacesSystem",
    "MusicSystem",
    "AudioMuteSystem",
    "TuningIndividualCarSystem",
    "RacersControllsSystem",
    "RacePositionsSystem",
    "EconomicMoneyManagingSystem",
    "EconomicMoneyServerSyncSystem",
    "RaceReplayInitTrajectoriesSystem",
    "RaceReplaySystem",
    "RaceReplayOnStartGameSystem",
    "TuningManagingSystem",
    "TuningServerSyncSystem",
    "ChoosedCarInitSystem",
    "ChoosedCarStatsSystem",
    "ChoosedCarTuningPartsSystem",
    "ChoosedCarStatsBonusesSystem",
    "ChoosedCarWheelsSystem",
    "ChoosedCarBodySystem",
    "InitPlayerCarStatsSystem",
    "TuningPaintServerSyncSystem",
    "TuningRustSystem",
    "TuningPuttyingSystem",
    "TuningPrePaintSystem",
    "TuningDurationSystem",
    "ChoosedCarColorManagingSystem",
    "TuningActiveSaveLoadSystem",
    "RewardRaceSystem",
    "RewardOnGameOverSystem",
    "LevelManagingSystem",
    "LevelSaveLoadSystem",
    "LevelServerSyncSystem",
    "ExperienceManagingSystem",
    "ExperienceSaveLoadSystem",
    "ExperienceServerSyncSystem",
    "SubscribersManagingSystem",
    "SubscribersSaveLoadSystem",
    "GameOverSystem",
    "ControllsTypePack",
    "CheckpointsInitDistancesSystem",
    "CheckpointsSystem",
    "CheckpointsStateSystem",
    "SaveLoadVehicleRecordSystem",
    "GameTimeSystem",
    "UIControllerSystem",
    "UIRaceDebugSystem",
    "State2EventSystem",
    "UIPopupController",
    "LogoutSystem",
    "SuspendSystem",
    "BackendEventsPauseSystem",
    "TrackConfigLoadSystem",
    "LapEndSystem",
    "TrackConfigInitSystem",
    "DriftTimeLimitSystem",
    "DriftPointsSystem",
    "DriftSkidRewardSystem",
    "DriftSkidFailingSystem",
    "DriftCheckpointsInitDistancesSystem",
    "DriftCheckpointsRewardSystem",
    "ControlSettingsSystem",
};

// A shorter form of the race's data: the same 28 names in the same order, without
// DataSubscribersReward, DataProfileStatistic, DataConfigSceneLoading, DataCheckpoint, DataLaps
// and DataAudio.
const Names kDriftData = {
    "DataCountDown",
    "DataAds",
    "DataPlayer",
    "DataRust",
    "DataPuttying",
    "DataPrePaint",
    "DataLevel",
    "DataExperience",
    "DataSubscribers",
    "DataReward",
    "DataSoftMoney",
    "DataHardMoney",
    "DataCar",
    "DataCarPreview",
    "DataCarTuning",
    "DataMaxSpeed",
    "DataMaxSpeedBonus",
    "DataAcceleration",
    "DataAccelerationBonus",
    "DataControlls",
    "DataControllsBonus",
    "DataGameTime",
    "DataGamePause",
    "DataUIManager",
    "DataDriftCheckpoints",
    "DataDriftPoints",
    "DataDriftSkid",
    "DataDriftTimeLimit",
};
const Names kDriftManagers = {"MusicPlayer"};
// Not a plain subset of the race's systems: money is kept by EconomicMoneySaveLoadSystem instead
// of the server sync, and CountDownStartOnLaunchSystem stands in for
// CountDownOnTuningListUpdatedSystem. The opening order differs too, so the two lists can't be
// derived from each other.
const Names kDriftSystems = {
    "AdsNetworkSystem",
    "AnalyticSystem",
    "SaveLoadSystem",
    "VehicleAutoSetupControlls",
    "GamePauseSystem",
    "InitChoosedVehicleCarSystem",
    "TuningLocalStorageSystem",
    "TuningIndividualCarSystem",
    "MusicSystem",
    "EconomicMoneyManagingSystem",
    "EconomicMoneySaveLoadSystem",
    "RaceReplayInitTrajectoriesSystem",
    "RaceReplaySystem",
    "RaceReplayOnStartGameSystem",
    "TuningManagingSystem",
    "TuningServerSyncSystem",
    "ChoosedCarInitSystem",
    "ChoosedCarStatsSystem",
    "ChoosedCarTuningPartsSystem",
    "ChoosedCarStatsBonusesSystem",
    "ChoosedCarWheelsSystem",
    "ChoosedCarBodySystem",
    "InitPlayerCarStatsSystem",
    "TuningPaintServerSyncSystem",
    "TuningRustSystem",
    "TuningPuttyingSystem",
    "TuningPrePaintSystem",
    "TuningDurationSystem",
    "ControllsTypePack",
    "ChoosedCarColorManagingSystem",
    "TuningActiveSaveLoadSystem",
    "LevelManagingSystem",
    "LevelSaveLoadSystem",
    "ExperienceManagingSystem",
    "ExperienceSaveLoadSystem",
    "SubscribersManagingSystem",
    "SubscribersSaveLoadSystem",
    "GameOverSystem",
    "CountDownStartGameOnEndedSystem",
    "CountDownSystem",
    "CountDownStartOnLaunchSystem",
    "CheckpointsSystem",
    "CheckpointsStateSystem",
    "SaveLoadVehicleRecordSystem",
    "GameTimeSystem",
    "DriftTimeLimitSystem",
    "DriftPointsSystem",
    "DriftSkidRewardSystem",
    "DriftSkidFailingSystem",
    "DriftCheckpointsInitDistancesSystem",
    "DriftCheckpointsRewardSystem",
};

// Cuts at the last "::", so "Boltwick::Menu::DataMenuState" becomes "DataMenuState", and a name
// without a namespace comes back whole. Two types that differ only in their namespaces look the
// same to these tests.
std::string ShortName(const std::string& name) {
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// Registrations carry names while the dispose observer gets type_info. Sending both through the
// same cut is what lets the disposal tests compare the two.
std::string ShortName(const std::type_info& type) {
    return ShortName(Halcyra::Extensions::HashCodeTypeTool::NameOf(type));
}

// The five packs of the lists are linked, not stored.
std::string Expected(const std::string& name) {
    // Only the ending counts: "DailyBonusPack" matches, "TracksPacksAvailabilitySystem" does not.
    // The length test comes first so that size() - 4 can't wrap around for a shorter name; it also
    // leaves a bare "Pack" unmarked.
    const bool pack = name.size() > 4 && name.compare(name.size() - 4, 4, "Pack") == 0;
    return pack ? name + " (linked)" : name;
}

// What the starter itself registered, in order: the nested registrations (a pack's content, what an
// object registers as it wakes) left out.
Names TopLevel(const Core& core) {
    // The "(linked)" mark is added from the record's own flag, while Expected adds it from the
    // name. A pack stored instead of linked therefore shows up as a difference, and so does a
    // plain system that was linked.
    Names out;
    for (const auto& record : core.Registrations())
        if (record.Depth == 0) out.push_back(ShortName(record.Name) + (record.Linked ? " (linked)" : ""));
    return out;
}

// Where two lists first part, for a failure's message (gtest shows only their starts).
std::string FirstDifference(const Names& actual, const Names& expected) {
    // The four-iterator mismatch stops at the end of the shorter list, so lists of unequal length
    // are fine. For {A, B} against {A, C, D} the result is "at 1: B where C belongs"; for {A}
    // against {A, B} it is "at 1: (end) where B belongs".
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end()) return "none";
    return "at " + std::to_string(a - actual.begin()) + ": " + (a != actual.end() ? *a : "(end)") +
           " where " + (e != expected.end() ? *e : "(end)") + " belongs";
}

template <class S>
void AddStarter(Engine::SceneObject& starterObject) {
    // Turns a starter type into an ordinary function, so that starters of different types can sit
    // in one table and pass through LoadStarter as the same kind of pointer.
    starterObject.AddComponent<S>();
}

// Loads a scene whose one object carries the starter; returns the Core the starter built.
Core* LoadStarter(void (*add)(Engine::SceneObject&)) {
    // Each call registers the same id with its own builder, and the tests count on LoadScene using
    // the latest one. The function pointer is captured by value because the builder may run after
    // this call's parameters are gone.
    Engine::SceneManager::Register(kStarterScene, "StarterLists",
                                   [add](Engine::Scene&) { add(*Engine::SceneObject::Create("Starter")); });
    // Remembered so that a Core left from before can't be taken for the starter's. If the load
    // fails, or leaves the instance as it was (also when both are null), the result is null, which
    // each caller asserts against before going on.
    Core* before = Core::Instance();
    if (Engine::SceneManager::LoadScene(kStarterScene) == nullptr || Core::Instance() == before)
        return nullptr;
    // The pointer is borrowed from the running scene. Callers finish with it before
    // EndStarterScene, which brings about the Core's disposal.
    return Core::Instance();
}

// Ends the starter's scene by loading one without a starter.
void EndStarterScene() {
    // The builder creates nothing, so no new Core or system comes up to mix with the disposal that
    // a test is recording.
    Engine::SceneManager::Register(kEmptyScene, "Empty", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene(kEmptyScene);
}

// Ties a starter to the three lists it must register. The lists are held by address, so a row
// copies nothing and relies on them living as long as the program.
struct StarterRow {
    const char* name;
    void (*add)(Engine::SceneObject&);
    const Names* data;
    const Names* managers;
    const Names* systems;
};

// A starter added here is covered by both the registration test and the disposal test, which walk
// this table. The presets test has its own rows, since it needs the probed starters.
const StarterRow kStarters[] = {
    {"menu", AddStarter<Boltwick::Starters::MenuStarter>, &kMenuData, &kMenuManagers, &kMenuSystems},
    {"race", AddStarter<Boltwick::Starters::GameStarter>, &kRaceData, &kRaceManagers, &kRaceSystems},
    {"drift race", AddStarter<Boltwick::Starters::DriftGameStarter>, &kDriftData, &kDriftManagers,
     &kDriftSystems},
};

// The fixture is built once per test, not once per row, so all starters of a test share these
// members. That is why each pass of a loop has to end its own scene.
class StarterLists : public ::testing::Test {
protected:
    // Declared first, so it is built before the loop and the log and destroyed after them.
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    // The scenes hold nothing but their starter and reach no backend: the systems that miss the
    // menu's objects or a server say so, which is not what these tests are about.
    Engine::Testing::LogCapture log;
};

// Builds one flat list from the row's parts and compares it with the Core's top-level
// registrations. A missing, extra or misplaced entry fails, and so does a pack that is not linked.
TEST_F(StarterLists, EachStarterRegistersExactlyItsListsInOrderWithPacksLinkedInPlace) {
    for (const auto& row : kStarters) {
        SCOPED_TRACE(row.name);
        Names expected;
        // The order of these four is itself under test: the base managers come after the data and
        // before the starter's own managers, and the systems come last.
        for (const Names* list : {row.data, &kBaseManagers, row.managers, row.systems})
            for (const auto& name : *list) expected.push_back(Expected(name));
        Core* core = LoadStarter(row.add);
        // An assertion rather than an expectation, because the next line dereferences the pointer.
        ASSERT_NE(core, nullptr);
        const Names actual = TopLevel(*core);
        EXPECT_EQ(actual, expected) << FirstDifference(actual, expected);
        EndStarterScene();
    }
}

// What the first system to wake finds in the scene's data.
struct Presets {
    // An empty optional means that the scene has no such component, which is different from a
    // component holding zero. In the races the soft money is 0 but the nickname is none.
    std::optional<float> countDown;
    std::optional<int> softMoney, hardMoney;
    std::optional<std::string> nickname;
    std::optional<int> rustClean, beforePuttying, puttying, beforePaint, paint, logoBranding;
    // Compares member by member, and an empty optional never equals 0. The floats are compared
    // exactly, which works because the count-down is expected to be the very value preset, not a
    // computed one.
    bool operator==(const Presets&) const = default;
};

// googletest finds this through the type's namespace and uses it in failure messages. The menu's
// row begins "countDown=none soft=10000 hard=10", with short labels in the order of the fields.
void PrintTo(const Presets& p, std::ostream* out) {
    // Generic because the fields are optionals of three different types: float, int and string.
    auto show = [out](const char* name, const auto& value) {
        *out << name << '=';
        if (value)
            *out << ::testing::PrintToString(*value);
        else
            *out << "none";
        *out << ' ';
    };
    show("countDown", p.countDown);
    show("soft", p.softMoney);
    show("hard", p.hardMoney);
    show("nickname", p.nickname);
    show("rust", p.rustClean);
    show("beforePutty", p.beforePuttying);
    show("putty", p.puttying);
    show("beforePaint", p.beforePaint);
    show("paint", p.paint);
    show("branding", p.logoBranding);
}

// A global because the starter creates the probing system itself during the load, so the test has
// no handle to ask for its findings. FirstSystem writes it, the test reads it afterwards.
Presets gSeen;

// The return type has to be spelled out, since the two returns have different types. It follows
// from what the lambda yields: the lambdas return by value, so a float field gives an optional
// float, a copy that outlives the component.
template <class T, class F>
auto Read(F field) -> std::optional<decltype(field(*Core::Get<T>()))> {
    if (auto* data = Core::Get<T>()) return field(*data);
    return std::nullopt;
}

// Only reads the components and changes none, so the starter's own systems wake to the same data
// as without it.
class FirstSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    void OnAwake() override {
        namespace T = Boltwick::Tuning;
        // The step ids are turned into plain numbers so that Presets can compare and print them
        // like the balances.
        auto step = [](T::TuningStepId id) { return static_cast<int>(id); };
        gSeen.countDown = Read<Boltwick::Game::DataCountDown>([](auto& d) { return d.Value; });
        gSeen.softMoney = Read<Boltwick::Career::DataSoftMoney>([](auto& d) { return d.Money.Value(); });
        gSeen.hardMoney = Read<Boltwick::Career::DataHardMoney>([](auto& d) { return d.Money.Value(); });
        gSeen.nickname = Read<Boltwick::Profile::DataNickname>([](auto& d) { return d.Value; });
        gSeen.rustClean = Read<T::DataRust>([&](auto& d) { return step(d.RustCleanStep); });
        // This and the next read ask for the same component, so both are none if it is absent. The
        // two fields of DataPrePaint behave alike.
        gSeen.beforePuttying = Read<T::DataPuttying>([&](auto& d) { return step(d.BeforePuttyingStep); });
        gSeen.puttying = Read<T::DataPuttying>([&](auto& d) { return step(d.PuttyingStep); });
        gSeen.beforePaint = Read<T::DataPrePaint>([&](auto& d) { return step(d.BeforePaintStep); });
        gSeen.paint = Read<T::DataPrePaint>([&](auto& d) { return step(d.PaintStep); });
        gSeen.logoBranding = Read<T::DataBranding>([&](auto& d) { return step(d.LogoBrandingStep); });
    }
};

// The starter with one system of the test's ahead of its own.
template <class S>
class Probed : public S {
protected:
    // The probe goes in before the starter's own systems. Added after them, it could find values
    // that an earlier system had already loaded or changed on waking.
    void InitSystems() override {
        // Because S is a template parameter, "this->" is needed to reach the inherited member Core
        // rather than the class of the same name, and "template" makes the compiler read
        // Add<FirstSystem> as a call with a type argument.
        this->Core->template Add<FirstSystem>();
        S::InitSystems();
    }
};

// Runs each starter with the probe in front and compares what it saw with the expected row, then
// loads the menu once more with changed balances.
TEST_F(StarterLists, PresetsHoldTheirValuesWhenTheFirstSystemWakes) {
    // Keeps the rows below short. They fill Presets by position, so a field added or moved there
    // shifts every value here.
    const std::nullopt_t none = std::nullopt;
    struct Row {
        const char* name;
        void (*add)(Engine::SceneObject&);
        // Read the step numbers in pairs: in the menu's row 1, 1, 2, 2, 3, 5 the step before
        // puttying equals the rust cleaning step (1), and the step before paint equals the
        // puttying step (2). Paint is 3 and branding 5.
        Presets expected;
    } rows[] = {
        // The menu starts a new player's balances and name; its branding step is the logo.
        {"menu",
         AddStarter<Probed<Boltwick::Starters::MenuStarter>>,
         {none, 10000, 10, "Player", 1, 1, 2, 2, 3, 5}},
        // The races count down from their own times; their balances start empty.
        {"race",
         AddStarter<Probed<Boltwick::Starters::GameStarter>>,
         {6.1f, 0, 0, none, 1, 1, 2, 2, 3, none}},
        {"drift race",
         AddStarter<Probed<Boltwick::Starters::DriftGameStarter>>,
         {3.1f, 0, 0, none, 1, 1, 2, 2, 3, none}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this reset, a starter whose probe never ran would be judged by the values of the
        // row before.
        gSeen = {};
        // The result is only checked, not kept: the probe has already run by the time the load
        // returns.
        ASSERT_NE(LoadStarter(row.add), nullptr);
        EXPECT_EQ(gSeen, row.expected);
        EndStarterScene();
    }

    // The balances are read as the scene wakes, not when the list was first built.
    Boltwick::Career::GameBalance::StartSoftMoney() = 2500;
    // Both balances are written through the references returned, and the values stay in place.
    // This has to come after the loop, whose menu row expects 10000 and 10.
    Boltwick::Career::GameBalance::StartHardMoney() = 3;
    gSeen = {};
    ASSERT_NE(LoadStarter(AddStarter<Probed<Boltwick::Starters::MenuStarter>>), nullptr);
    // The field is an optional, so this fails both on another amount and on a missing component.
    EXPECT_EQ(gSeen.softMoney, 2500);
    EXPECT_EQ(gSeen.hardMoney, 3);
    EndStarterScene();
}

// Two checks per starter. The first shows that whatever was disposed went in reverse order of
// registration; the second shows that none of the listed systems was left out.
TEST_F(StarterLists, TheScenesEndDisposesEverySystemInReverseRegistrationOrder) {
    for (const auto& row : kStarters) {
        SCOPED_TRACE(row.name);
        Core* core = LoadStarter(row.add);
        ASSERT_NE(core, nullptr);
        // Unlike TopLevel this takes every depth, because nested registrations are disposed too
        // and would otherwise look out of order. Linked records are left out, as they are not
        // stored under the pack's name.
        Names stored;
        for (const auto& record : core->Registrations())
            if (!record.Linked) stored.push_back(ShortName(record.Name));
        Names disposed;
        // Set after the load and before the scene ends, so it catches the whole disposal. It
        // writes to a local by reference, which is why the scene has to end within the same pass.
        core->SetDisposeObserver([&](const std::type_info& type) { disposed.push_back(ShortName(type)); });
        EndStarterScene();

        // Newest first: what was disposed runs backwards through what was stored.
        std::reverse(stored.begin(), stored.end());
        // The position only moves forward, so the disposed names must form a subsequence of the
        // reversed list. With C, B, A stored newest first, disposing C then A passes, with B
        // simply skipped; A then C fails, because the search for C starts past the end.
        auto at = stored.begin();
        for (const auto& name : disposed) {
            at = std::find(at, stored.end(), name);
            ASSERT_NE(at, stored.end()) << name << " disposed out of order";
            // Steps past the match, so a name disposed twice needs two stored entries.
            ++at;
        }
        // The check above tolerates gaps, since it accepts stored entries that are never reported.
        // Narrowing the record to the listed systems allows an exact comparison that does not.
        Names systemsDisposed;
        for (const auto& name : disposed)
            if (std::find(row.systems->begin(), row.systems->end(), name) != row.systems->end())
                systemsDisposed.push_back(name);
        Names systems;
        // Expected changes nothing but pack names, so this keeps exactly the entries that are not
        // packs. For the menu the reversed list starts with CarsServerSyncSystem and
        // TuningServerSyncSystem, then skips PushNotificationsLocalPack and goes on with
        // UITuningProgressbarsSystem.
        for (const auto& name : *row.systems)
            if (Expected(name) == name) systems.push_back(name);
        std::reverse(systems.begin(), systems.end());
        EXPECT_EQ(systemsDisposed, systems)
            << "every system of the list, newest first; " << FirstDifference(systemsDisposed, systems);
    }
}

// Names the two orderings of the menu directly instead of deriving them from kMenuSystems, so
// reordering that list along with the starter still fails here.
TEST_F(StarterLists, TheMenusEndDisposesCarsSyncBeforeTuningSyncAndVehicleSetupLast) {
    Core* core = LoadStarter(AddStarter<Boltwick::Starters::MenuStarter>);
    ASSERT_NE(core, nullptr);
    Names disposed;
    core->SetDisposeObserver([&](const std::type_info& type) { disposed.push_back(ShortName(type)); });
    EndStarterScene();
    // For a name that was never disposed this gives the size of the list, one past the last valid
    // place.
    auto position = [&](const std::string& name) {
        return std::find(disposed.begin(), disposed.end(), name) - disposed.begin();
    };
    // Guards the comparison after it: once the tuning sync is known to be in the list, a smaller
    // position for the cars sync proves that it was disposed as well. The cast keeps both sides
    // signed.
    ASSERT_LT(position("TuningServerSyncSystem"), static_cast<long>(disposed.size()));
    EXPECT_LT(position("CarsServerSyncSystem"), position("TuningServerSyncSystem"));
    // After it only the scene's managers and data go.
    Names after(disposed.begin() + position("VehicleAutoSetupControlls") + 1, disposed.end());
    // A name from kMenuSystems found here would mean that a system outlived the vehicle setup.
    for (const auto& name : after)
        EXPECT_EQ(std::find(kMenuSystems.begin(), kMenuSystems.end(), name), kMenuSystems.end()) << name;
}

}  // namespace
