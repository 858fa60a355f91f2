#pragma once
// Task<T>: an eagerly started C++20 coroutine whose continuations run on the main loop.
//  - Detail::PromiseBase, Detail::StateBase: a frame's bookkeeping and the shared result slot
//  - Task<T>, Task<void>: the handle callers keep, await or Forget()
//  - TaskCompletionSource<T>: a task completed by hand (callbacks, other modules' operations)
//  - FromResult and the finished-task factories
//
// Lifetime: a frame owns itself and frees itself when it ends; a Task only shares the result.
// Dropping a Task neither cancels nor stops the work. Ending the engine context (shutdown, or a
// reset in tests) destroys every pending frame without resuming it. Modules that complete work later do it through a
// TaskCompletionSource, never by keeping a raw coroutine handle (a frame may be destroyed).
#include <sched.h>
#include <sys/single_threaded.h>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/tasks/Cancellation.h"

namespace Engine {

template <class T = void>
class Task;

namespace Detail {

struct StateBase;
struct RoutineState;

// Guards the few fields a task's completion and its awaiter share. Held for a handful of loads
// and stores and contended only when a worker completes a task as it is being awaited, so it
// spins: one atomic exchange to take it, a plain store to give it back. Before any other thread
// exists no exchange is needed (the C library's own mutex skips it the same way); a thread
// started while it is held sees it held.
class SpinLock {
public:
    void lock() noexcept {
        if (__libc_single_threaded) {
            locked_.store(true, std::memory_order_relaxed);
            return;
        }
        while (locked_.exchange(true, std::memory_order_acquire))
            while (locked_.load(std::memory_order_relaxed)) sched_yield();
    }
    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked_{false};
};

// Bookkeeping carried by every Task frame (main-thread fields unless marked atomic).
struct PromiseBase {
    PromiseBase();
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    std::coroutine_handle<> handle;
    // The frame awaiting this one, while it does.
    std::atomic<PromiseBase*> parent{nullptr};
    // The result slot this frame is suspended on, while it is.
    StateBase* awaiting = nullptr;
    // Set on the top frame of a routine (keeps its bookkeeping alive while the frame exists).
    std::shared_ptr<RoutineState> routine;
    // Handed to the pool or queued for the main thread: it must not be destroyed from outside.
    std::atomic<bool> offMain{false};
    // Its routine stopped while it was off the main thread: destroy it when it comes back.
    std::atomic<bool> abandoned{false};
    // In the live context's list of frames (false when made with no context live).
    bool listed = false;
    PromiseBase* livePrev = nullptr;
    PromiseBase* liveNext = nullptr;
};

template <class P>
PromiseBase* PromiseOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<PromiseBase, P>)
        return &h.promise();
    else
        return nullptr;
}

// False when p cannot belong to a routine: it is no routine's top frame and awaits no one's.
inline bool MayBeInRoutine(PromiseBase* p) {
    return p && (p->routine || p->parent.load(std::memory_order_acquire));
}
// ResumeOnMain for a frame that may belong to a routine.
void ResumeRoutineFrame(std::coroutine_handle<> h, PromiseBase* p);
bool RoutineStoppedSlow(PromiseBase* p);

// Resumes a suspended frame on the main thread; a frame of a stopped or dead routine is ended
// instead.
inline void ResumeOnMain(std::coroutine_handle<> h, PromiseBase* p) {
    // Most frames are plain tasks outside any routine: no bookkeeping for them.
    if (!MayBeInRoutine(p)) [[likely]]
        h.resume();
    else
        ResumeRoutineFrame(h, p);
}
// True when p belongs to a routine that was stopped.
inline bool RoutineStopped(PromiseBase* p) {
    return MayBeInRoutine(p) && RoutineStoppedSlow(p);
}
// A routine's top frame ended (any thread).
void RoutineFinished(std::shared_ptr<RoutineState> routine);
// Runs fn at the next update tick on the main thread. Any thread.
void PostToMain(std::function<void()> fn);
// Logs a failure nobody observed, at type Exception; cancellations are not logged.
void ReportUnhandled(const std::exception_ptr& error);

