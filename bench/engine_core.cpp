// One player-loop frame over 10,000 updating components against a plain loop of virtual calls
// over the same number of objects, and component lookup by type.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kCount = 10000;

class Spinner : public Engine::Component {
public:
    // The reference loop calls this on the same objects the player loop updates.
    virtual void Tick() { value_ += 1; }
    int value_ = 0;

protected:
    void Update() override { value_ += 1; }
};

class Marker : public Engine::Component {};
class Other : public Engine::Component {};

void BM_PlayerLoopFrame(benchmark::State& state) {
    Engine::PlayerLoop::Reset();
    for (int i = 0; i < kCount; ++i) Engine::SceneObject::Create("s")->AddComponent<Spinner>();
    // A 60 Hz frame: the fixed, update and late passes all walk the components.
    Engine::PlayerLoop::Step(1.0f / 60.0f);
    for (auto _ : state) Engine::PlayerLoop::Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kCount);
    Engine::PlayerLoop::Reset();
}
BENCHMARK(BM_PlayerLoopFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine::PlayerLoop::Reset();
    std::vector<Spinner*> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(Engine::SceneObject::Create("s")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (auto* o : objects) o->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    Engine::PlayerLoop::Reset();
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_GetComponentByType(benchmark::State& state) {
    Engine::PlayerLoop::Reset();
    auto obj = Engine::SceneObject::Create("o");
    obj->AddComponent<Other>();
    obj->AddComponent<Other>();
    obj->AddComponent<Marker>();
    for (auto _ : state) benchmark::DoNotOptimize(obj->GetComponent<Marker>());
    Engine::PlayerLoop::Reset();
}
BENCHMARK(BM_GetComponentByType);

}  // namespace

// Prints the per-component ratio of a frame to the plain loop after the runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Collect : benchmark::ConsoleReporter {
        double frame = 0, plain = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (auto& r : runs) {
                if (r.benchmark_name() == "BM_PlayerLoopFrame") frame = r.GetAdjustedRealTime();
                if (r.benchmark_name() == "BM_PlainVirtualLoop") plain = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.plain > 0)
        std::printf("frame / plain virtual loop per component: %.2fx (target <= 3x)\n", reporter.frame / reporter.plain);
    benchmark::Shutdown();
    return 0;
}
