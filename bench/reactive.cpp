// Property sets with one subscriber each against plain std::function calls, in the same run.
// Target: a set that notifies one subscriber costs at most 1.5x storing the value and calling a
// std::function with it.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/ReactiveProperty.h"

namespace {

constexpr int kProperties = 10000;

void BM_PropertySetsOneSubscriberEach(benchmark::State& state) {
    int64_t sum = 0;
    // Properties live inside the objects that own them; a deque keeps them in place.
    std::deque<Engine::ReactiveProperty<int>> properties;
    for (int i = 0; i < kProperties; ++i) {
        properties.emplace_back(0);
        properties.back().Subscribe([&sum](const int& v) { sum += v; });
    }
    int value = 1;
    for (auto _ : state) {
        // A new value each round, so every set notifies.
        for (auto& p : properties) p.SetValue(value);
        ++value;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kProperties);
}
BENCHMARK(BM_PropertySetsOneSubscriberEach);

void BM_StoreAndStdFunctionCall(benchmark::State& state) {
    int64_t sum = 0;
    std::vector<int> values(kProperties);
    std::vector<std::function<void(const int&)>> calls;
    calls.reserve(kProperties);
    for (int i = 0; i < kProperties; ++i) calls.emplace_back([&sum](const int& v) { sum += v; });
    int value = 1;
    for (auto _ : state) {
        for (int i = 0; i < kProperties; ++i) {
            values[i] = value;
            calls[i](values[i]);
        }
        ++value;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kProperties);
}
BENCHMARK(BM_StoreAndStdFunctionCall);


}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    BenchRatio::PrintRatio(times, "BM_PropertySetsOneSubscriberEach", "BM_StoreAndStdFunctionCall", 1.5,
                           "property set / store + std::function call");
    return 0;
}
