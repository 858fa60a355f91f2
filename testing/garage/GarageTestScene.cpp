/*
 * Builds a menu garage scene for tests out of numbered steps. The constructor fills three tables,
 * Data, Modules and Systems, whose steps each add something to a core; Register copies the tables
 * into a scripted starter scene; Load makes sure the loader objects exist and then loads that
 * scene. Changes to the tables count up to Register, which must come before Load, since Load does
 * not register the scene.
 */
#include "testing/garage/GarageTestScene.h"

#include <memory>

#include "career/EconomicBuySellSystem.h"
#include "career/EconomicMoneyManagingSystem.h"
#include "career/EconomicMoneyServerSyncSystem.h"
#include "career/model/DataEmployers.h"
#include "career/model/EconomicData.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/factories/FactorySpawn.h"
#include "game/scenes/MenuSceneWrappers.h"
#include "game/scenes/SceneTable.h"
#include "garage/CarDummyTemplates.h"
#include "garage/CarShowroomCameraDragSystem.h"
#include "garage/CarShowroomManagingSystem.h"
#include "garage/CarShowroomVisualizeSystem.h"
#include "garage/CarsManagingSystem.h"
#include "garage/CarsServerSyncSystem.h"
#include "garage/ChooseCarSystem.h"
#include "garage/ChoosedCarStatsSystem.h"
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
#include "garage/InventoryManagingSystem.h"
#include "garage/InventorySaveLoadSystem.h"
#include "garage/PreviewCarCameraAllowDragSystem.h"
#include "garage/PreviewCarCameraDragSystem.h"
#include "garage/PreviewCarInitSystem.h"
#include "garage/PreviewCarSystem.h"
#include "garage/PreviewCarVisualizeSystem.h"
#include "garage/UICarShowroomSystem.h"
#include "garage/UIEquipmentStaffSwitchPanelSystem.h"
#include "garage/UIGarageEquipmentSystem.h"
#include "garage/UIGaragesSystem.h"
#include "garage/model/DataCarShowroom.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "racing/model/CarStatsData.h"
#include "racing/model/RaceSceneData.h"
#include "shell/KeepAliveAcrossScenes.h"
#include "shell/LoadingController.h"
#include "shell/LoadingScreen.h"
#include "shell/LoadingScreenController.h"
#include "shell/MenuState.h"
#include "shell/MenuStateSystem.h"
#include "shell/SaveLoadSystem.h"
#include "shell/TuningData.h"
#include "tuning/model/DataTuning.h"
#include "tuning/model/DataCurrentCarTuningProcesses.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/UISetup.h"

namespace Boltwick::Testing {

namespace {

// The loader and its loading screen on objects kept alive across scene loads.
void MakeLoader() {
    // StartLoader looks this object up by name, so the two strings must stay the same.
    auto loader = Engine::SceneObject::Create("[Loader]");
    loader->AddComponent<Game::KeepAliveAcrossScenes>();
    loader->AddComponent<Loading::LoadingController>();

    Engine::RectTransform* ui = Engine::CreateUIObject("[LoadingUI]");
    // The loading UI is a root of its own, apart from the loader, so it needs its own keep-alive
    // component; the screen below has none and hangs under this root.
    ui->gameObject()->AddComponent<Game::KeepAliveAcrossScenes>();
    ui->gameObject()->AddComponent<Engine::Canvas>();
    Engine::RectTransform* screenRoot = Engine::CreateUIObject("LoadingScreen", ui);
    auto* screenCanvas = screenRoot->gameObject()->AddComponent<Engine::Canvas>();
    // The screen has a canvas of its own, which can be off while the outer one stays on; with
    // alpha 0 as well, it starts out hidden.
    screenCanvas->SetEnabled(false);
    screenRoot->gameObject()->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);
    auto* screen = screenRoot->gameObject()->AddComponent<Loading::LoadingScreen>();
    ui->gameObject()->AddComponent<Loading::LoadingScreenController>()->loadingScreen = screen;
}

// Makes a step that adds one T with its default values. Nothing is created here: the type is fixed
// now, and the object is made when the step runs with a core, so one table can fill several cores.
template <class T>
GarageTestScene::Step Add() {
    return [](Halcyra::Core& core) { core.Add<T>(); };
}

}  // namespace

