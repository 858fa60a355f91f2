// The main-loop side of the tasks module:
//  - wait lists of the update tick, the post-physics point and the end of frame
//  - the queue of work handed back to the main thread
//  - the tasks' context state: its loop hooks, and its stop, which drops every pending frame
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/base/Signal.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/TasksParts.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/TasksInternal.h"

namespace Engine::Detail {
namespace {

// Sums of float frame deltas drift by a few ulps; a delay must not slip a frame because of it.
constexpr double kDelayTolerance = 1e-5;

// The node is not touched here: its awaiter clears its own mark when it resumes.
[[gnu::always_inline]] inline void Wake(void* frame, PromiseBase* p) {
    ResumeOnMain(std::coroutine_handle<>::from_address(frame), p);
}

// Visits the list's waits in order; due(slot) tells whether one resumes now. Waits begun during
// the pass go after every earlier one and are not visited by it. The visited slots stay in place
// during the pass: only other buffers grow.
template <class Due>
void RunPass(WaitList& list, Due&& due) {
    list.current.Swap(list.slots);
    list.slots.Clear();
    list.carried.Clear();
    for (size_t i = 0; i < list.current.Size(); ++i) {
        WaitSlot& slot = list.current[i];
        WaitNode* node = slot.node;
        // Null: its frame ended (destroyed or cancelled) since the wait began.
        if (!node) [[unlikely]]
            continue;
        const bool now = due(slot);
        // A condition, or the stop of a dead routine, may have ended this very frame.
        if (!slot.node) [[unlikely]]
            continue;
        if (!now) {
            list.carried.Append() = slot;
            continue;
        }
        slot.node = nullptr;
        Wake(slot.frame, node->promise);
    }
    list.current.Clear();
    if (!list.carried.Empty()) {
        list.carried.Append(list.slots);
        list.slots.Swap(list.carried);
        list.carried.Clear();
    }
}

void RunUpdateTick() {
    const int64_t now = Time::FrameCount();
    const double scaled = Time::DeltaTime();
    const double unscaled = Time::UnscaledDeltaTime();
    // Every wait begun during the pass belongs to this frame; reset even if the pass throws.
    Waits().passFrame = now;
    struct PassEnd {
        ~PassEnd() { Waits().passFrame = -1; }
    } passEnd;
    RunPass(Waits().ticks, [&](const WaitSlot& slot) {
        if (slot.since >= now) return false;
        WaitNode* n = slot.node;
        if (n->kind == WaitKind::Frame) [[likely]]
            return true;
        switch (n->kind) {
            case WaitKind::Delay: {
                auto* d = static_cast<DelayNode*>(n);
                d->elapsed += d->clock == TimeClock::Scaled ? scaled : unscaled;
                return d->elapsed + kDelayTolerance >= d->seconds;
            }
            case WaitKind::Until: {
                // The condition may read the routine's owner; never call it for a dead one.
                if (n->promise && !EnsureRoutineMayRun(n->promise)) return false;
                auto* u = static_cast<UntilNode*>(n);
                try {
                    return u->predicate();
                } catch (...) {
                    u->error = std::current_exception();
                    return true;
                }
            }
            default:
                return true;
        }
    });
}

void RunCounted(WaitList& list, int64_t now) {
    RunPass(list, [now](const WaitSlot& slot) { return slot.since < now; });
}

void DrainMainQueue() {
    std::vector<MainJob> jobs;
    {
        TasksState& tasks = Tasks();
        std::lock_guard lock(tasks.mainMutex);
        jobs.swap(tasks.mainQueue);
    }
    for (auto& job : jobs) {
        if (job.completed) {
            try {
                job.completed->ResumeAwaiterOnMain();
            } catch (...) {
                LogCallbackException("main-thread job");
            }
            continue;
        }
        if (job.handle) {
            if (!job.promise) {
                job.handle.resume();
                continue;
            }
            job.promise->offMain.store(false);
            if (job.promise->abandoned.load())
                job.handle.destroy();
            else
                ResumeOnMain(job.handle, job.promise);
            continue;
        }
        try {
            job.fn();
        } catch (...) {
            LogCallbackException("main-thread job");
        }
    }
}

// Drops every queued job and destroys every pending frame, without running or resuming any.
void DropPending(TasksState& tasks) {
    std::vector<MainJob> dropped;
    {
        std::lock_guard lock(tasks.mainMutex);
        dropped.swap(tasks.mainQueue);
    }
    // Queued frames die with the others; queued functions are dropped unrun.
    dropped.clear();
    DestroyAllFrames();
    ResetRoutines();
    auto& w = tasks.lists;
    w.ticks.Clear();
    w.physics.Clear();
    w.endOfFrame.Clear();
    w.passFrame = -1;
}

}  // namespace

TasksState::TasksState() {
    // The context builds its parts on the main thread.
    t_tasksMainThread = true;
    loopHooks[0] = PlayerLoop::AddHook(LoopPhase::UpdateTick, [] {
        RunUpdateTick();
        DrainMainQueue();
    }, -100);
    // Last in the post-physics phase: after the contact callbacks.
    loopHooks[1] = PlayerLoop::AddHook(LoopPhase::PostPhysics, [] {
        auto& w = Waits();
        RunCounted(w.physics, ++w.physicsSteps);
    }, 100);
    loopHooks[2] = PlayerLoop::AddHook(LoopPhase::EndOfFrame, [] {
        auto& w = Waits();
        RunCounted(w.endOfFrame, ++w.endOfFrames);
    }, -100);
    deactivatedHook = InstallRoutineHooks();
}

void TasksState::Stop() {
    // The worker pool stopped first and joined its workers, so every frame is suspended here or
    // queued; what a worker handed back is dropped with the rest, and so is anything posted later.
    {
        std::lock_guard lock(mainMutex);
        mainClosed = true;
    }
    DropPending(*this);
}

TasksState::~TasksState() {
    // Frames begun after Stop (by a destroy callback of the last scenes) end here.
    DropPending(*this);
    for (int hook : loopHooks) PlayerLoop::RemoveHook(hook);
    World::ObjectDeactivated().Remove(deactivatedHook);
    t_tasksMainThread = false;
}

std::unique_ptr<ContextPart> MakeTasksPart() { return std::make_unique<TasksState>(); }

void SlotBuffer::Grow() {
    size_t capacity = capacity_ ? capacity_ * 2 : 64;
    auto* grown = static_cast<WaitSlot*>(std::realloc(data_, capacity * sizeof(WaitSlot)));
    if (!grown) throw std::bad_alloc();
    data_ = grown;
    capacity_ = capacity;
}

void WaitList::Remove(WaitNode* n) {
    n->linked = false;
    // Each buffer is in ticket order, so a slot is found by its ticket.
    for (auto* v : {&current, &carried, &slots}) {
        auto* it = std::lower_bound(v->begin(), v->end(), n->ticket,
                                    [](const WaitSlot& s, uint64_t t) { return s.ticket < t; });
        if (it != v->end() && it->ticket == n->ticket) {
            it->node = nullptr;
            return;
        }
    }
}

#ifndef NDEBUG
void CheckMainThreadWait() {
    if (!IsMainThread()) throw std::logic_error("[Tasks] frame waits are for the main thread; switch back first");
}
#endif

void EnqueueWait(WaitNode* node) {
    switch (node->kind) {
        case WaitKind::Physics:
            EnqueueWait<WaitKind::Physics>(node);
            break;
        case WaitKind::EndOfFrame:
            EnqueueWait<WaitKind::EndOfFrame>(node);
            break;
        default:
            EnqueueWait<WaitKind::Frame>(node);
            break;
    }
}

bool BeginWait(WaitNode* node, const CancellationToken& token, uint64_t& registration) {
    EnqueueWait(node);
    registration = token.TryRegister([node] {
        // The token has dropped the registration already; end the wait as cancelled.
        if (node->linked) ListFor(node->kind).Remove(node);
        node->cancelled = true;
        ResumeOnMain(node->handle, node->promise);
    });
    if (registration == 0) {
        // Fired from a worker since the ready test: end at once, as cancelled.
        ListFor(node->kind).Remove(node);
        node->cancelled = true;
        return false;
    }
    return true;
}

void EndWait(WaitNode* node, const CancellationToken& token, uint64_t& registration) {
    if (node->linked) ListFor(node->kind).Remove(node);
    if (registration) {
        token.Unregister(registration);
        registration = 0;
    }
}

void PostToMain(std::function<void()> fn) {
    // With no live context, or after its Stop, nothing will ever run it: it is dropped here.
    TasksState* tasks = TasksOrNull();
    if (!tasks) return;
    std::unique_lock lock(tasks->mainMutex);
    if (tasks->mainClosed) {
        lock.unlock();
        fn = nullptr;
        return;
    }
    tasks->mainQueue.push_back({std::move(fn), {}, nullptr, nullptr});
}

void PostAwaiterToMain(std::shared_ptr<StateBase> completed) {
    // Dropped like a function: the awaiting frame is destroyed with the tasks state.
    TasksState* tasks = TasksOrNull();
    if (!tasks) return;
    std::unique_lock lock(tasks->mainMutex);
    if (tasks->mainClosed) {
        lock.unlock();
        completed = nullptr;
        return;
    }
    tasks->mainQueue.push_back({nullptr, {}, nullptr, std::move(completed)});
}

void PostFrameToMain(std::coroutine_handle<> h, PromiseBase* p) {
    if (p) p->offMain.store(true);
    // Dropped like a function; a frame left suspended is destroyed with the tasks state.
    TasksState* tasks = TasksOrNull();
    if (!tasks) return;
    std::lock_guard lock(tasks->mainMutex);
    if (tasks->mainClosed) return;
    tasks->mainQueue.push_back({nullptr, h, p, nullptr});
}

void PostFrameToPool(std::coroutine_handle<> h, PromiseBase* p) {
    if (p) p->offMain.store(true);
    PoolPostFrame(h, p);
}

}  // namespace Engine::Detail

namespace Engine {

void MainThread::Post(std::function<void()> fn) { Detail::PostToMain(std::move(fn)); }

}  // namespace Engine
