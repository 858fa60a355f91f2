#pragma once
// The one way the game changes scenes: loads by build index behind the loading screen.
//
// Load with a live loader (a LoadingController whose object woke and is active) runs a routine on
// the loader's object, every wait in real time (unaffected by time scale):
//   1. CurrentLoadingSceneIndex = the index; OnStartLoadingScene(index, mode).
//   2. wait startDelay;
//   3. a Single load first loads the empty scene (ScenesId::Dummy) as Single, which ends every
//      loaded scene but the kept-alive ones, waits for it, waits 2 s and frees unused assets;
//   4. loads the scene and raises OnLoadingProgressChanged every frame until the load is done and
//      at least MinLoadTime has passed since it started (additive loads too);
//   5. calls onDoneCallback;
//   6. after endDelay, OnEndLoadingScene(CurrentLoadingSceneIndex, mode): the index of the latest
//      Load, whichever load ends.
// Without a live loader: only step 1, then a plain asynchronous load that calls onDoneCallback
// when it completes (no delays, no minimum time, no progress, no end event). When the loader goes
// (destroyed or deactivated) in the middle of a load, that load goes on the plain way: the scene
// still loads and onDoneCallback still comes when it has; the end event does not come.
//
// The loader's object must survive the Single loads it makes (KeepAliveAcrossScenes). Overlapping
// loads are not prevented. An unknown build index is logged by the engine and loads nothing (no
// callback). The callbacks and the static state live in the engine context. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Routines.h"
#include "engine/tasks/Task.h"

namespace Boltwick::Loading {

class LoadingController : public Engine::Component {
public:
    static constexpr float MinLoadTime = 5.0f;
    // What a Single load waits in the empty scene before the target load starts.
    static constexpr float DummyPause = 2.0f;
    using DoneCallback = std::function<void()>;

    LoadingController() = default;
    // A copy carries no load of the original.
    LoadingController(const LoadingController& other) : Engine::Component(other) {}

    // Starts a load (steps above). onDoneCallback may be empty.
    static void Load(int sceneIndex, Engine::LoadSceneMode loadSceneMode, float startDelay,
                     DoneCallback onDoneCallback, float endDelay);
    // Starts unloading the loaded scene of that build index and calls onDoneCallback (may be
    // empty) when the unload has completed; at once when the unload cannot start (the scene is
    // not loaded, or it is the only one). No loading screen, no events.
    static void UnloadScene(int sceneIndex, DoneCallback onDoneCallback);

    static Engine::Signal<int, Engine::LoadSceneMode>& OnStartLoadingScene();
    // The load's progress, 0 to 1.
    static Engine::Signal<float>& OnLoadingProgressChanged();
    static Engine::Signal<int, Engine::LoadSceneMode>& OnEndLoadingScene();
    // The index of the latest Load call.
    static int CurrentLoadingSceneIndex();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Job;
    Engine::Task<void> Run(std::shared_ptr<Job> job);
    // Puts the loads whose routine no longer runs on the plain way.
    void HandOff(bool all);

    std::vector<std::shared_ptr<Job>> jobs;
    // Expires when the engine context ends: its teardown starts nothing.
    std::weak_ptr<void> stateLife;
};

}  // namespace Boltwick::Loading
