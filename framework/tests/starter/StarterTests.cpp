/*
 * Checks how a starter scene fills its Core, runs and ends. A test describes the scene in a
 * StarterScene, registers it under an index and loads it. Probe data, modules and systems then
 * note their wake, start, first tick and disposal, with a snapshot of the Core at each wake.
 * Comparing the lines from Take() therefore proves both the order of the steps and what was
 * already available at each one. Further tests cover the starter and Core lookups, the "Pools"
 * object, the settings and the localizator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/GameSettings.h"
#include "framework/core/Localizator.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/core/Starter.h"
#include "framework/core/SystemBase.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/EntitiesManager.h"
#include "framework/events/ManagerEvents.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "framework/pools/PoolComponents.h"
#include "framework/pools/PoolSceneObject.h"
#include "framework/testing/StarterScene.h"
#include "framework/tests/TestSupport.h"
#include "framework/timers/ManagerTimers.h"
#include "framework/timers/TimersUpdater.h"
#include "testing/EngineContext.h"

using namespace Halcyra;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;
using FrameworkTesting::ScriptedStarter;
using FrameworkTesting::StarterScene;
using Starters::Starter;

namespace {

template <int N>
struct DataWrapped;
template <int N>
class ModuleAsset;
template <int N>
class SystemProbe;

// What the Core holds at the moment a registered object wakes.
std::string Seen();

// Data components that note when they are registered and when the scene end gives them back.
template <int N>
struct DataPreset : ::Components::DataComponent<DataPreset<N>>, IAwake {
    // N is part of the type, so DataPreset<1> and DataPreset<2> are separate Core entries, and it
    // also labels their lines.
    void OnAwake() override { Note("data" + std::to_string(N) + " " + Seen()); }
    // Notes first, then passes on to the base, whose own handling of the return still has to run.
    void ReturnToPool() override {
        Note("data" + std::to_string(N) + " disposed");
        ::Components::DataComponent<DataPreset<N>>::ReturnToPool();
    }
};

// Does not note its return, which is why the lines at the end of a scene mention no wrapped data.
template <int N>
struct DataWrapped : ::Components::DataComponent<DataWrapped<N>>, IAwake {
    void OnAwake() override { Note("wrapped" + std::to_string(N) + " " + Seen()); }
};

// Puts DataWrapped<N> on a scene object as a component. The starter links the wrappers on its own
// object into the Core.
template <int N>
class Wrapper : public Framework::Components::ComponentWrapper<DataWrapped<N>> {};

template <int N>
class ModuleAsset : public Engine::Object, public IAwake, public IDisposable {
public:
    void OnAwake() override { Note("module" + std::to_string(N) + " " + Seen()); }
    void Dispose() override { Note("module" + std::to_string(N) + " disposed"); }
};

// Takes part in the whole life of a system, so one type shows the order of wake, start, tick and
// disposal.
template <int N>
class SystemProbe : public Managers::SystemBase, public IAwake, public IStart, public ITick {
public:
    void OnAwake() override { Note("system" + std::to_string(N) + " " + Seen()); }
    void OnStart() override { Note("system" + std::to_string(N) + " started"); }
    // The counter is compared before it is raised, so only the first tick leaves a line and
    // further frames don't alter the expected ones.
    void Tick() override {
        if (ticks++ == 0) Note("system" + std::to_string(N) + " ticked");
    }
    void Dispose() override { Note("system" + std::to_string(N) + " disposed"); }
    int ticks = 0;
};

// Defined after the probes because it looks them up by type, while their OnAwake bodies reach it
// through the declaration above them.
std::string Seen() {
    // Each comparison adds 0 or 1, so the sum runs from 0 (no managers yet) to 7 (all of those
    // listed).
    const int managers = (Core::Get<Framework::Managers::ManagerUpdate>() != nullptr) +
                         (Core::Get<Managers::ManagerEvents>() != nullptr) +
                         (Core::Get<Entities::EntitiesManager>() != nullptr) +
                         (Core::Get<Managers::ManagerTimers>() != nullptr) +
                         (Core::Get<Managers::TimersUpdater>() != nullptr) +
                         (Core::Get<Pools::PoolComponents>() != nullptr) +
                         (Core::Get<Pools::PoolSceneObject>() != nullptr);
    // Counts numbers 1 and 2 only. A linked Wrapper<3> would not show here, so the test looks for
    // its data separately.
    const int wrapped = (Core::Get<DataWrapped<1>>() != nullptr) + (Core::Get<DataWrapped<2>>() != nullptr);
    const int modules = (Core::Get<ModuleAsset<1>>() != nullptr) + (Core::Get<ModuleAsset<2>>() != nullptr);
    const int systems = (Core::Get<SystemProbe<1>>() != nullptr) + (Core::Get<SystemProbe<2>>() != nullptr);
    // Needs a current Core, since IsReady() is called on the instance without a null check.
    return "managers=" + std::to_string(managers) + " wrapped=" + std::to_string(wrapped) +
           " ready=" + (Core::Instance()->IsReady() ? "yes" : "no") + " modules=" + std::to_string(modules) +
           " systems=" + std::to_string(systems);
}

// Makes new objects on every call, so two scenes or rows never share a module that one of them has
// already disposed.
Starter::Modules TwoModules() {
    return {std::make_shared<ModuleAsset<1>>(), std::make_shared<ModuleAsset<2>>()};
}

class StarterTest : public FrameworkTesting::FrameworkTest {};

}  // namespace

// Through the engine's scene loading: data, the framework's managers, the starter's own wrappers
// (enabled or not, children left alone), SetReady, modules, systems; OnStart on the first frame,
// Dispose in reverse when the scene ends.
TEST_F(StarterTest, SceneStartsInTheFixedOrderAndEndsInReverse) {
    StarterScene scene;
    scene.Data = [](Core& core) {
        core.Add<DataPreset<1>>();
        core.Add<DataPreset<2>>();
    };
    scene.ModuleList = TwoModules();
    // Runs when the managers are up, so the timer can be set here. Its delay is zero, yet it fires
    // only on the first frame, not during the load.
    scene.Systems = [](Core& core) {
        core.Add<SystemProbe<1>>();
        core.Add<SystemProbe<2>>();
        // The timers tick before the systems: registered earlier.
        Extensions::FrameworkExtensions::DoActionWithDelay(
            nullptr, [] { Note("timer fired"); }, 0.0f);
    };
    // The three wrappers separate the cases: enabled on the starter, disabled on the starter, and
    // on a child. The first two must be linked, the third must not.
    scene.Build = [](Engine::SceneObject& starter) {
        starter.AddComponent<Wrapper<1>>();
        starter.AddComponent<Wrapper<2>>()->SetEnabled(false);
        auto child = Engine::SceneObject::Create("child", starter.transform());
        child->AddComponent<Wrapper<3>>();
    };
    // Scene 2 has no probes, so loading it later ends scene 1 without adding wake lines of its
    // own.
    scene.Register(1);
    StarterScene{}.Register(2);

    ScriptedStarter* starter = FrameworkTesting::LoadStarterScene(1);
    ASSERT_NE(starter, nullptr);
    // An object is already in the Core when it wakes, so module1 counts itself: modules=1.
    // Managers go from 0 to 7 between the data and the wrappers, and ready turns to yes after the
    // wrappers and before the first module.
    EXPECT_EQ(Take(), (Lines{
                          "data1 managers=0 wrapped=0 ready=no modules=0 systems=0",
                          "data2 managers=0 wrapped=0 ready=no modules=0 systems=0",
                          "wrapped1 managers=7 wrapped=1 ready=no modules=0 systems=0",
                          "wrapped2 managers=7 wrapped=2 ready=no modules=0 systems=0",
                          "module1 managers=7 wrapped=2 ready=yes modules=1 systems=0",
                          "module2 managers=7 wrapped=2 ready=yes modules=2 systems=0",
                          "system1 managers=7 wrapped=2 ready=yes modules=2 systems=1",
                          "system2 managers=7 wrapped=2 ready=yes modules=2 systems=2",
                      }));
    EXPECT_EQ(Core::Get<DataWrapped<3>>(), nullptr) << "wrappers on other objects are not linked";
    EXPECT_EQ(Core::Instance(), starter->GetCore());

    // One frame is enough for both phases: every system is started before the timer fires and
    // before any system ticks.
    loop.Step();
    EXPECT_EQ(Take(), (Lines{"system1 started", "system2 started", "timer fired", "system1 ticked",
                             "system2 ticked"}));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);

    // The load replaces scene 1. Its systems go first, then its modules and last its data, so what
    // was registered earlier is still there while later objects are disposed.
    FrameworkTesting::LoadStarterScene(2);
    EXPECT_EQ(Take(), (Lines{"system2 disposed", "system1 disposed", "module2 disposed", "module1 disposed",
                             "data2 disposed", "data1 disposed"}));
}

TEST_F(StarterTest, ModulesAreRegisteredOnlyWhenTheFirstListIsThere) {
    struct Row {
        const char* proves;
        // An absent list and an empty one mean different things: without a first list nothing is
        // registered, while an empty one still lets the loadable modules in.
        std::optional<Starter::Modules> modules;
        std::optional<Starter::Modules> loadable;
        Lines woken;
    } rows[] = {
        {"no first list: not even the loadable modules", std::nullopt, TwoModules(), {}},
        {"an empty first list lets the loadable ones through, in array order",
         Starter::Modules{},
         TwoModules(),
         {"module1", "module2"}},
        {"no loadable list: the first list only",
         Starter::Modules{std::make_shared<ModuleAsset<2>>()},
         std::nullopt,
         {"module2"}},
        {"both lists: the first, then the loadable",
         Starter::Modules{std::make_shared<ModuleAsset<2>>()},
         Starter::Modules{std::make_shared<ModuleAsset<1>>()},
         {"module2", "module1"}},
    };
    // Each row registers index 1 again with its own lists, and loading it ends the scene of the
    // row before.
    for (const auto& row : rows) {
        StarterScene scene;
        scene.ModuleList = row.modules;
        scene.LoadableModules = row.loadable;
        scene.Register(1);
        FrameworkTesting::LoadStarterScene(1);
        Lines woken;
        // The lines also hold the disposals of the previous row's modules, so those are skipped.
        // The rest is cut at the first space: "module2 managers=7 ..." becomes "module2".
        for (const auto& line : Take())
            if (line.rfind("module", 0) == 0 && line.find("disposed") == std::string::npos)
                woken.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(woken, row.woken) << row.proves;
    }
}

TEST_F(StarterTest, InstanceFindsTheRunningStarterAgainOnceTheCachedOneIsGone) {
    StarterScene{}.Register(1);
    StarterScene{}.Register(2);
    // A scene with an object but no starter, which makes it possible to end a starter's scene
    // without bringing in another one.
    Engine::SceneManager::Register(3, "NoStarter",
                                   [](Engine::Scene&) { Engine::SceneObject::Create("prop"); });
    struct Row {
        const char* proves;
        int load;
        bool expectStarter;
    } rows[] = {
        {"no starter loaded", 3, false},
        {"the scene's starter, found and cached", 1, true},
        {"the cached starter destroyed with its scene: the new scene's starter", 2, true},
        {"the cached starter destroyed, none left", 3, false},
    };
    // The rows depend on their order: each load destroys the starter that the row before may have
    // cached, so a stale pointer would show up in the next comparison.
    for (const auto& row : rows) {
        Engine::SceneManager::LoadScene(row.load);
        Starter* expected = row.expectStarter ? FrameworkTesting::FindStarter(row.load) : nullptr;
        EXPECT_EQ(Starter::Instance(), expected) << row.proves;
        // Asking twice checks that the cached answer agrees with the search, also when there is no
        // starter to find.
        EXPECT_EQ(Starter::Instance(), expected) << row.proves << " (from the cache)";
    }
}

TEST_F(StarterTest, TwoStartersAtOnceEachFillTheirOwnCoreAndTheLaterOneIsInstance) {
    StarterScene first;
    first.Systems = [](Core& core) { core.Add<SystemProbe<1>>(); };
    first.Register(1);
    StarterScene second;
    second.ModuleList = Starter::Modules{std::make_shared<ModuleAsset<1>>()};
    second.Register(2);

    ScriptedStarter* one = FrameworkTesting::LoadStarterScene(1);
    // Additive loading leaves the first scene and its starter alive, so two Cores exist at the
    // same time.
    ScriptedStarter* two = FrameworkTesting::LoadStarterScene(2, Engine::LoadSceneMode::Additive);
    ASSERT_NE(one->GetCore(), two->GetCore());
    EXPECT_EQ(Core::Instance(), two->GetCore());
    // The system is still registered in the first starter's Core, but static lookups go through
    // Core::Instance(), which is now the second one.
    EXPECT_EQ(Core::Get<SystemProbe<1>>(), nullptr)
        << "lookups reach the later Core, also from the first scene";
    EXPECT_NE(Core::Get<ModuleAsset<1>>(), nullptr) << "the later starter's modules are in its own Core";
    EXPECT_NE(Core::Get<Pools::PoolSceneObject>(), nullptr);
    // Empties the probes' lines, which no check here compares.
    Take();
}

TEST_F(StarterTest, PoolsObjectIsFoundWhenActiveAndMadeOtherwise) {
    struct Row {
        const char* proves;
        bool scenePoolsObject;
        bool active;
        int poolsObjects;  // named "Pools" at the scene root afterwards
    } rows[] = {
        {"none in the scene: made", false, false, 1},
        {"an active one: reused", true, true, 1},
        {"an inactive one is not found: another is made", true, false, 2},
    };
    for (const auto& row : rows) {
        StarterScene scene;
        // Runs during the load, before the starter looks for "Pools". The row is captured by
        // reference, which holds because the scene is loaded within the same iteration.
        scene.Build = [&row](Engine::SceneObject&) {
            if (!row.scenePoolsObject) return;
            Engine::SceneObject::Create("Pools")->SetActive(row.active);
        };
        scene.Register(1);
        FrameworkTesting::LoadStarterScene(1);
        int named = 0;
        // Looks at root objects whether they are active or not, so the inactive "Pools" is counted
        // beside the newly made one: 1 + 1 = 2.
        for (Engine::SceneObject* root : Engine::SceneManager::GetActiveScene()->GetRootObjects())
            named += root->Name() == "Pools";
        EXPECT_EQ(named, row.poolsObjects) << row.proves;

        // Whichever it is, the scene-object pool parks under the active one.
        Engine::SceneObject* pools = Engine::Find::ByName("Pools");
        // An object the pool did not make is enough to reveal its parking place, because such
        // objects are parked too.
        auto crate = Engine::SceneObject::Create("crate");
        Core::Get<Pools::PoolSceneObject>()->ReturnInstance(crate.Get());
        EXPECT_EQ(crate->Parent(), pools) << row.proves;
    }
}

TEST_F(StarterTest, GameSettingsAreProcessWideObservablesWithTheirDefaults) {
    using Settings::GameSettings;
    // These four checks rely on settings that nobody has changed yet, as they live outside any
    // scene or Core.
    EXPECT_TRUE(GameSettings::SoundEnabled().Value());
    EXPECT_EQ(GameSettings::SoundVolume().Value(), 0.5f);
    EXPECT_TRUE(GameSettings::MusicEnabled().Value());
    EXPECT_EQ(GameSettings::MusicVolume().Value(), 0.5f);

    std::vector<float> heard;
    // Subscribing calls back at once with the current value, so heard starts as {0.5}.
    auto subscription = GameSettings::MusicVolume().Subscribe([&](const float& v) { heard.push_back(v); });
    // Equal to the value already held, so no call follows. The next line changes it to 0.25 and
    // adds the second and last entry.
    GameSettings::MusicVolume().SetValue(0.5f);
    GameSettings::MusicVolume().SetValue(0.25f);
    StarterScene{}.Register(1);
    FrameworkTesting::LoadStarterScene(1);
    EXPECT_EQ(GameSettings::MusicVolume().Value(), 0.25f) << "kept across scene loads";
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.25f})) << "called at once, then on changes only";
    // The callback holds a reference to the local list, so it is detached before the reset and
    // before the list goes out of scope.
    subscription.Dispose();

    // Loading a scene left 0.25 in place, whereas resetting the engine drops it, which keeps one
    // test's settings out of the next.
    Engine::Testing::ResetEngine();
    EXPECT_EQ(GameSettings::MusicVolume().Value(), 0.5f) << "a fresh engine starts from the defaults";
}

// Loads no scene first: the lookup is static and needs neither a starter nor a Core from this
// test.
TEST_F(StarterTest, PlaceholderLocalizatorGivesTheKeyBack) {
    EXPECT_EQ(Framework::Localization::Localizator::Localize("menu.play"), "menu.play");
    EXPECT_EQ(Framework::Localization::Localizator::Localize(""), "");
}