// Set on the main thread while the live context's tasks state exists (cleared before the context
// ends there): the hot paths read one thread-local flag instead of the thread's id.
inline thread_local bool t_tasksMainThread = false;
// IsMainThread(), without asking for the thread's id on the main thread.
inline bool OnMainThread() { return t_tasksMainThread || IsMainThread(); }

// The awaiting side of a task: who resumes, and on which thread it must.
struct AwaiterRecord {
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
    bool wantsMain = true;
};

struct StateBase {
    virtual ~StateBase();
    SpinLock lock;
    std::atomic<bool> done{false};
    // Written once before done is set.
    std::exception_ptr error;
    // Guarded by lock.
    AwaiterRecord* awaiter = nullptr;
    PromiseBase* frame = nullptr;
    bool claimed = false;
    // Only ever set (relaxed): whoever reads it last holds the last reference, or the lock.
    std::atomic<bool> observed{false};
    std::atomic<bool> forgotten{false};

    // Marks the state done. Returns the awaiter to resume on this thread now (null when there is
    // none, or when it was posted to the main thread, which self keeps the state alive for).
    template <class S>
    AwaiterRecord* Finish(const std::shared_ptr<S>& self) {
        bool post = false;
        AwaiterRecord* here;
        {
            std::lock_guard guard(lock);
            here = FinishLocked(post);
        }
        return AfterFinish(here, post, self);
    }
    // Finish's two halves, for completions that publish their result under the same lock.
    AwaiterRecord* FinishLocked(bool& post) {
        frame = nullptr;
        done.store(true, std::memory_order_release);
        AwaiterRecord* a = awaiter;
        if (!a) return nullptr;
        if (a->wantsMain && !OnMainThread()) {
            // Left in place: the main thread takes it, unless the awaiting frame goes first.
            post = true;
            return nullptr;
        }
        awaiter = nullptr;
        return a;
    }
    // Takes the state's own pointer type: the common path copies no shared pointer.
    template <class S>
    AwaiterRecord* AfterFinish(AwaiterRecord* here, bool post, const std::shared_ptr<S>& self) {
        if (post || (!here && error)) [[unlikely]]
            AfterFinishSlow(post, self);
        return here;
    }
    // Posts the awaiter to the main thread, or reports a failure nobody will observe.
    void AfterFinishSlow(bool post, const std::shared_ptr<StateBase>& self);
    void Forget();
    bool IsCanceled() const;
    bool IsFaulted() const;
    void ResumeAwaiterOnMain();
};

// Resumes an awaiter that Finish handed to this thread, by the rules of the thread it awaited on.
inline void ResumeAwaiterHere(AwaiterRecord* a) {
    // An awaiter that wants the main thread is only handed over on it.
    if (a->wantsMain || OnMainThread())
        ResumeOnMain(a->handle, a->promise);
    else
        a->handle.resume();
}

template <class T>
struct State final : StateBase {
    std::optional<T> value;
};
template <>
struct State<void> final : StateBase {};

template <class T, bool MoveOut>
struct TaskAwaiter {
    std::shared_ptr<State<T>> state;
    AwaiterRecord record{};
    bool attached = false;

    explicit TaskAwaiter(const std::shared_ptr<State<T>>& s) : state(s) {}
    explicit TaskAwaiter(std::shared_ptr<State<T>>&& s) : state(std::move(s)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    // A frame destroyed while it waits must not be resumed by the task later.
    ~TaskAwaiter() {
        if (attached) Detach();
    }

    bool await_ready() const noexcept { return !state || state->done.load(std::memory_order_acquire); }

    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        record = {h, PromiseOf(h), OnMainThread()};
        std::lock_guard guard(state->lock);
        if (state->done.load(std::memory_order_relaxed)) return false;
        if (state->awaiter) throw std::logic_error("[Tasks] a task has at most one awaiter");
        state->awaiter = &record;
        attached = true;
        if (record.promise) {
            record.promise->awaiting = state.get();
            if (state->frame) state->frame->parent.store(record.promise, std::memory_order_release);
        }
        return true;
    }

