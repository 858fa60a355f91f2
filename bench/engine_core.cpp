// One player-loop frame over 10,000 updating components against a plain loop of virtual calls
// over the same number of objects, and component lookup by type.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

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
    BenchEngine::FreshEngine();
    for (int i = 0; i < kCount; ++i) Engine::SceneObject::Create("s")->AddComponent<Spinner>();
    // A 60 Hz frame: the fixed, update and late passes all walk the components.
    Engine::PlayerLoop::Step(1.0f / 60.0f);
    for (auto _ : state) Engine::PlayerLoop::Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kCount);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_PlayerLoopFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
    BenchEngine::FreshEngine();
    std::vector<Spinner*> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(Engine::SceneObject::Create("s")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (auto* o : objects) o->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_GetComponentByType(benchmark::State& state) {
    BenchEngine::FreshEngine();
    auto obj = Engine::SceneObject::Create("o");
    obj->AddComponent<Other>();
    obj->AddComponent<Other>();
    obj->AddComponent<Marker>();
    for (auto _ : state) benchmark::DoNotOptimize(obj->GetComponent<Marker>());
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_GetComponentByType);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    BenchRatio::PrintRatio(times, "BM_PlayerLoopFrame", "BM_PlainVirtualLoop", 3.0,
                           "frame / plain virtual loop, per component");
    return 0;
}