GarageTestScene::GarageTestScene() {
    // The index is the step's key: assigning to one again replaces its step, and gaps are
    // positions with no step. Adding a type here means choosing a free number.
    Data[3] = Add<Menu::DataMenuState>();
    // The start money is written in the same step that adds the data, so no later step sees the
    // default balance.
    Data[4] = [](Halcyra::Core& core) { core.Add<Career::DataSoftMoney>()->Money.SetValue(kStartSoftMoney); };
    Data[5] = [](Halcyra::Core& core) { core.Add<Career::DataHardMoney>()->Money.SetValue(kStartHardMoney); };
    Data[15] = Add<Garage::DataGarageSlots>();
    Data[20] = Add<Garage::DataCar>();
    Data[21] = Add<Garage::DataCarShowroom>();
    // No tuning runs until the tuning systems land and fill it.
    Data[23] = [](Halcyra::Core& core) {
        // The list is empty but not null, so code that loops over the current tunings can do so
        // without a check.
        core.Add<Tuning::DataCurrentCarTuningProcesses>()->CurrentTunings =
            std::make_shared<std::vector<Tuning::DelayItemProcess>>();
    };
    Data[25] = Add<Game::DataMaxSpeed>();
    Data[26] = Add<Game::DataMaxSpeedBonus>();
    Data[27] = Add<Game::DataAcceleration>();
    Data[28] = Add<Game::DataAccelerationBonus>();
    Data[29] = Add<Game::DataControlls>();
    Data[30] = Add<Game::DataControllsBonus>();
    Data[34] = Add<UI::DataUIManager>();
    // The menu's UI set-up and tuning data come from wrappers, the sprite library from a module.
    Data[101] = [](Halcyra::Core& core) {
        // The manager template is registered before the set-up object is made and handed over, so
        // it is there for whoever uses the set-up.
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        core.Add<UI::DataUISetup>()->Value = std::make_shared<Halcyra::UI::UISetup>();
    };
    Data[102] = Add<Tuning::DataTuning>();
    Data[103] = Add<AssetLibraries::SpritesLibrary>();
    // The employee systems' data (their wrapper is not built yet).
    Data[110] = Add<Career::DataEmployers>();

    Modules[1] = [](Halcyra::Core& core) {
        auto factory = std::make_shared<Halcyra::FactorySpawn>();
        // The nodes are filled in before the factory is shared, so neither the assets nor the core
        // gets an empty one.
        factory->Nodes = Garage::CarDummyTemplates::SpawnNodes();
        Engine::Assets::Add(factory);
        // This is the same object that went to Assets, not a second factory; the cast to the base
        // pointer makes the core receive it as an Engine::Object.
        core.Add(std::shared_ptr<Engine::Object>(factory));
    };

    // The systems are added with no settings of their own here; the data steps above are the place
    // to change what they begin with.
    Systems[9] = Add<Save::Systems::SaveLoadSystem>();
    Systems[26] = Add<Garage::Systems::GarageSaveLoadSystem>();
    Systems[27] = Add<Garage::Systems::GarageInitEquipmentSystem>();
    Systems[28] = Add<Garage::Systems::GarageShowSystem>();
    Systems[29] = Add<Garage::Systems::GarageManagingSystem>();
    Systems[30] = Add<Garage::Systems::GarageInitSystem>();
    Systems[31] = Add<Garage::Systems::GarageServerSyncSystem>();
    Systems[32] = Add<Garage::Systems::GarageCarDummiesSystem>();
    Systems[33] = Add<Garage::Systems::GarageEquipmentBuySellSystem>();
    Systems[34] = Add<Garage::Systems::GarageEquipmentManagingSystem>();
    Systems[35] = Add<Garage::Systems::GarageEquipmentServerSyncSystem>();
    Systems[36] = Add<Garage::Systems::GarageEquipmentSlotsSystem>();
    Systems[37] = Add<Garage::Systems::CarsManagingSystem>();
    Systems[40] = Add<Garage::Systems::PreviewCarInitSystem>();
    Systems[41] = Add<Garage::Systems::PreviewCarSystem>();
    Systems[42] = Add<Garage::Systems::PreviewCarCameraAllowDragSystem>();
    Systems[43] = Add<Garage::Systems::PreviewCarCameraDragSystem>();
    Systems[44] = Add<Garage::Systems::ChooseCarSystem>();
    Systems[45] = Add<Garage::Systems::GarageEmployersSlotsSystem>();
    Systems[46] = Add<Garage::Systems::GarageCarSlotsSystem>();
    Systems[48] = Add<Garage::Systems::CarShowroomManagingSystem>();
    Systems[49] = Add<Garage::Systems::CarShowroomVisualizeSystem>();
    Systems[50] = Add<Garage::Systems::CarShowroomCameraDragSystem>();
    Systems[51] = Add<Career::Systems::EconomicMoneyManagingSystem>();
    Systems[52] = Add<Career::Systems::EconomicMoneyServerSyncSystem>();
    Systems[53] = Add<Career::Systems::EconomicBuySellSystem>();
    Systems[69] = Add<Garage::Systems::ChoosedCarStatsSystem>();
    Systems[71] = Add<Garage::Systems::PreviewCarVisualizeSystem>();
    Systems[86] = Add<Inventory::Systems::InventoryManagingSystem>();
    Systems[87] = Add<Inventory::Systems::InventorySaveLoadSystem>();
    Systems[104] = Add<UI::UIControllerSystem>();
    Systems[108] = Add<Garage::Systems::UIGaragesSystem>();
    Systems[110] = Add<Garage::Systems::UIGarageEquipmentSystem>();
    Systems[111] = Add<Garage::Systems::UIEquipmentStaffSwitchPanelSystem>();
    Systems[112] = Add<Garage::Systems::UICarShowroomSystem>();
    Systems[120] = Add<Menu::Systems::MenuStateSystem>();
    Systems[138] = Add<Garage::Systems::CarsServerSyncSystem>();
}

