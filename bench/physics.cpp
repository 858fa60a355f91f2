// The physics layer against bare Bullet on the same scenes:
//  - 500 boxes falling onto a floor and settling, 1,000 fixed steps;
//  - 100,000 ray casts against 1,000 static boxes.
// Both sides use the same Bullet configuration, so the difference is the layer's own work
// (transform sync, contact bookkeeping, filtering, hit conversion). Target: under 25 % overhead.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kBodies = 500;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr int kStatics = 1000;
constexpr int kRays = 100000;
constexpr float kRayLength = 30;

// A small deterministic generator so both sides see the same scene and rays.
struct Lcg {
    uint32_t s = 12345;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct BoxSpec {
    Engine::Vector3 pos;
    Engine::Quaternion rot;
    Engine::Vector3 size;
};

std::vector<BoxSpec> FallingBoxes() {
    std::vector<BoxSpec> out;
    Lcg rng;
    for (int i = 0; i < kBodies; ++i) {
        int x = i % 10, z = (i / 10) % 10, y = i / 100;
        Engine::Vector3 p{(x - 4.5f) * 1.5f, 1.0f + y * 1.5f, (z - 4.5f) * 1.5f};
        out.push_back({p, Engine::Quaternion::Euler(rng.Range(-20, 20), rng.Range(0, 90), rng.Range(-20, 20)), {1, 1, 1}});
    }
    return out;
}

std::vector<BoxSpec> StaticBoxes() {
    std::vector<BoxSpec> out;
    Lcg rng;
    for (int i = 0; i < kStatics; ++i)
        out.push_back({{rng.Range(-50, 50), rng.Range(0, 20), rng.Range(-50, 50)},
                       Engine::Quaternion::Euler(0, rng.Range(0, 90), 0),
                       {rng.Range(1, 3), rng.Range(1, 3), rng.Range(1, 3)}});
    return out;
}

struct RaySpec {
    Engine::Vector3 from, dir;
};

std::vector<RaySpec> Rays() {
    std::vector<RaySpec> out;
    Lcg rng;
    rng.s = 777;
    for (int i = 0; i < kRays; ++i) {
        Engine::Vector3 d{rng.Range(-1, 1), rng.Range(-1, 1), rng.Range(-1, 1)};
        if (d.SqrMagnitude() < 1e-4f) d = {1, 0, 0};
        out.push_back({{rng.Range(-50, 50), rng.Range(0, 20), rng.Range(-50, 50)}, d.Normalized()});
    }
    return out;
}

btVector3 Bt(Engine::Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }

// Bare Bullet set up the way the physics layer sets up its world.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
    }
    ~BareWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = world.getCollisionObjectArray()[i];
            if (auto* b = btRigidBody::upcast(o))
                world.removeRigidBody(b);
            else
                world.removeCollisionObject(o);
        }
    }
    void AddStatic(const BoxSpec& b) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(Bt(b.rot), Bt(b.pos)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(o.get(), 1, -1);
        o->forceActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(o));
    }
    void AddBody(const BoxSpec& b) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size) * 0.5f));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(Bt(b.rot), Bt(b.pos)));
        body->setDamping(0, 1.0f - std::exp(-0.05f));
        world.addRigidBody(body.get(), 1, -1);
        objects.push_back(std::move(body));
    }
};

const BoxSpec kFloor{{0, -0.5f, 0}, Engine::Quaternion::Identity(), {40, 1, 40}};

void MakeEngineBox(const BoxSpec& b, bool dynamic) {
    auto o = Engine::SceneObject::Create("box");
    o->transform()->SetPositionAndRotation(b.pos, b.rot);
    o->AddComponent<Engine::BoxCollider>()->SetSize(b.size);
    if (dynamic) o->AddComponent<Engine::Rigidbody>();
}

void BM_Settle_Layer(benchmark::State& state) {
    auto boxes = FallingBoxes();
    for (auto _ : state) {
        state.PauseTiming();
        BenchEngine::FreshEngine();
        MakeEngineBox(kFloor, false);
        for (auto& b : boxes) MakeEngineBox(b, true);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) Engine::PlayerLoop::Step(kStep);
    }
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_Settle_Layer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Settle_Bullet(benchmark::State& state) {
    auto boxes = FallingBoxes();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<BareWorld>();
        w->AddStatic(kFloor);
        for (auto& b : boxes) w->AddBody(b);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w->world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Settle_Bullet)->Unit(benchmark::kMillisecond)->Iterations(3);

int g_layerHits = 0, g_bulletHits = 0;

void BM_Raycast_Layer(benchmark::State& state) {
    BenchEngine::FreshEngine();
    for (auto& b : StaticBoxes()) MakeEngineBox(b, false);
    auto rays = Rays();
    Engine::RaycastHit hit;
    Engine::Physics::Raycast({0, 100, 0}, {0, -1, 0}, hit);  // places the colliders
    for (auto _ : state) {
        int hits = 0;
        for (auto& r : rays) hits += Engine::Physics::Raycast(r.from, r.dir, hit, kRayLength);
        g_layerHits = hits;
        benchmark::DoNotOptimize(hits);
    }
    BenchEngine::FreshEngine();
}
BENCHMARK(BM_Raycast_Layer)->Unit(benchmark::kMillisecond);

void BM_Raycast_Bullet(benchmark::State& state) {
    BareWorld w;
    for (auto& b : StaticBoxes()) w.AddStatic(b);
    auto rays = Rays();
    for (auto _ : state) {
        int hits = 0;
        for (auto& r : rays) {
            btVector3 from = Bt(r.from), to = from + Bt(r.dir) * kRayLength;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            w.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        g_bulletHits = hits;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Raycast_Bullet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    BenchRatio::PrintRatio(times, "BM_Settle_Layer", "BM_Settle_Bullet", 1.25, "settle 500 bodies, layer / bare Bullet");
    BenchRatio::PrintRatio(times, "BM_Raycast_Layer", "BM_Raycast_Bullet", 1.25, "100,000 ray casts, layer / bare Bullet");
    std::printf("ray hits: layer %d, bare Bullet %d\n", g_layerHits, g_bulletHits);
    return 0;
}