    T await_resume() {
        attached = false;
        if (record.promise) record.promise->awaiting = nullptr;
        if (!state) throw std::logic_error("[Tasks] awaited an empty task");
        state->observed.store(true, std::memory_order_relaxed);
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) {
            if constexpr (MoveOut || !std::is_copy_constructible_v<T>)
                return std::move(*state->value);
            else
                return *state->value;
        }
    }

    void Detach() {
        std::lock_guard guard(state->lock);
        if (state->awaiter == &record) state->awaiter = nullptr;
        if (state->frame) state->frame->parent.store(nullptr, std::memory_order_release);
        if (record.promise) record.promise->awaiting = nullptr;
        attached = false;
    }
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        P& promise = h.promise();
        std::shared_ptr<StateBase> state = std::move(promise.state);
        AwaiterRecord* next = state->Finish(state);
        // Read after Finish: StartRoutine sets it under the state's lock.
        std::shared_ptr<RoutineState> routine = std::move(promise.routine);
        std::coroutine_handle<> target = std::noop_coroutine();
        // Routine bookkeeping is main-thread; an awaiter on a worker belongs to no running step.
        // Finish hands over an awaiter that wants the main thread only on the main thread.
        const bool offMain = next && !next->wantsMain && !OnMainThread();
        if (next && (offMain || !RoutineStopped(next->promise))) target = next->handle;
        h.destroy();
        if (routine) RoutineFinished(std::move(routine));
        return target;
    }
    void await_resume() const noexcept {}
};

template <class T>
struct PromiseCommon : PromiseBase {
    std::shared_ptr<State<T>> state = std::make_shared<State<T>>();

