// Resuming awaits against plain std::function calls, in the same run.
// Targets: a resumed await costs at most 3x a std::function call, both for a task completed on
// the main thread (its awaiter resumes inside the completing call) and for a frame wait.
// For comparison, the same handoff as the task awaits with a bare coroutine type that keeps
// nothing but a counted result and its awaiter's handle (no threads, no failures, no routines,
// no reset): how much of the figure is the compiler's coroutine and the frames' memory; and a bare
// frame wait, the waiting frames' handles in a vector that one pass resumes.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <coroutine>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/tasks/Tasks.h"

namespace {

constexpr int kAwaits = 10000;

Engine::Task<void> EveryFrame(int64_t& counter) {
    for (;;) {
        co_await Engine::NextFrame();
        ++counter;
    }
}

// One frame resumes 10,000 suspended coroutines, each of which waits again.
void BM_ResumeAwaitsInOneFrame(benchmark::State& state) {
    BenchEngine::FreshEngine();
    int64_t counter = 0;
    for (int i = 0; i < kAwaits; ++i) EveryFrame(counter).Forget();
    for (auto _ : state) Engine::PlayerLoop::Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kAwaits);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_ResumeAwaitsInOneFrame);

// Each waiter awaits the task of its own completion source, again and again.
Engine::Task<void> AwaitEachTask(std::vector<Engine::TaskCompletionSource<int>>& sources, size_t i,
                                 int64_t& sum) {
    for (;;) sum += co_await sources[i].GetTask();
}

// One round completes 10,000 awaited tasks on the main thread; each completion resumes its
// waiter at once, which adds the value and awaits its next task. Making the next round's sources
// is not timed: it is the cost of starting an operation, not of resuming its awaiter.
void BM_ResumeTaskAwaits(benchmark::State& state) {
    BenchEngine::FreshEngine();
    int64_t sum = 0;
    std::vector<Engine::TaskCompletionSource<int>> sources(kAwaits), completing(kAwaits);
    for (size_t i = 0; i < sources.size(); ++i) AwaitEachTask(sources, i, sum).Forget();
    int value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        completing.swap(sources);
        for (auto& s : sources) s = {};
        state.ResumeTiming();
        for (auto& s : completing) s.SetResult(value);
        ++value;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kAwaits);
    // Ends the waiters while the sources they read are still here.
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_ResumeTaskAwaits);

// The bare handoff: a result slot shared by count, its awaiter's handle, nothing else.
namespace bare {

struct Slot {
    int refs = 1;
    bool done = false;
    int value = 0;
    std::coroutine_handle<> awaiter;
};
void Release(Slot* s) {
    if (--s->refs == 0) delete s;
}
struct Task {
    struct promise_type {
        Task get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
};
struct Source {
    Slot* slot = new Slot;
    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(Source&& other) noexcept {
        std::swap(slot, other.slot);
        return *this;
    }
    ~Source() { Release(slot); }
    struct Awaiter {
        Slot* slot;
        bool await_ready() const { return slot->done; }
        void await_suspend(std::coroutine_handle<> h) { slot->awaiter = h; }
        int await_resume() const { return slot->value; }
        ~Awaiter() { Release(slot); }
    };
    Awaiter operator co_await() const {
        ++slot->refs;
        return {slot};
    }
    void SetResult(int v) {
        slot->value = v;
        slot->done = true;
        if (auto h = std::exchange(slot->awaiter, {})) h.resume();
    }
};
Task AwaitEach(std::vector<Source>& sources, size_t i, int64_t& sum, const bool& stop) {
    while (!stop) sum += co_await sources[i];
}

// The bare frame wait: the frames waiting for the next pass, nothing else.
struct Frames {
    std::vector<std::coroutine_handle<>> waiting, passing;
    void Pass() {
        passing.swap(waiting);
        for (auto h : passing) h.resume();
        passing.clear();
    }
};
struct NextPass {
    Frames& frames;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) { frames.waiting.push_back(h); }
    void await_resume() const {}
};
Task EveryPass(Frames& frames, int64_t& counter, const bool& stop) {
    while (!stop) {
        co_await NextPass{frames};
        ++counter;
    }
}

}  // namespace bare

void BM_BareFrameHandoff(benchmark::State& state) {
    int64_t counter = 0;
    bool stop = false;
    bare::Frames frames;
    for (int i = 0; i < kAwaits; ++i) bare::EveryPass(frames, counter, stop);
    for (auto _ : state) frames.Pass();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kAwaits);
    stop = true;
    frames.Pass();
}
BENCHMARK(BM_BareFrameHandoff);

void BM_BareCoroutineHandoff(benchmark::State& state) {
    int64_t sum = 0;
    bool stop = false;
    std::vector<bare::Source> sources(kAwaits), completing(kAwaits);
    for (size_t i = 0; i < sources.size(); ++i) bare::AwaitEach(sources, i, sum, stop);
    int value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        completing.swap(sources);
        for (auto& s : sources) s = bare::Source();
        state.ResumeTiming();
        for (auto& s : completing) s.SetResult(value);
        ++value;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kAwaits);
    // Each waiter runs to its end, so its frame and its slot are freed.
    stop = true;
    for (auto& s : sources) s.SetResult(0);
}
BENCHMARK(BM_BareCoroutineHandoff);

void BM_StdFunctionCalls(benchmark::State& state) {
    int64_t counter = 0;
    std::vector<std::function<void()>> calls;
    calls.reserve(kAwaits);
    for (int i = 0; i < kAwaits; ++i) calls.emplace_back([&counter] { ++counter; });
    for (auto _ : state) {
        for (auto& call : calls) call();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kAwaits);
}
BENCHMARK(BM_StdFunctionCalls);


}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    BenchRatio::PrintRatio(times, "BM_ResumeTaskAwaits", "BM_StdFunctionCalls", 3.0,
                           "task await resume / std::function call");
    BenchRatio::PrintRatio(times, "BM_ResumeAwaitsInOneFrame", "BM_StdFunctionCalls", 3.0,
                           "next-frame await resume / std::function call");
    BenchRatio::PrintRatio(times, "BM_BareCoroutineHandoff", "BM_StdFunctionCalls",
                           "bare coroutine handoff / std::function call");
    BenchRatio::PrintRatio(times, "BM_BareFrameHandoff", "BM_StdFunctionCalls",
                           "bare frame handoff / std::function call");
    return 0;
}
