#pragma once
// Helpers shared by the client's tests: reading a task's failure, recording state changes.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "engine/tasks/Task.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend::HTTP::Testing {

// The task's failure as E, or nullopt (with a test failure) when it ended otherwise or is pending.
template <class E, class T>
std::optional<E> FailureAs(const Engine::Task<T>& task) {
    if (!task.IsCompleted()) {
        ADD_FAILURE() << "the task has not ended";
        return std::nullopt;
    }
    const std::exception_ptr error = task.Exception();
    if (!error) {
        ADD_FAILURE() << "the task succeeded";
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the task failed with another error: " << e.what();
    }
    return std::nullopt;
}

// Every state the client changed to, in order, from the moment it is made.
class StateRecorder {
public:
    StateRecorder() {
        handle_ = HTTPv2::stateChanged().Add([this] { seen_.push_back(HTTPv2::state()); });
    }
    ~StateRecorder() { HTTPv2::stateChanged().Remove(handle_); }
    StateRecorder(const StateRecorder&) = delete;
    const std::vector<HTTPv2::State>& Seen() const { return seen_; }
    void Clear() { seen_.clear(); }

private:
    std::vector<HTTPv2::State> seen_;
    Engine::Signal<>::Handle handle_ = 0;
};

using S = HTTPv2::State;

}  // namespace Boltwick::Backend::HTTP::Testing
