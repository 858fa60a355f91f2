#pragma once
// The on-demand loader: instantiates a template (by its name in Templates) on a later frame, at
// the root of the active scene in the template's own pose, and hands the new object to the
// operation's completion on the main loop. Several requests may complete in any order; tests set a
// delay and a failure per asset. An operation can be awaited: `Ref<SceneObject> obj = co_await *op;`
// resumes on the main loop with the new object, or with a null Ref on failure (never an exception).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Signal.h"
#include "engine/tasks/Task.h"

namespace Engine {

// One request to the loader; completes once, on a later frame.
class InstantiateOperation {
public:
    const std::string& Key() const { return key_; }
    bool IsDone() const { return done_; }
    // Done with a live object.
    bool Succeeded() const { return done_ && result_.IsAlive(); }
    // The new object once done; null while running, on failure, or once the object is gone.
    SceneObject* Result() const { return result_.Get(); }
    // Raised once, on the main loop, when the operation completes (with or without an object).
    Signal<InstantiateOperation&>& Completed() { return completed_; }
    // Runs fn at completion, or at once when the operation is already done.
    void OnCompleted(std::function<void(InstantiateOperation&)> fn);
    // A task that ends with the operation: the new object, or a null Ref on failure.
    Task<Ref<SceneObject>> AsTask() const { return completion_.GetTask(); }
    // One awaiter at a time (as for any task); awaiting a finished operation continues at once.
    auto operator co_await() const {
        return Detail::TaskAwaiter<Ref<SceneObject>, false>(completion_.GetTask().StatePtr());
    }

private:
    friend class AssetLoader;
    std::string key_;
    bool done_ = false;
    Ref<SceneObject> result_;
    Signal<InstantiateOperation&> completed_;
    TaskCompletionSource<Ref<SceneObject>> completion_;
};

// The loader itself (main thread).
class AssetLoader {
public:
    // Starts loading; never completes inside the call. An unknown key fails (with an error line)
    // on a later frame like any other failure: the operation completes without an object.
    static std::shared_ptr<InstantiateOperation> InstantiateAsync(const std::string& key);
    // Destroys obj and answers true when the loader made it; otherwise answers false and touches
    // nothing. A second release of the same object answers false.
    static bool Release(SceneObject* obj);
    // Whether obj is a live object made by the loader and not yet released.
    static bool IsLoaderInstance(const SceneObject* obj);
    static int PendingCount();

    // Tests: seconds of unscaled time a load of key takes (0, the default: the next frame).
    static void SetDelay(const std::string& key, float seconds);
    // Tests: loads of key fail while set.
    static void SetFailure(const std::string& key, bool fail);

    // Completes the due operations; the player loop calls it at the start of each frame.
    static void ProcessOperations(float unscaledDelta);
};

}  // namespace Engine
