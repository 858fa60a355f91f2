// Resuming awaits against plain std::function calls, in the same run.
// Target: resuming an await costs at most 5x a std::function call.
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
    BenchRatio::PrintRatio(times, "BM_ResumeAwaitsInOneFrame", "BM_StdFunctionCalls", 5.0,
                           "await resume / std::function call");
    return 0;
}
