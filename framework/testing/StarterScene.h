#pragma once
// Test scenes that start the way game scenes do: a scene object "Starter" carrying a
// ScriptedStarter, whose steps the test fills in, loaded through the engine's scene loading.
//
//   FrameworkTesting::StarterScene scene;
//   scene.Data = [](Halcyra::Core& core) { core.Add<DataWallet>(); };
//   scene.Systems = [](Halcyra::Core& core) { core.Add<WalletSystem>(); };
//   scene.Register(1);
//   auto* starter = FrameworkTesting::LoadStarterScene(1);  // woken: the Core is filled
//   loop.Step();                                            // started: Core.OnStart has run
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/Starter.h"

namespace FrameworkTesting {

// A starter whose steps are supplied as functions; each runs after the base step, with the
// starter's own Core.
class ScriptedStarter : public Halcyra::Starters::Starter {
public:
    using Step = std::function<void(Halcyra::Core&)>;
    Step Data, Managers, Modules, Systems;

    // The Core built when the starter woke; null before.
    Halcyra::Core* GetCore() const { return Core.get(); }

protected:
    void InitData() override;
    void InitManagers() override;
    void InitModules() override;
    void InitSystems() override;
};

// What a test scene holds and how its starter is set up.
struct StarterScene {
    std::string Name = "StarterScene";
    ScriptedStarter::Step Data, Managers, Modules, Systems;
    std::optional<Halcyra::Starters::Starter::Modules> ModuleList;
    std::optional<Halcyra::Starters::Starter::Modules> LoadableModules;
    // Runs in the scene builder once the starter object exists and before anything wakes: add
    // component wrappers to the starter object, or other objects to the scene.
    std::function<void(Engine::SceneObject& starterObject)> Build;

    // Registers the builder under the build index (a later registration replaces it).
    void Register(int buildIndex) const;
};

// Loads the scene at once and returns its starter (woken, not yet started); null when the scene
// has none.
ScriptedStarter* LoadStarterScene(int buildIndex, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single);
// The starter of a loaded scene; null when the scene is not loaded or has none.
ScriptedStarter* FindStarter(int buildIndex);

}  // namespace FrameworkTesting
