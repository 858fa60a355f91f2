#pragma once
// The menu scene as far as the garage goes, for the garage's tests: a scripted starter at the
// menu's build index holding the garage's data components and systems in the menu's order, the
// menu's garage wrappers on its object, a UI manager, and the scene loader with its loading screen
// kept alive beside it. The game's scene table supplies the garage scenes it loads.
//
//   Boltwick::Testing::GarageTestScene scene;   // later issues add their entries by menu position
//   scene.Register();
//   auto* starter = scene.Load();              // woken; loop.Step() starts it
//
// The account is the test's: set the client's token before loading.
#include <functional>
#include <map>

#include "framework/core/Core.h"
#include "framework/testing/StarterScene.h"

namespace Boltwick::Testing {

class GarageTestScene {
public:
    using Step = std::function<void(Halcyra::Core&)>;
    static constexpr int kBuildIndex = 2;
    static constexpr int kStartSoftMoney = 10000;
    static constexpr int kStartHardMoney = 10;

    // The garage's entries of the menu's lists, keyed by their position there, so later issues
    // put theirs in between. Data keys beyond the menu's 36 components are the wrappers' and
    // modules' stand-ins.
    std::map<int, Step> Data;
    std::map<int, Step> Systems;
    // The menu's editor-set modules, in order (the spawn factory with the car placeholders).
    std::map<int, Step> Modules;

    GarageTestScene();

    // The game's scenes, scene 0 making the loader, and this scene under the menu's build index.
    void Register() const;
    // Loads scene 0 first when no loader lives yet, then this scene Single at once (the loader
    // survives); its starter, woken, not yet started.
    FrameworkTesting::ScriptedStarter* Load() const;

    // The game's scene table (the garage scenes among it), with a scene 0 that makes the loader
    // and its loading screen without going on to the login scene.
    static void RegisterGameScenes();
    // Loads scene 0 when no loader lives yet.
    static void StartLoader();
};

}  // namespace Boltwick::Testing
