#pragma once
// WhenAll: one task that ends when every input task has ended.
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/tasks/Task.h"

namespace Engine {

namespace Detail {

template <class T>
struct JoinState {
    explicit JoinState(size_t n) : remaining(n), results(n) {}
    std::mutex mutex;
    size_t remaining;
    std::vector<std::optional<T>> results;
    std::exception_ptr first;
    TaskCompletionSource<std::vector<T>> done;

    void Finish() {
        if (first) {
            done.SetException(first);
            return;
        }
        std::vector<T> out;
        out.reserve(results.size());
        for (auto& r : results) out.push_back(std::move(*r));
        done.SetResult(std::move(out));
    }
};

template <>
struct JoinState<void> {
    explicit JoinState(size_t n) : remaining(n) {}
    std::mutex mutex;
    size_t remaining;
    std::exception_ptr first;
    TaskCompletionSource<void> done;

    void Finish() {
        if (first)
            done.SetException(first);
        else
            done.SetResult();
    }
};

template <class T>
Task<void> JoinOne(std::shared_ptr<JoinState<T>> join, Task<T> task, size_t index) {
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            (void)index;
            co_await std::move(task);
        } else {
            T value = co_await std::move(task);
            std::lock_guard lock(join->mutex);
            join->results[index].emplace(std::move(value));
        }
    } catch (...) {
        error = std::current_exception();
    }
    bool last;
    {
        std::lock_guard lock(join->mutex);
        // The first failure in time, not in argument order.
        if (error && !join->first) join->first = error;
        last = --join->remaining == 0;
    }
    if (last) join->Finish();
}

}  // namespace Detail

// Ends when every task has ended: with their results in argument order, or, when any failed, with
// the first failure that occurred (still only after all have ended). Awaits each task, so none
// may have another awaiter. An empty list ends at once.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    auto join = std::make_shared<Detail::JoinState<T>>(tasks.size());
    auto result = join->done.GetTask();
    if (tasks.empty()) {
        join->Finish();
        return result;
    }
    for (size_t i = 0; i < tasks.size(); ++i) Detail::JoinOne<T>(join, std::move(tasks[i]), i).Forget();
    return result;
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    auto join = std::make_shared<Detail::JoinState<void>>(tasks.size());
    auto result = join->done.GetTask();
    if (tasks.empty()) {
        join->Finish();
        return result;
    }
    for (size_t i = 0; i < tasks.size(); ++i) Detail::JoinOne<void>(join, std::move(tasks[i]), i).Forget();
    return result;
}

}  // namespace Engine
