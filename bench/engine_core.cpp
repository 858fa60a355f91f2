// One player-loop frame over 10,000 updating components against a plain loop of virtual calls
// over the same number of objects; the same frame while one object is spawned and one returned;
// component lookup by type against the framework's Core lookup.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "framework/core/Core.h"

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

class Marker final : public Engine::Component {};
class Other : public Engine::Component {};

// What the framework's Core holds in the reference lookup.
struct ServiceA {};
struct ServiceB {};
struct ServiceC {};
struct ServiceD {};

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

// The steady frame of the spawn benchmark: the same scene, nothing made or destroyed.
void BM_FrameSteady(benchmark::State& state) {
    BenchEngine::FreshEngine();
    for (int i = 0; i < kCount; ++i) Engine::SceneObject::Create("s")->AddComponent<Spinner>();
    auto source = Engine::SceneObject::CreateDetached("shot");
    source->AddComponent<Spinner>();
    Engine::PlayerLoop::Step(1.0f / 60.0f);
    for (auto _ : state) Engine::PlayerLoop::Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kCount);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_FrameSteady);

// A pool's frame: one object is copied from a template and the previous one is destroyed.
void BM_FrameSpawnAndReturn(benchmark::State& state) {
    BenchEngine::FreshEngine();
    for (int i = 0; i < kCount; ++i) Engine::SceneObject::Create("s")->AddComponent<Spinner>();
    auto source = Engine::SceneObject::CreateDetached("shot");
    source->AddComponent<Spinner>();
    Engine::PlayerLoop::Step(1.0f / 60.0f);
    Engine::Ref<Engine::SceneObject> previous;
    for (auto _ : state) {
        if (previous) Engine::Object::Destroy(previous.Get());
        previous = Engine::Instantiate(source.get());
        Engine::PlayerLoop::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_FrameSpawnAndReturn);

// The same under a parent half-way through the scene, so the lists change in their middle.
void BM_FrameSpawnAndReturnMidScene(benchmark::State& state) {
    BenchEngine::FreshEngine();
    Engine::SceneObject* parent = nullptr;
    for (int i = 0; i < kCount; ++i) {
        auto o = Engine::SceneObject::Create("s");
        o->AddComponent<Spinner>();
        if (i == kCount / 2) parent = o.Get();
    }
    auto source = Engine::SceneObject::CreateDetached("shot");
    source->AddComponent<Spinner>();
    Engine::PlayerLoop::Step(1.0f / 60.0f);
    Engine::Ref<Engine::SceneObject> previous;
    for (auto _ : state) {
        if (previous) Engine::Object::Destroy(previous.Get());
        previous = Engine::Instantiate(source.get(), parent->transform());
        Engine::PlayerLoop::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_FrameSpawnAndReturnMidScene);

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

// The reference lookup: an exact type in the Core, which holds four objects as the object holds
// four components.
void BM_CoreGetByType(benchmark::State& state) {
    BenchEngine::FreshEngine();
    auto core = Halcyra::Core::Create();
    core->Add(std::make_shared<ServiceA>());
    core->Add(std::make_shared<ServiceB>());
    core->Add(std::make_shared<ServiceC>());
    core->Add(std::make_shared<ServiceD>());
    for (auto _ : state) benchmark::DoNotOptimize(Halcyra::Core::Get<ServiceD>());
    core.reset();
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_CoreGetByType);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    BenchRatio::PrintRatio(times, "BM_PlayerLoopFrame", "BM_PlainVirtualLoop", 3.0,
                           "frame / plain virtual loop, per component");
    BenchRatio::PrintRatio(times, "BM_FrameSpawnAndReturn", "BM_FrameSteady", 1.5,
                           "frame spawning and returning one / steady frame");
    BenchRatio::PrintRatio(times, "BM_FrameSpawnAndReturnMidScene", "BM_FrameSteady", 1.5,
                           "the same, spawned mid-scene / steady frame");
    BenchRatio::PrintRatio(times, "BM_GetComponentByType", "BM_CoreGetByType", 2.0,
                           "GetComponent<T> (4 components) / Core::Get<T>");
    return 0;
}