    ~PromiseCommon() {
        // Destroyed without ending (a stopped routine, an engine reset): the task stays pending.
        if (state) {
            std::lock_guard guard(state->lock);
            state->frame = nullptr;
        }
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <class T>
struct Promise final : PromiseCommon<T> {
    Task<T> get_return_object();
    template <class U = T>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> final : PromiseCommon<void> {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

template <class T>
struct ResultRefOf {
    using type = const T&;
};
template <>
struct ResultRefOf<void> {
    using type = void;
};

}  // namespace Detail

// An eagerly started coroutine's result. Copies share the result; a task has at most one
// awaiter at a time. Awaiting a finished task continues without suspending; a failure is
// rethrown at the await. Main thread, unless the coroutine switched to the pool itself.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::Promise<T>;
    using ResultRef = typename Detail::ResultRefOf<T>::type;

    // An empty task: not valid; awaiting it throws std::logic_error.
    Task() = default;
    // Engine-internal: coroutines and TaskCompletionSource make tasks.
    explicit Task(std::shared_ptr<Detail::State<T>> state) : state_(std::move(state)) {}

    // False for the empty task.
    bool IsValid() const { return state_ != nullptr; }
    // Ended, with a value or a failure.
    bool IsCompleted() const { return state_ && state_->done.load(std::memory_order_acquire); }
    // Ended with a value.
    bool IsCompletedSuccessfully() const { return IsCompleted() && !state_->error; }
    // Ended with a failure other than cancellation.
    bool IsFaulted() const { return IsCompleted() && state_->IsFaulted(); }
    // Ended with OperationCanceledException.
    bool IsCanceled() const { return IsCompleted() && state_->IsCanceled(); }
    // The failure of an ended task (null otherwise); reading it counts as observing it.
    std::exception_ptr Exception() const {
        if (!IsCompleted()) return nullptr;
        state_->observed.store(true, std::memory_order_relaxed);
        return state_->error;
    }
    // The value of an ended task; rethrows its failure; std::logic_error while it is pending.
    ResultRef Result() const {
        if (!IsCompleted()) throw std::logic_error("[Tasks] Result() of a task that has not ended");
        state_->observed.store(true, std::memory_order_relaxed);
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }
    // Lets the task run on unobserved: a failure other than cancellation is logged once.
    void Forget() const {
        if (state_) state_->Forget();
    }

    // Gives the value (a copy; awaiting an rvalue task moves it out) or rethrows the failure. A
    // second awaiter while one waits throws std::logic_error.
    auto operator co_await() const& { return Detail::TaskAwaiter<T, false>(state_); }
    auto operator co_await() && { return Detail::TaskAwaiter<T, true>(std::move(state_)); }

    // A finished task with this value / failure / cancellation.
    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    static Task FromResult(U value) {
        auto s = std::make_shared<Detail::State<T>>();
        s->value.emplace(std::move(value));
        s->done.store(true);
        return Task(std::move(s));
    }
    static Task FromException(std::exception_ptr error) {
        auto s = std::make_shared<Detail::State<T>>();
        s->error = std::move(error);
        s->done.store(true);
        return Task(std::move(s));
    }
    static Task FromCanceled() { return FromException(std::make_exception_ptr(OperationCanceledException())); }
    // A finished Task<void>.
    template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
    static Task Completed() {
        auto s = std::make_shared<Detail::State<void>>();
        s->done.store(true);
        return Task(std::move(s));
    }

    // Engine-internal: the shared result slot.
    const std::shared_ptr<Detail::State<T>>& StatePtr() const { return state_; }

private:
    std::shared_ptr<Detail::State<T>> state_;
};

// A finished task holding value.
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    return Task<std::decay_t<T>>::FromResult(std::forward<T>(value));
}

// A task finished by hand: by a callback, a worker, another module's operation. Any thread; the
// awaiter resumes on the main thread when it awaited there. Only the first completion counts.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<Detail::State<T>>()) {}
    // The task this source completes; every call gives the same one.
    Task<T> GetTask() const { return Task<T>(state_); }
    // A completion has been made.
    bool IsCompleted() const { return state_->done.load(std::memory_order_acquire); }

    // Each returns false, changing nothing, when the task has already been completed.
    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    bool SetResult(U value) {
        return Complete([&](Detail::State<T>& s) { s.value.emplace(std::move(value)); });
    }
    template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
    bool SetResult() {
        return Complete([](Detail::State<T>&) {});
    }
    bool SetException(std::exception_ptr error) {
        return Complete([&](Detail::State<T>& s) { s.error = std::move(error); });
    }
    bool SetCanceled() { return SetException(std::make_exception_ptr(OperationCanceledException())); }

private:
    // Claims, publishes and finishes under one hold of the lock; then resumes the awaiter here.
    template <class Publish>
    bool Complete(Publish&& publish) {
        Detail::State<T>& s = *state_;
        bool post = false;
        Detail::AwaiterRecord* here;
        {
            std::lock_guard guard(s.lock);
            if (s.claimed) return false;
            s.claimed = true;
            publish(s);
            here = s.FinishLocked(post);
        }
        here = s.AfterFinish(here, post, state_);
        if (here) Detail::ResumeAwaiterHere(here);
        return true;
    }
    std::shared_ptr<Detail::State<T>> state_;
};

template <class T>
Task<T> Detail::Promise<T>::get_return_object() {
    this->handle = std::coroutine_handle<Promise<T>>::from_promise(*this);
    this->state->frame = this;
    return Task<T>(this->state);
}

inline Task<void> Detail::Promise<void>::get_return_object() {
    handle = std::coroutine_handle<Promise<void>>::from_promise(*this);
    state->frame = this;
    return Task<void>(state);
}

}  // namespace Engine
