#include "game/scenes/SceneTable.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/scenes/AccountScreens.h"
#include "game/scenes/GarageScenes.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/LoginScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/ShowroomScene.h"
#include "garage/CarDummyTemplates.h"
#include "garage/InventoryWindow.h"
#include "ui_framework/layers/UISetup.h"

namespace Boltwick::Game {

const char* SceneName(int buildIndex) {
    static const char* const names[kSceneCount] = {
        "Loading", "Login", "Menu", "Location1", "Location2", "Location3", "Garage1", "Garage2", "Garage3",
        "Garage4", "Showroom", "Track1", "Track2", "Track3", "Track4", "Track5", "Track6", "Track7", "Track8",
        "Track9", "Track10", "Track11", "Track12", "Track13", "Track14", "Track15", "Track16", "Track17",
        "Track18", "Track19", "Track20", "Track21", "Track22", "Track23", "Track24", "Track25", "Track26",
        "Track27", "Track28", "Empty"};
    return buildIndex >= 0 && buildIndex < kSceneCount ? names[buildIndex] : "";
}

void RegisterScenes() {
    // Builders are filled in as the scenes' features land; until then a scene is empty (the empty
    // scene 39, which full loads pass through, stays so).
    for (int i = 0; i < kSceneCount; ++i) Engine::SceneManager::Register(i, SceneName(i), [](Engine::Scene&) {});
    Engine::SceneManager::Register(0, SceneName(0), BuildLoadingScene);
    // The screens' templates every UI set-up may list: the UI manager, the account windows and the
    // connection popups.
    Halcyra::UI::UISetup::RegisterManagerTemplate();
    AccountScreens::RegisterTemplates();
    // The garage's templates: the inventory window and the parked cars' placeholders.
    Inventory::InventoryWindow::RegisterTemplate();
    Garage::CarDummyTemplates::Register();
    Engine::SceneManager::Register(1, SceneName(1), BuildLoginScene);
    MenuScene::RegisterTemplates();
    Engine::SceneManager::Register(2, SceneName(2), BuildMenuScene);
    Engine::SceneManager::Register(10, SceneName(10), BuildShowroomScene);
    for (int garage = 6; garage <= 9; ++garage)
        Engine::SceneManager::Register(garage, SceneName(garage),
                                       [garage](Engine::Scene& scene) { BuildGarageScene(scene, garage); });
}

}  // namespace Boltwick::Game
