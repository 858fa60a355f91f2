#pragma once
// LazyTask<T>: a shared task started on demand. It starts at its first await or completion test,
// runs once and keeps its value or failure; every awaiter, however many, is resumed on the main
// loop with that same value or failure. Main thread.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/tasks/Task.h"

namespace Engine {

namespace Detail {

struct LazyWaiter {
    LazyWaiter* prev = nullptr;
    LazyWaiter* next = nullptr;
    bool linked = false;
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
};

template <class T>
struct LazySlot {
    std::optional<T> value;
};
template <>
struct LazySlot<void> {};

template <class T>
struct LazyCore : std::enable_shared_from_this<LazyCore<T>> {
    explicit LazyCore(std::function<Task<T>()> f) : factory(std::move(f)) {}
    // Kept for the core's life: a coroutine lambda's frame reads its captures from here.
    std::function<Task<T>()> factory;
    bool started = false;
    bool done = false;
    LazySlot<T> slot;
    std::exception_ptr error;
    LazyWaiter* head = nullptr;
    LazyWaiter* tail = nullptr;

    void Link(LazyWaiter* w) {
        w->prev = tail;
        w->next = nullptr;
        (tail ? tail->next : head) = w;
        tail = w;
        w->linked = true;
    }
    void Unlink(LazyWaiter* w) {
        (w->prev ? w->prev->next : head) = w->next;
        (w->next ? w->next->prev : tail) = w->prev;
        w->prev = w->next = nullptr;
        w->linked = false;
    }

    void Start() {
        ENGINE_ASSERT_MAIN_THREAD("LazyTask start");
        started = true;
        Task<T> task;
        try {
            task = factory();
        } catch (...) {
            error = std::current_exception();
            done = true;
            return;
        }
        Run(this->shared_from_this(), std::move(task)).Forget();
    }

    static Task<void> Run(std::shared_ptr<LazyCore> self, Task<T> task) {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(task);
            else
                self->slot.value.emplace(co_await std::move(task));
        } catch (...) {
            self->error = std::current_exception();
        }
        self->done = true;
        // One at a time: a resumed awaiter may end another waiting frame.
        while (LazyWaiter* w = self->head) {
            self->Unlink(w);
            ResumeOnMain(w->handle, w->promise);
        }
    }
};

template <class T>
struct LazyAwaiter : LazyWaiter {
    explicit LazyAwaiter(std::shared_ptr<LazyCore<T>> c) : core(std::move(c)) {}
    LazyAwaiter(const LazyAwaiter&) = delete;
    LazyAwaiter& operator=(const LazyAwaiter&) = delete;
    ~LazyAwaiter() {
        if (linked) core->Unlink(this);
    }
    bool await_ready() {
        if (!core->started) core->Start();
        return core->done;
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        ENGINE_ASSERT_MAIN_THREAD("LazyTask await");
        handle = h;
        promise = PromiseOf(h);
        core->Link(this);
    }
    T await_resume() {
        if (linked) core->Unlink(this);
        if (core->error) std::rethrow_exception(core->error);
        if constexpr (!std::is_void_v<T>) return *core->slot.value;
    }
    std::shared_ptr<LazyCore<T>> core;
};

}  // namespace Detail

// Copies share the one run.
template <class T = void>
class LazyTask {
public:
    // factory is called once, at the first await or completion test; an exception it throws is
    // the shared failure.
    explicit LazyTask(std::function<Task<T>()> factory)
        : core_(std::make_shared<Detail::LazyCore<T>>(std::move(factory))) {}

    bool IsStarted() const { return core_->started; }
    // Starts the task when it has not started, then tells whether it has ended.
    bool IsCompleted() const {
        if (!core_->started) core_->Start();
        return core_->done;
    }
    // Starts it if needed; every awaiter gets a copy of the same value, or the same failure.
    auto operator co_await() const { return Detail::LazyAwaiter<T>(core_); }

private:
    std::shared_ptr<Detail::LazyCore<T>> core_;
};

}  // namespace Engine
