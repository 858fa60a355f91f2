/*
 * Registers scenes built in code and loads them with a starter whose Init steps can be extended by
 * hooks. Register must come before LoadStarterScene for the same build index, since loading runs
 * the registered builder.
 */
#include "framework/testing/StarterScene.h"

namespace FrameworkTesting {

// Like the other Init steps, runs the base step first, so the hook sees its results in Core; an
// empty hook is skipped.
void ScriptedStarter::InitData() {
    Starter::InitData();
    if (Data) Data(*Core);
}

void ScriptedStarter::InitManagers() {
    Starter::InitManagers();
    if (Managers) Managers(*Core);
}

void ScriptedStarter::InitModules() {
    Starter::InitModules();
    if (Modules) Modules(*Core);
}

void ScriptedStarter::InitSystems() {
    Starter::InitSystems();
    if (Systems) Systems(*Core);
}

void StarterScene::Register(int buildIndex) const {
    // The builder keeps its own copy, so it may outlive this object, and later changes to this
    // object do not reach it.
    StarterScene scene = *this;
    Engine::SceneManager::Register(buildIndex, Name, [scene](Engine::Scene&) {
        auto object = Engine::SceneObject::Create("Starter");
        auto* starter = object->AddComponent<ScriptedStarter>();
        starter->Data = scene.Data;
        starter->Managers = scene.Managers;
        starter->Modules = scene.Modules;
        starter->Systems = scene.Systems;
        starter->SetModules(scene.ModuleList);
        starter->SetLoadableModules(scene.LoadableModules);
        if (scene.Build) scene.Build(*object);
    });
}

ScriptedStarter* FindStarter(int buildIndex) {
    Engine::Scene* scene = Engine::SceneManager::GetSceneByBuildIndex(buildIndex);
    if (scene == nullptr) return nullptr;
    for (Engine::SceneObject* root : scene->GetRootObjects())
        if (auto* starter = root->GetComponentInChildren<ScriptedStarter>(true)) return starter;
    return nullptr;
}

// Null means either that the load failed or that the loaded scene holds no ScriptedStarter.
ScriptedStarter* LoadStarterScene(int buildIndex, Engine::LoadSceneMode mode) {
    if (Engine::SceneManager::LoadScene(buildIndex, mode) == nullptr) return nullptr;
    return FindStarter(buildIndex);
}

}  // namespace FrameworkTesting
