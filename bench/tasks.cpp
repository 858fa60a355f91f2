// Resuming awaits against plain std::function calls, in the same run.
// Targets: a resumed await costs at most 3x a std::function call, both for a task completed on
// the main thread (its awaiter resumes inside the completing call) and for a frame wait.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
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
    return 0;
}