void GarageTestScene::Register() const {
    RegisterGameScenes();
    FrameworkTesting::StarterScene scene;
    scene.Name = Game::SceneName(kBuildIndex);
    // The table is copied into the callback, so the registered scene does not depend on this
    // object's lifetime, and changes to Data after Register have no effect on it. The same goes
    // for the two tables below.
    scene.Data = [data = Data](Halcyra::Core& core) {
        for (const auto& [position, step] : data) step(core);
    };
    scene.Systems = [systems = Systems](Halcyra::Core& core) {
        for (const auto& [position, step] : systems) step(core);
    };
    scene.Modules = [modules = Modules](Halcyra::Core& core) {
        for (const auto& [position, step] : modules) step(core);
    };
    scene.Build = [](Engine::SceneObject& starter) { Game::AddMenuGarageWrappers(starter); };
    scene.Register(kBuildIndex);
}

FrameworkTesting::ScriptedStarter* GarageTestScene::Load() const {
    // The loader comes first: making it may load scene 0, and the garage scene has to be the one
    // loaded last.
    StartLoader();
    return FrameworkTesting::LoadStarterScene(kBuildIndex);
}

void GarageTestScene::RegisterGameScenes() {
    Game::RegisterScenes();
    // Scene 0 gets a builder that makes just the loader objects. It is registered after the game's
    // own list, so this is the last word on index 0.
    Engine::SceneManager::Register(0, Game::SceneName(0), [](Engine::Scene&) { MakeLoader(); });
}

void GarageTestScene::StartLoader() {
    // The loader is kept alive across scene loads, so a second Load finds it and does not make
    // another.
    if (Engine::Find::ByName("[Loader]") == nullptr) Engine::SceneManager::LoadScene(0);
}

}  // namespace Boltwick::Testing
