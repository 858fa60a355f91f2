#pragma once
// Engine-internal glue between the tasks module's source files.
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Component;
class SceneObject;
}  // namespace Engine

namespace Engine::Detail {

// Work handed to the main thread: a function to run, a frame to resume, or the awaiter of a task
// a worker completed (kept alive by the job until it runs).
struct MainJob {
    std::function<void()> fn;
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
    std::shared_ptr<StateBase> completed;
};

struct OwnerRoutines {
    std::vector<std::shared_ptr<RoutineState>> routines;
    Signal<>::Handle destroyedHandle = 0;
};

// The tasks module's state in the live context (built in Scheduler.cpp). Its Stop destroys every
// pending frame without resuming it; the worker pool has been joined by then (its part stops
// first), so no frame is running anywhere else.
struct TasksState final : WaitListsPart {
    TasksState();
    ~TasksState() override;
    void Stop() override;

    // Every frame not yet ended, so Stop can destroy them. Frames may start on workers.
    SpinLock liveLock;
    PromiseBase* liveHead = nullptr;

    // Work handed back to the main thread, drained at the update tick. Closed by Stop: later
    // posts are dropped.
    std::mutex mainMutex;
    std::vector<MainJob> mainQueue;
    bool mainClosed = false;

    // Running routines by owner component, and those of the global runner. Main thread.
    std::unordered_map<Component*, OwnerRoutines> routinesByOwner;
    std::vector<std::shared_ptr<RoutineState>> globalRoutines;

    int loopHooks[3] = {};
    Signal<SceneObject*>::Handle deactivatedHook = 0;
};

// The live context's tasks state. Needs a live context.
inline TasksState& Tasks() { return PartOf<TasksState>(ContextSlot::Tasks); }
// Null while no context is live (any thread).
inline TasksState* TasksOrNull() { return static_cast<TasksState*>(PartOrNull(ContextSlot::Tasks)); }

// Destroys every pending Task frame without resuming it.
void DestroyAllFrames();
// Forgets every routine (after the frames are gone) and unhooks them from their owners.
void ResetRoutines();
// Ends routines when their object is deactivated; the handle is for World::ObjectDeactivated().
Signal<SceneObject*>::Handle InstallRoutineHooks();
// False when p belongs to a routine that may no longer run; that routine is then stopped (which
// may destroy p's frame).
bool EnsureRoutineMayRun(PromiseBase* p);
// Queues a frame on a worker.
void PoolPostFrame(std::coroutine_handle<> h, PromiseBase* p);
// Resumes the awaiter of a task completed off the main thread at the next update tick. Any thread.
void PostAwaiterToMain(std::shared_ptr<StateBase> completed);

}  // namespace Engine::Detail
