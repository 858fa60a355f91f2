// Routines: the registry of running routines by owner, stopping them with their object, and the
// main-thread resume path that keeps a stopped routine's frames from running again.
#include "engine/tasks/Routines.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tasks/TasksInternal.h"

namespace Engine::Detail {

// Shared ownership lies with the registry and the top frame's promise, while Routine handles hold
// only a weak pointer. The state can therefore go away once both have let go.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Ref<Component> owner;
    // Used to find the registry entry. Unlike owner, it still matches the entry when the component
    // can no longer be reached.
    Component* key = nullptr;
    bool global = false;
    std::unique_ptr<RoutineBody> body;
    // The top frame's result slot: the start of the chain of awaits.
    std::shared_ptr<StateBase> task;
    // Steps of this routine now on the call stack; a stop waits for them to return.
    int executing = 0;
    // Set as soon as a stop is requested. finished follows in Finalize, so both differ while a
    // step is still on the stack.
    bool stopped = false;
    bool finished = false;
};

namespace {

void StopState(RoutineState* rs);

void OnOwnerDestroyed(Component* c) {
    auto& byOwner = Tasks().routinesByOwner;
    auto it = byOwner.find(c);
    if (it == byOwner.end()) return;
    // A copy, because StopState can reach Unregister, which edits this vector and may erase the
    // whole entry.
    auto routines = it->second.routines;
    for (auto& rs : routines) StopState(rs.get());
    // Removes what is left when a routine is still inside a step. Its later Unregister then finds
    // no entry and returns.
    byOwner.erase(c);
}

void Register(const std::shared_ptr<RoutineState>& rs) {
    if (rs->global) {
        Tasks().globalRoutines.push_back(rs);
        return;
    }
    auto& entry = Tasks().routinesByOwner[rs->key];
    // One Destroyed handler serves all routines of an owner. It is added with the first and
    // removed by Unregister with the last.
    if (entry.routines.empty() && entry.destroyedHandle == 0) {
        Component* c = rs->key;
        entry.destroyedHandle = c->Destroyed().Add([c] { OnOwnerDestroyed(c); });
    }
    entry.routines.push_back(rs);
}

void Unregister(RoutineState* rs) {
    auto drop = [rs](std::vector<std::shared_ptr<RoutineState>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [rs](auto& p) { return p.get() == rs; }), list.end());
    };
    TasksState& tasks = Tasks();
    if (rs->global) {
        drop(tasks.globalRoutines);
        return;
    }
    auto it = tasks.routinesByOwner.find(rs->key);
    if (it == tasks.routinesByOwner.end()) return;
    drop(it->second.routines);
    if (!it->second.routines.empty()) return;
    // Goes through the ref rather than key, since the component may be gone by now.
    if (Component* c = rs->owner.Get()) c->Destroyed().Remove(it->second.destroyedHandle);
    tasks.routinesByOwner.erase(it);
}

// Collects the frames of the await chain first, then destroys them top-down; a link that is off
// the main thread is marked and destroyed when it comes back.
void DestroyChain(RoutineState& rs) {
    // Destroying a frame frees its promise and the awaiter's hold on the next state, so no link
    // could be followed afterwards. If top frame A awaits B and B is off the main thread, only A
    // is collected; B is marked, and DrainMainQueue destroys it on return.
    std::vector<std::coroutine_handle<>> frames;
    StateBase* s = rs.task.get();
    while (s) {
        PromiseBase* f;
        {
            // Finish clears frame under this lock, possibly on a worker, so the pointer is read
            // and used while holding it.
            std::lock_guard guard(s->lock);
            f = s->frame;
            if (f && f->offMain.load()) {
                f->abandoned.store(true);
                f = nullptr;
            }
        }
        if (!f) break;
        frames.push_back(f->handle);
        s = f->awaiting;
    }
    for (auto h : frames) h.destroy();
}

void Finalize(RoutineState* rs) {
    if (rs->finished) return;
    // Destroying the frames and unregistering can drop the last other references, yet rs is used
    // until the end.
    auto keep = rs->shared_from_this();
    // A routine that ended by itself has no frame left, as FinalAwaiter destroyed it.
    if (rs->stopped) DestroyChain(*rs);
    rs->finished = true;
    Unregister(rs);
    // After the frames: a coroutine lambda's frame reads its captures from the body.
    rs->body.reset();
}

