/*
 * Runs scene loads as jobs: Load announces the scene, then either starts a routine on the live
 * loader or falls back to a plain asynchronous load. The loader lists its unfinished jobs, and
 * when it is disabled or destroyed HandOff finishes the interrupted ones without it. A job's
 * pending flag decides who still owes the done callback, the routine or HandOff. The signals, the
 * latest index and the current loader sit in one state per engine context, so listeners can
 * connect before a loader has woken.
 */
#include "shell/LoadingController.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/base/ContextLocal.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tasks/Awaitables.h"
#include "shell/ScenesId.h"

namespace Boltwick::Loading {

namespace {

using Engine::AsyncOperation;
using Engine::LoadSceneMode;
using Engine::SceneManager;

struct LoadingState {
    // Loaders hold this weakly; once the state is destroyed the pointer expires, which tells
    // HandOff that the context is ending.
    std::shared_ptr<char> life = std::make_shared<char>(0);
    Engine::Signal<int, LoadSceneMode> onStartLoadingScene;
    Engine::Signal<float> onLoadingProgressChanged;
    Engine::Signal<int, LoadSceneMode> onEndLoadingScene;
    int currentLoadingSceneIndex = 0;
    Engine::Ref<LoadingController> instance;
};

LoadingState& State() {
    return Engine::ContextLocal<LoadingState>();
}

// An exception from the callback is logged and stops here, so the caller's remaining steps still
// run.
void Call(const LoadingController::DoneCallback& onDone) {
    try {
        onDone();
    } catch (...) {
        Engine::LogCallbackException("loading done callback");
    }
}

// onDone once op has completed: at once when it has, never when there is no operation.
void CallWhenDone(const std::shared_ptr<AsyncOperation>& op, LoadingController::DoneCallback onDone) {
    if (!op || !onDone) return;
    if (op->IsDone()) {
        Call(onDone);
        return;
    }
    op->Completed().Add([onDone = std::move(onDone)](AsyncOperation&) { onDone(); });
}

}  // namespace

struct LoadingController::Job {
    int sceneIndex = 0;
    LoadSceneMode mode = LoadSceneMode::Single;
    float startDelay = 0;
    float endDelay = 0;
    DoneCallback onDone;
    // The target scene's load, once started.
    std::shared_ptr<AsyncOperation> target;
    // onDone has not been called or handed on yet.
    bool pending = true;
    Engine::Routine routine;
};

void LoadingController::Load(int sceneIndex, LoadSceneMode loadSceneMode, float startDelay,
                             DoneCallback onDoneCallback, float endDelay) {
    LoadingState& s = State();
    // The index is set before the signal is raised, so a listener that asks for
    // CurrentLoadingSceneIndex already gets the new one.
    s.currentLoadingSceneIndex = sceneIndex;
    s.onStartLoadingScene.Raise(sceneIndex, loadSceneMode);
    if (LoadingController* loader = s.instance.Get()) {
        auto job = std::make_shared<Job>();
        job->sceneIndex = sceneIndex;
        job->mode = loadSceneMode;
        job->startDelay = startDelay;
        job->endDelay = endDelay;
        job->onDone = std::move(onDoneCallback);
        // The job is listed before its routine starts, so Run can remove it and HandOff can find
        // it.
        loader->jobs.push_back(job);
        try {
            job->routine = Engine::StartRoutine(loader, [loader, job]() { return loader->Run(job); });
            return;
        } catch (const std::exception&) {
            // An inactive loader cannot run the load: it goes the plain way.
            loader->jobs.erase(std::find(loader->jobs.begin(), loader->jobs.end(), job));
            // The job took the callback above, so it is moved back for the plain load below.
            onDoneCallback = std::move(job->onDone);
        }
    }
    CallWhenDone(SceneManager::LoadSceneAsync(sceneIndex, loadSceneMode), std::move(onDoneCallback));
}

void LoadingController::UnloadScene(int sceneIndex, DoneCallback onDoneCallback) {
    std::shared_ptr<AsyncOperation> op = SceneManager::UnloadSceneAsync(sceneIndex);
    // CallWhenDone drops the callback when there is no operation, so that case is answered here.
    if (!op) {
        if (onDoneCallback) Call(onDoneCallback);
        return;
    }
    CallWhenDone(op, std::move(onDoneCallback));
}

// The waits add up: a Single load with a start delay of 0.5 s and an end delay of 8 s takes about
// 0.5 + 2 + 5 + 8 = 15.5 s at the least, plus the time to load the empty scene.
Engine::Task<void> LoadingController::Run(std::shared_ptr<Job> job) {
    // The routine only resumes while the loader lives; a callback may end it, so after one the
    // loader is read through this.
    Engine::Ref<LoadingController> self(this);
    co_await Engine::Delay(job->startDelay, Engine::TimeClock::Unscaled);
    if (job->mode == LoadSceneMode::Single) {
        std::shared_ptr<AsyncOperation> dummy =
            SceneManager::LoadSceneAsync(static_cast<int>(ScenesId::Dummy), LoadSceneMode::Single);
        while (dummy && !dummy->IsDone()) co_await Engine::NextFrame();
        co_await Engine::Delay(DummyPause, Engine::TimeClock::Unscaled);
        // Runs after the old scenes have gone and before the target load, so the assets of both
        // need not be in memory together.
        SceneManager::UnloadUnusedAssets();
        SceneManager::CollectMemory();
    }
    job->target = SceneManager::LoadSceneAsync(job->sceneIndex, job->mode);
    if (!job->target) {
        job->pending = false;
        // Nothing was started, so the job leaves the list and a later HandOff does not try the
        // same index again.
        jobs.erase(std::remove(jobs.begin(), jobs.end(), job), jobs.end());
        co_return;
    }
    float elapsed = 0;
    // Both conditions must be met: a load that completes after 2 s still reports progress until 5
    // s have passed, and one that needs 9 s runs the loop for all 9. The first pass always
    // happens, since elapsed starts at 0.
    while (elapsed < MinLoadTime || !job->target->IsDone()) {
        elapsed += Engine::Time::UnscaledDeltaTime();
        State().onLoadingProgressChanged.Raise(job->target->Progress());
        co_await Engine::NextFrame();
    }
    // Cleared before the call: if the callback destroys or deactivates the loader, HandOff sees
    // the job as settled and does not call onDone a second time.
    job->pending = false;
    if (job->onDone) Call(job->onDone);
    // The job list below belongs to the loader, so it must not be touched once the callback has
    // destroyed it.
    if (!self.Get()) co_return;
    float counter = 0;
    while (counter < job->endDelay) {
        counter += Engine::Time::UnscaledDeltaTime();
        co_await Engine::NextFrame();
    }
    // The job is removed before the end signal, after which no member is used, so a listener may
    // destroy the loader.
    jobs.erase(std::remove(jobs.begin(), jobs.end(), job), jobs.end());
    LoadingState& s = State();
    s.onEndLoadingScene.Raise(s.currentLoadingSceneIndex, job->mode);
}

void LoadingController::HandOff(bool all) {
    if (stateLife.expired()) {
        // The engine is ending: nothing is loaded any more.
        jobs.clear();
        return;
    }
    // Collected first, because erasing from jobs while looping over it would invalidate the loop.
    std::vector<std::shared_ptr<Job>> gone;
    for (auto& job : jobs)
        if (all || !job->routine.IsRunning()) gone.push_back(job);
    for (auto& job : gone) {
        jobs.erase(std::find(jobs.begin(), jobs.end(), job));
        job->routine.Stop();
        if (!job->pending) continue;
        job->pending = false;
        // A job still in its delays or in the empty scene starts its target load now; one whose
        // load is already running only has its callback attached, so the scene is not loaded
        // twice.
        if (!job->target) job->target = SceneManager::LoadSceneAsync(job->sceneIndex, job->mode);
        CallWhenDone(job->target, std::move(job->onDone));
    }
}

void LoadingController::Awake() {
    LoadingState& s = State();
    s.instance = this;
    stateLife = s.life;
}

void LoadingController::OnDisable() {
    // Deactivating the object ends its routines; disabling only the component does not.
    const Engine::SceneObject* object = gameObject();
    // With only the component disabled this passes false, and jobs whose routines still run are
    // left to finish by themselves.
    HandOff(object == nullptr || !object->ActiveInHierarchy() || object->PendingDestroy());
}

void LoadingController::OnDestroy() {
    HandOff(true);
}

Engine::Signal<int, LoadSceneMode>& LoadingController::OnStartLoadingScene() {
    return State().onStartLoadingScene;
}

Engine::Signal<float>& LoadingController::OnLoadingProgressChanged() {
    return State().onLoadingProgressChanged;
}

Engine::Signal<int, LoadSceneMode>& LoadingController::OnEndLoadingScene() {
    return State().onEndLoadingScene;
}

int LoadingController::CurrentLoadingSceneIndex() {
    return State().currentLoadingSceneIndex;
}

}  // namespace Boltwick::Loading
