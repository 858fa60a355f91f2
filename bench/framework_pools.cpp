// The framework's recycling paths once the pools are warm, with the heap allocations they make
// (global operator new is replaced below and counts every allocation):
// - taking and returning 10,000 pooled data components through the component pool, against a
//   bare free list of shared_ptrs that never touches the objects (the least a pool can do);
// - one walk of the timers updater over 2,000 running timers;
// - taking a delayed action's timer and cancelling it.
// Target: no allocation per take, return or timer advance. Allocations per operation and the
// ratio against the free list are printed after the table.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/Starter.h"
#include "framework/entities/ComponentsTool.h"
#include "framework/entities/DataComponent.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "framework/timers/Timer.h"
#include "framework/timers/TimersUpdater.h"

namespace {
// Counts from program start, since it is constant-initialized before any dynamic initializer can
// allocate. Benchmarks use only the difference between two readings, so what the set-up allocated
// drops out. Relaxed order is enough because no other memory is published through the counter.
std::atomic<uint64_t> gAllocations{0};

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhausted memory here, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 40 bytes at alignment 32 give (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Counts and allocates by itself instead of calling Allocate: failure must come back as null, and
// a bad_alloc thrown inside a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// Memory from both malloc and aligned_alloc is released with free, so each delete form below can
// ignore its size and alignment. Releases are not counted.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using Halcyra::Core;
using Halcyra::Extensions::ComponentsTool;
using Halcyra::Extensions::FrameworkExtensions;

constexpr int kComponents = 10000;
constexpr int kTimers = 2000;

struct DataBench : ::Components::DataComponent<DataBench> {
    float Value = 0.0f;
};

// The least a pool can do: a vector of idle shared_ptrs, no idle check.
struct PlainData {
    float Value = 0.0f;
};

class BenchStarter : public Halcyra::Starters::Starter {};

// A fresh engine with a scene started the way game scenes are.
void StartScene() {
    BenchEngine::FreshEngine();
    Engine::SceneManager::Register(1, "Bench", [](Engine::Scene&) {
        Engine::SceneObject::Create("Starter")->AddComponent<BenchStarter>();
    });
    Engine::SceneManager::LoadScene(1);
    Engine::PlayerLoop::Step(1.0f / 60.0f);
}

// Allocations per operation of every benchmark, from its last run.
std::map<std::string, double>& AllocationsPerOp() {
    // Being a sorted map, it makes main print the rows in order of name; a benchmark that did not
    // run has no row.
    static std::map<std::string, double> perOp;
    return perOp;
}

// The library may call a benchmark several times with growing iteration counts, and each call
// overwrites the entry. Callers compute the difference as an argument, so it is fixed before the
// insertions below can allocate. Zero operations give 0 instead of a division by zero.
void Record(benchmark::State& state, const char* name, uint64_t allocations, double operations) {
    const double perOp = operations > 0 ? static_cast<double>(allocations) / operations : 0.0;
    state.counters["allocs/op"] = perOp;
    AllocationsPerOp()[name] = perOp;
}

void BM_DataComponentsTakeAndReturn(benchmark::State& state) {
    StartScene();
    std::vector<std::shared_ptr<DataBench>> taken;
    // Reserved once outside the count; clear() keeps the capacity, so the push_backs of a round do
    // not allocate.
    taken.reserve(kComponents);
    auto round = [&] {
        // All 10,000 are held at once before the first is disposed, so a round cannot get by with
        // recycling one component.
        for (int i = 0; i < kComponents; ++i)
            taken.push_back(ComponentsTool::GetInstanceFromPool<DataBench>());
        for (auto& data : taken) data->Dispose();
        taken.clear();
    };
    round();  // warms the pool up to 10,000 idle components
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        round();
        benchmark::ClobberMemory();
    }
    // A take and a return are two operations: 3 iterations make 2 * 10,000 * 3 = 60,000. Items
    // processed, below, count the pair once.
    Record(state, "data components: take and return", gAllocations.load() - before,
           2.0 * kComponents * static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kComponents);
}

// Everything is allocated before the loop, and the pointers are moved, so neither reference counts
// nor objects are touched. Each iteration ends with idle full again, in reversed order, ready for
// the next.
void BM_FreeListTakeAndReturn(benchmark::State& state) {
    std::vector<std::shared_ptr<PlainData>> idle;
    std::vector<std::shared_ptr<PlainData>> taken;
    idle.reserve(kComponents);
    taken.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i) idle.push_back(std::make_shared<PlainData>());
    for (auto _ : state) {
        for (int i = 0; i < kComponents; ++i) {
            taken.push_back(std::move(idle.back()));
            // Removes the emptied pointer left by the move; the object itself now belongs to
            // taken.
            idle.pop_back();
        }
        for (auto& data : taken) idle.push_back(std::move(data));
        taken.clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_TimersAdvanceOneFrame(benchmark::State& state) {
    StartScene();
    std::vector<std::shared_ptr<Halcyra::Timers::Timer>> running;
    // The delay is far longer than the run, so the timers stay running and each Tick has all 2,000
    // to walk.
    for (int i = 0; i < kTimers; ++i)
        running.push_back(FrameworkExtensions::DoActionWithDelay(
            nullptr, [] {}, 1.0e9f));
    auto* updater = Core::Get<Halcyra::Managers::TimersUpdater>();
    // One walk before the first reading keeps any first-time work of the updater out of the count.
    updater->Tick();
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        updater->Tick();
        benchmark::ClobberMemory();
    }
    // One Tick counts as 2,000 operations, one per timer, so a single allocation per Tick would
    // show as 0.0005.
    Record(state, "timers: advance", gAllocations.load() - before,
           static_cast<double>(kTimers) * static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kTimers);
}

void BM_TimerTakeAndCancel(benchmark::State& state) {
    StartScene();
    // The timer is returned at once with no Tick in between, so its action does not run.
    auto round = [] {
        auto timer = FrameworkExtensions::DoActionWithDelay(
            nullptr, [] {}, 1.0f);
        timer->ReturnToPool();
    };
    // The first round may have to create the timer; the counted ones can reuse it.
    round();
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        round();
        benchmark::ClobberMemory();
    }
    // Two operations per round, so one allocation in every round would show as 0.5.
    Record(state, "timers: take and cancel", gAllocations.load() - before,
           2.0 * static_cast<double>(state.iterations()));
}

BENCHMARK(BM_DataComponentsTakeAndReturn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeListTakeAndReturn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimersAdvanceOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerTakeAndCancel);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    std::printf("\n");
    // The target is compared exactly, not as printed: one allocation in a million operations
    // prints as 0.0000 and still reads MISSED.
    for (const auto& [what, perOp] : AllocationsPerOp())
        std::printf("%-48s %8.4f allocations per operation  (target 0: %s)\n", what.c_str(), perOp,
                    perOp == 0.0 ? "met" : "MISSED");
    // Both benchmarks move 10,000 objects per iteration, so their times divide directly. The ratio
    // is left out when either has no result, as when a filter excludes it, or when the divisor is
    // zero.
    auto ours = times.find("BM_DataComponentsTakeAndReturn");
    auto bare = times.find("BM_FreeListTakeAndReturn");
    if (ours != times.end() && bare != times.end() && bare->second > 0)
        std::printf("%-48s ratio %6.2f  (each object touched: owner count, idle mark)\n",
                    "data components / bare free list", ours->second / bare->second);
    BenchEngine::FreshEngine();
    return 0;
}
