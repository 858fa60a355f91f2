// Resuming awaits against plain std::function calls, in the same run.
// Target: resuming an await costs at most 5x a std::function call.
#include <benchmark/benchmark.h>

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
    Engine::PlayerLoop::Reset();
    int64_t counter = 0;
    for (int i = 0; i < kAwaits; ++i) EveryFrame(counter).Forget();
    for (auto _ : state) Engine::PlayerLoop::Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kAwaits);
    Engine::PlayerLoop::Reset();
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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    if (t.count("BM_ResumeAwaitsInOneFrame") && t.count("BM_StdFunctionCalls")) {
        const double ratio = t["BM_ResumeAwaitsInOneFrame"] / t["BM_StdFunctionCalls"];
        std::printf("await resume / std::function call: %.2fx (target: at most 5x) %s\n", ratio,
                    ratio <= 5.0 ? "OK" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