// Destroying a frame that is on the call stack would be undefined behaviour. If a routine stops
// itself, executing is 1 and only the flag is set; ResumeRoutineFrame finalizes when the count
// returns to 0.
void StopState(RoutineState* rs) {
    if (rs->finished || rs->stopped) return;
    rs->stopped = true;
    if (rs->executing == 0) Finalize(rs);
}

bool OwnerCanRun(const RoutineState& rs) {
    if (rs.global) return true;
    Component* c = rs.owner.Get();
    if (!c) return false;
    SceneObject* go = c->gameObject();
    // A component destroyed on its own takes no routine step after the destroy call.
    return go && go->ActiveInHierarchy() && !go->PendingDestroy() && !c->PendingDestroy();
}

// Climbs from an awaited frame to the one awaiting it, until it meets the top frame, which alone
// carries routine. A task that was started but not awaited has no parent, so it yields null and
// outlives the stop.
RoutineState* RoutineOfFrame(PromiseBase* p) {
    for (PromiseBase* q = p; q; q = q->parent.load(std::memory_order_acquire))
        if (q->routine) return q->routine.get();
    return nullptr;
}

void OnObjectDeactivated(SceneObject* obj) {
    auto& byOwner = Tasks().routinesByOwner;
    if (byOwner.empty() || !obj) return;
    // Collected first, because StopState can erase entries from the map being iterated.
    std::vector<std::shared_ptr<RoutineState>> hit;
    for (auto& [c, entry] : byOwner) {
        SceneObject* go = c->gameObject();
        if (go && go->IsDescendantOf(obj)) hit.insert(hit.end(), entry.routines.begin(), entry.routines.end());
    }
    for (auto& rs : hit) StopState(rs.get());
}

}  // namespace

void ResumeRoutineFrame(std::coroutine_handle<> h, PromiseBase* p) {
    RoutineState* rs = RoutineOfFrame(p);
    if (!rs) {
        h.resume();
        return;
    }
    // The step may end the routine and release its other references, but executing is still
    // written after it.
    auto keep = rs->shared_from_this();
    if (rs->finished) return;
    if (rs->stopped || !OwnerCanRun(*rs)) {
        StopState(rs);
        return;
    }
    // A count rather than a flag, since steps can nest: 1, 2, 1, 0. Only the outermost return may
    // finalize.
    ++rs->executing;
    h.resume();
    --rs->executing;
    if (rs->stopped && rs->executing == 0) Finalize(rs);
}

// Lets FinalAwaiter skip the awaiting frame when a child ends inside the step that stopped the
// routine. Finalize destroys that frame afterwards.
bool RoutineStoppedSlow(PromiseBase* p) {
    RoutineState* rs = RoutineOfFrame(p);
    return rs && (rs->stopped || rs->finished);
}

// On false the stop may have destroyed p's frame along with its wait node, so the caller must
// touch neither. RunPass rechecks the slot for this reason.
bool EnsureRoutineMayRun(PromiseBase* p) {
    RoutineState* rs = RoutineOfFrame(p);
    if (!rs || rs->executing > 0) return true;
    if (!rs->stopped && !rs->finished && OwnerCanRun(*rs)) return true;
    StopState(rs);
    return false;
}

void RoutineFinished(std::shared_ptr<RoutineState> routine) {
    if (!IsMainThread()) {
        // The registry is main-thread state. The captured pointer keeps the routine alive until
        // the job runs.
        PostToMain([routine] { Finalize(routine.get()); });
        return;
    }
    Finalize(routine.get());
}

Signal<SceneObject*>::Handle InstallRoutineHooks() { return World::ObjectDeactivated().Add(OnObjectDeactivated); }

void ResetRoutines() {
    TasksState& tasks = Tasks();
    std::vector<std::shared_ptr<RoutineState>> all = std::move(tasks.globalRoutines);
    tasks.globalRoutines.clear();
    for (auto& [c, entry] : tasks.routinesByOwner) {
        // Owners still live here: the scenes end after the tasks stop.
        if (Component* alive = entry.routines.empty() ? nullptr : entry.routines.front()->owner.Get())
            alive->Destroyed().Remove(entry.destroyedHandle);
        all.insert(all.end(), entry.routines.begin(), entry.routines.end());
    }
    tasks.routinesByOwner.clear();
    // The frames are gone already; only the bookkeeping is left.
    for (auto& rs : all) {
        // With both flags set, surviving handles report not running and their Stop does nothing.
        rs->stopped = true;
        rs->finished = true;
        rs->body.reset();
    }
}

