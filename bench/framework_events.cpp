// The framework's hot paths against references in the same run:
// - SendGlobalEvent to 1, 10 and 100 listeners vs a sigc++ signal emit to as many slots
//   (target: delivery per listener no slower than the emit per slot);
// - Core::Get<T> with 150 registered types vs a lookup in unordered_map<type_index, void*>
//   (target: within 2x).
// The ratios are printed after the table.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"
#include <sigc++/sigc++.h>

#include <unistd.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/ManagerEvents.h"

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

namespace {

struct BenchEvent {
    int Value = 1;
};

// Listeners of several classes, as in a scene: the compiler cannot guess the handler and inline
// it, so the framework pays its virtual call as sigc++ pays its slot call.
class Counter : public Halcyra::IListen<BenchEvent>, public std::enable_shared_from_this<Counter> {
public:
    int64_t sum = 0;
};
template <int K>
class CounterOf : public Counter {
public:
    void handleCallback(BenchEvent e) override { sum += e.Value * K; }
};

std::shared_ptr<Counter> MakeCounter(int i) {
    switch (i % 4) {
        case 0:
            return std::make_shared<CounterOf<1>>();
        case 1:
            return std::make_shared<CounterOf<2>>();
        case 2:
            return std::make_shared<CounterOf<3>>();
        default:
            return std::make_shared<CounterOf<4>>();
    }
}

class SigcCounter : public sigc::trackable {
public:
    int64_t sum = 0;
};
template <int K>
class SigcCounterOf : public SigcCounter {
public:
    void On(BenchEvent e) { sum += e.Value * K; }
};

template <int K>
void ConnectNew(sigc::signal<void(BenchEvent)>& signal, std::vector<std::unique_ptr<SigcCounter>>& counters) {
    auto counter = std::make_unique<SigcCounterOf<K>>();
    signal.connect(sigc::mem_fun(*counter, &SigcCounterOf<K>::On));
    counters.push_back(std::move(counter));
}

template <int N>
class BenchSystem : public Halcyra::Managers::SystemBase {};

constexpr int kTypes = 150;
// The lookups of one iteration, spread over the table.
constexpr int kProbes[] = {0, 9, 23, 37, 51, 64, 78, 92, 105, 119, 133, 149};
constexpr int kProbeCount = sizeof(kProbes) / sizeof(kProbes[0]);

template <int... N>
void RegisterAll(Core& core, std::unordered_map<std::type_index, void*>& map,
                 std::integer_sequence<int, N...>) {
    (core.Add(std::make_shared<BenchSystem<N>>()), ...);
    ((map[std::type_index(typeid(BenchSystem<N>))] = Core::Get<BenchSystem<N>>()), ...);
}

struct Scene {
    std::shared_ptr<Core> core = Core::Create();
    std::unordered_map<std::type_index, void*> map;
    Scene() {
        core->Add<Halcyra::Managers::ManagerEvents>();
        RegisterAll(*core, map, std::make_integer_sequence<int, kTypes>());
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_SendGlobalEvent(benchmark::State& state) {
    TheScene();
    const int listeners = static_cast<int>(state.range(0));
    // A fresh bus per run, so earlier runs' listeners do not count.
    Core::Replace(std::make_shared<Halcyra::Managers::ManagerEvents>());
    std::vector<std::shared_ptr<Counter>> counters;
    for (int i = 0; i < listeners; ++i) {
        counters.push_back(MakeCounter(i));
        EventsExtensions::ListenGlobalEvent<BenchEvent>(counters.back());
    }
    for (auto _ : state) EventsExtensions::SendGlobalEvent(nullptr, BenchEvent{1});
    benchmark::DoNotOptimize(counters.front()->sum);
    state.SetItemsProcessed(state.iterations() * listeners);
}
BENCHMARK(BM_SendGlobalEvent)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SigcEmit(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    sigc::signal<void(BenchEvent)> signal;
    std::vector<std::unique_ptr<SigcCounter>> counters;
    for (int i = 0; i < slots; ++i) {
        switch (i % 4) {
            case 0:
                ConnectNew<1>(signal, counters);
                break;
            case 1:
                ConnectNew<2>(signal, counters);
                break;
            case 2:
                ConnectNew<3>(signal, counters);
                break;
            default:
                ConnectNew<4>(signal, counters);
                break;
        }
    }
    for (auto _ : state) signal.emit(BenchEvent{1});
    benchmark::DoNotOptimize(counters.front()->sum);
    state.SetItemsProcessed(state.iterations() * slots);
}
BENCHMARK(BM_SigcEmit)->Arg(1)->Arg(10)->Arg(100)->Repetitions(5)->ReportAggregatesOnly(true);

template <int... I>
void* CoreProbes(std::integer_sequence<int, I...>) {
    void* last = nullptr;
    ((last = Core::Get<BenchSystem<kProbes[I]>>(), benchmark::DoNotOptimize(last)), ...);
    return last;
}

template <int... I>
void* MapProbes(const std::unordered_map<std::type_index, void*>& map, std::integer_sequence<int, I...>) {
    void* last = nullptr;
    ((last = map.find(std::type_index(typeid(BenchSystem<kProbes[I]>)))->second,
      benchmark::DoNotOptimize(last)),
     ...);
    return last;
}

void BM_CoreGet(benchmark::State& state) {
    TheScene();
    for (auto _ : state) benchmark::DoNotOptimize(CoreProbes(std::make_integer_sequence<int, kProbeCount>()));
    state.SetItemsProcessed(state.iterations() * kProbeCount);
}
BENCHMARK(BM_CoreGet)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TypeIndexMapFind(benchmark::State& state) {
    const auto& map = TheScene().map;
    for (auto _ : state)
        benchmark::DoNotOptimize(MapProbes(map, std::make_integer_sequence<int, kProbeCount>()));
    state.SetItemsProcessed(state.iterations() * kProbeCount);
}
BENCHMARK(BM_TypeIndexMapFind)->Repetitions(5)->ReportAggregatesOnly(true);


}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    // Both sides of each pair handle the same number of items, so their times compare per item.
    for (int n : {1, 10, 100}) {
        const std::string arg = "/" + std::to_string(n);
        const std::string what = "delivery per listener, " + std::to_string(n) + " listener(s) / sigc++";
        BenchRatio::PrintRatio(times, "BM_SendGlobalEvent" + arg, "BM_SigcEmit" + arg, 1.0, what.c_str());
    }
    BenchRatio::PrintRatio(times, "BM_CoreGet", "BM_TypeIndexMapFind", 2.0, "Core::Get<T>, 150 types / unordered_map");
    return 0;
}