Routine StartRoutine(Component* owner, bool global, std::unique_ptr<RoutineBody> body) {
    ENGINE_ASSERT_MAIN_THREAD("StartRoutine");
    if (!global) {
        if (!owner) throw std::invalid_argument("[Tasks] StartRoutine: the component is null");
        SceneObject* go = owner->gameObject();
        if (owner->IsDestroyed() || !go || go->IsDestroyed() || go->PendingDestroy() || !go->ActiveInHierarchy())
            throw std::logic_error("[Tasks] StartRoutine: \"" + owner->Name() + "\" is inactive or destroyed");
    }
    auto rs = std::make_shared<RoutineState>();
    rs->global = global;
    if (!global) {
        rs->owner = Ref<Component>(owner);
        rs->key = owner;
    }
    rs->body = std::move(body);
    // Registered before the first run, so that a stop by owner made inside the body finds it.
    Register(rs);

    // The first run counts as a step: a stop inside it takes effect when it returns.
    rs->executing = 1;
    Task<void> task;
    try {
        // A coroutine's own exception is stored in its task. What is caught here came from the
        // callable itself, and leaves task empty.
        task = rs->body->Invoke();
    } catch (...) {
        LogCallbackException("routine");
    }
    rs->executing = 0;

    bool pending = false;
    if (task.IsValid()) {
        rs->task = task.StatePtr();
        {
            // The body may have moved to a worker and be ending there. Under the lock, either the
            // frame is still set and FinalAwaiter will see routine, or it is null and the routine
            // is finalized below.
            std::lock_guard guard(rs->task->lock);
            if (rs->task->frame) {
                rs->task->frame->routine = rs;
                pending = true;
            }
        }
        // Nobody awaits this task, so forgetting it gets a failure logged, now or when it ends.
        task.Forget();
    }
    if (rs->stopped || !pending) {
        // Stays true only if there are frames to destroy. A body that stopped itself and then ran
        // to its end is finalized as ended.
        rs->stopped = rs->stopped && pending;
        Finalize(rs.get());
    }
    return Routine(rs);
}

}  // namespace Engine::Detail

namespace Engine {

bool Routine::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

void Routine::Stop() const {
    ENGINE_ASSERT_MAIN_THREAD("Routine::Stop");
    if (auto s = state_.lock()) Detail::StopState(s.get());
}

void StopRoutine(const Routine& routine) { routine.Stop(); }

void StopAllRoutines(Component* owner) {
    ENGINE_ASSERT_MAIN_THREAD("StopAllRoutines");
    if (!owner) return;
    auto& byOwner = Detail::Tasks().routinesByOwner;
    auto it = byOwner.find(owner);
    if (it == byOwner.end()) return;
    // Copied for the same reason as in OnOwnerDestroyed; the iterator may be invalid after the
    // first stop.
    auto routines = it->second.routines;
    for (auto& rs : routines) Detail::StopState(rs.get());
}

int RoutineCount(const Component* owner) {
    ENGINE_ASSERT_MAIN_THREAD("RoutineCount");
    auto& byOwner = Detail::Tasks().routinesByOwner;
    auto it = byOwner.find(const_cast<Component*>(owner));
    if (it == byOwner.end()) return 0;
    // Stopped routines stay listed until their step returns, so the vector's size could be too
    // high.
    return static_cast<int>(std::count_if(it->second.routines.begin(), it->second.routines.end(),
                                          [](auto& rs) { return !rs->finished && !rs->stopped; }));
}

void GlobalRoutines::StopAll() {
    ENGINE_ASSERT_MAIN_THREAD("GlobalRoutines::StopAll");
    auto routines = Detail::Tasks().globalRoutines;
    for (auto& rs : routines) Detail::StopState(rs.get());
}

int GlobalRoutines::Count() {
    ENGINE_ASSERT_MAIN_THREAD("GlobalRoutines::Count");
    auto& g = Detail::Tasks().globalRoutines;
    return static_cast<int>(std::count_if(g.begin(), g.end(), [](auto& rs) { return !rs->finished && !rs->stopped; }));
}

}  // namespace Engine
