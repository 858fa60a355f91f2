// The physics layer against bare Bullet on the same scenes:
//  - 500 boxes falling onto a floor and settling, 1,000 fixed steps;
//  - 100,000 ray casts against 1,000 static boxes;
//  - one fixed step of a street: 5,000 static props and 8 cars (compound dynamic bodies) whose
//    poses code writes every step, with every object a root or under two levels of parents.
// Both sides use the same Bullet configuration, so the difference is the layer's own work
// (transform sync, contact bookkeeping, filtering, hit conversion). Target: under 25 % overhead.
#include "bench/BenchEngine.h"
#include "bench/BenchRatio.h"
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Builds each scene twice from the same generated data, once as engine objects and once in a
// hand-made Bullet world, times both and prints the ratios. The generators return plain vectors
// from fixed seeds, so the two sides get equal input. The engine side works on process-wide state
// that FreshEngine is called around, while the Bullet side keeps its whole world in a local
// object. The scenes are built outside the timed part, then stepped or ray cast inside it. main
// looks the results up by benchmark name, so a renamed benchmark must be renamed there too.
constexpr int kBodies = 500;
constexpr int kSteps = 1000;
constexpr float kStep = 0.02f;
constexpr int kStatics = 1000;
constexpr int kRays = 100000;
constexpr float kRayLength = 30;

// A small deterministic generator so both sides see the same scene and rays.
struct Lcg {
    uint32_t s = 12345;
    // The state wraps modulo 2^32. Dropping the low 8 bits leaves a 24-bit number, which a float
    // holds exactly, so dividing by 2^24 gives a value from 0 up to but not including 1.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    // Linear mapping of one draw: Range(-20, 20) turns a draw of 0.25 into -10. Each call advances
    // the state, so adding or reordering calls changes everything generated after it.
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// pos is the centre and size the full edge lengths; the Bullet side halves size because btBoxShape
// takes half extents.
struct PropBox {
    Engine::Vector3 pos;
    Engine::Quaternion rot;
    Engine::Vector3 size;
};

// Stacks the boxes in five layers of 10 by 10, 1.5 apart. Box 237 has x = 7, z = 3, y = 2 and so
// starts at (3.75, 4, -2.25).
std::vector<PropBox> FallingBoxes() {
    std::vector<PropBox> out;
    Lcg rng;
    for (int i = 0; i < kBodies; ++i) {
        int x = i % 10, z = (i / 10) % 10, y = i / 100;
        Engine::Vector3 p{(x - 4.5f) * 1.5f, 1.0f + y * 1.5f, (z - 4.5f) * 1.5f};
        // C++ leaves the order of these three draws to the compiler, so the tilts may differ
        // between builds, but both sides call this same function and get the same boxes.
        out.push_back({p, Engine::Quaternion::Euler(rng.Range(-20, 20), rng.Range(0, 90), rng.Range(-20, 20)), {1, 1, 1}});
    }
    return out;
}

std::vector<PropBox> StaticBoxes() {
    std::vector<PropBox> out;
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
        // The direction comes from a cube around zero, so it can be almost zero and have no usable
        // direction. Anything shorter than 0.01 (squared, 1e-4) becomes the x axis before it is
        // normalized.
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
    // Members are built in this order because the dispatcher needs config and the world needs the
    // four before it. The world keeps plain pointers to them, so they must also outlive it, which
    // the reverse order of destruction gives.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Collision objects point at their shapes without owning them. With shapes declared before
    // objects, the objects are destroyed first.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Lets Bullet refresh bounding boxes of active objects only, so the sleeping static boxes
        // cost nothing there on each step.
        world.setForceUpdateAllAabbs(false);
    }
    // objects is destroyed before world, so everything has to leave the world here, while the
    // pointers are still valid. Going from the end keeps the remaining indices right as the array
    // shrinks.
    ~BareWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = world.getCollisionObjectArray()[i];
            // upcast gives null for a plain collision object. Rigid bodies need their own removal
            // call because the dynamics world lists them separately as well.
            if (auto* b = btRigidBody::upcast(o))
                world.removeRigidBody(b);
            else
                world.removeCollisionObject(o);
        }
    }
    void AddStatic(const PropBox& b) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(Bt(b.rot), Bt(b.pos)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Group 1 with mask -1 meets every group, and AddBody uses the same pair, so falling boxes
        // collide with the floor and with each other.
        world.addCollisionObject(o.get(), 1, -1);
        // A sleeping object is passed over when bounding boxes are refreshed. Its box was already
        // computed when it was added, and it doesn't move afterwards.
        o->forceActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(o));
    }
    void AddBody(const PropBox& b) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size) * 0.5f));
        btVector3 inertia;
        // A dynamic body needs an inertia to be able to turn. For mass 1 and a unit cube this
        // gives about 1/6 on each axis.
        shapes.back()->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(Bt(b.rot), Bt(b.pos)));
        // Bullet scales the velocity by (1 - damping) to the power of the time step, so this value
        // makes angular speed decay as exp(-0.05 t), a factor of about 0.999 for a 0.02 s step.
        body->setDamping(0, 1.0f - std::exp(-0.05f));
        world.addRigidBody(body.get(), 1, -1);
        objects.push_back(std::move(body));
    }
};

// Centre at -0.5 and thickness 1 put the top face at y = 0. The stack's outer centres lie at 6.75,
// well inside the floor's half width of 20.
const PropBox kFloor{{0, -0.5f, 0}, Engine::Quaternion::Identity(), {40, 1, 40}};

// Without a Rigidbody the box is the counterpart of AddStatic, with one that of AddBody.
void MakeEngineBox(const PropBox& b, bool dynamic) {
    auto o = Engine::SceneObject::Create("box");
    o->transform()->SetPositionAndRotation(b.pos, b.rot);
    o->AddComponent<Engine::BoxCollider>()->SetSize(b.size);
    if (dynamic) o->AddComponent<Engine::Rigidbody>();
}

void BM_Settle_Layer(benchmark::State& state) {
    auto boxes = FallingBoxes();
    for (auto _ : state) {
        // A settled pile can't be reused, so each iteration rebuilds the scene with the clock
        // stopped. The 1,000 steps that follow simulate 20 seconds.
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
        // With zero substeps Bullet advances by exactly the given time in one step, with no
        // accumulator or interpolation, which matches one fixed step of the engine.
        for (int i = 0; i < kSteps; ++i) w->world.stepSimulation(kStep, 0, kStep);
        // Tearing the world down is kept out of the measurement too; otherwise w would be
        // destroyed at the end of the iteration with the clock running.
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Settle_Bullet)->Unit(benchmark::kMillisecond)->Iterations(3);

// Hit counts of the latest round on each side, printed by main so that the amounts of work can be
// compared. A count stays 0 if its benchmark was filtered out.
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
    // This world is never stepped: adding an object already enters its bounding box in the
    // broadphase, which is all a ray test needs.
    BareWorld w;
    for (auto& b : StaticBoxes()) w.AddStatic(b);
    auto rays = Rays();
    for (auto _ : state) {
        int hits = 0;
        for (auto& r : rays) {
            // Bullet takes the two ends of a segment where the layer takes a direction and a
            // length. The directions are unit vectors, so both rays are 30 long.
            btVector3 from = Bt(r.from), to = from + Bt(r.dir) * kRayLength;
            // The callback remembers the closest hit so far, so each ray needs a new one.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            w.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        g_bulletHits = hits;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Raycast_Bullet)->Unit(benchmark::kMillisecond);

// ---- a street: many still props, a few driven cars ----

constexpr int kProps = 5000;
constexpr int kCars = 8;
constexpr float kPropSpacing = 6;
// 75 by 75 gives 5,625 cells, so up to 625 can be skipped before the street falls short of kProps.
constexpr int kPropGrid = 75;  // cells per side; those on the cars' rings stay empty
constexpr float kRingRadius = 12;
constexpr float kCarMass = 1200;
// Wheel centres sit 0.3 below the car's origin, at 0.7 - 0.3 = 0.4, which is the wheel radius, so
// the spheres just touch y = 0.
constexpr float kCarHeight = 0.7f;  // wheels on the floor
constexpr float kTurnRate = 1.0f;  // rad/s around each ring
const Engine::Vector3 kChassis{1.8f, 0.8f, 4.0f};
constexpr float kWheelRadius = 0.4f;
const Engine::Vector3 kWheels[4] = {
    {-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
const PropBox kStreetFloor{{0, -0.5f, 0}, Engine::Quaternion::Identity(), {500, 1, 500}};

// Four columns and two rows, 80 apart and centred on the origin. Car 5 is in column 1, row 1 and
// gets (-40, 0, 40). The integer division picks the row, so more than eight cars would add rows
// off centre.
Engine::Vector3 RingCentre(int car) {
    return {((car % 4) - 1.5f) * 80.0f, 0, ((car / 4) - 0.5f) * 80.0f};
}

std::vector<PropBox> StreetProps() {
    std::vector<PropBox> out;
    Lcg rng;
    rng.s = 4242;
    // Centres the grid: -0.5 * 6 * 74 = -222, so cells run from -222 to 222 and fit on the
    // 500-wide floor.
    const float origin = -0.5f * kPropSpacing * (kPropGrid - 1);
    for (int i = 0; i < kPropGrid * kPropGrid && static_cast<int>(out.size()) < kProps; ++i) {
        Engine::Vector3 p{origin + (i % kPropGrid) * kPropSpacing, 0, origin + (i / kPropGrid) * kPropSpacing};
        bool onRing = false;
        // p.y is still 0 here, like the centres, so this is a distance on the ground. The 17
        // leaves room for a prop's corner (up to 2.12 from its centre) and a car's corner (about
        // 2.19 from its own), so no prop stands in a car's path.
        for (int c = 0; c < kCars; ++c)
            onRing = onRing || Engine::Vector3::Distance(p, RingCentre(c)) < kRingRadius + 5;
        if (onRing) continue;
        Engine::Vector3 size{rng.Range(1, 3), rng.Range(1, 3), rng.Range(1, 3)};
        p.y = size.y * 0.5f;
        out.push_back({p, Engine::Quaternion::Euler(0, rng.Range(0, 90), 0), size});
    }
    return out;
}

// Where code puts car i on its ring at step k: driving forward around it.
void CarPose(int car, int64_t step, Engine::Vector3& pos, Engine::Quaternion& rot) {
    // Cars start 0.8 rad apart in phase and advance 0.02 rad per step. The modulo bounds the angle
    // near 2,000 rad, where a float still resolves a single step.
    float a = car * 0.8f + kTurnRate * kStep * static_cast<float>(step % 100000);
    Engine::Vector3 c = RingCentre(car);
    pos = {c.x + kRingRadius * std::cos(a), kCarHeight, c.z + kRingRadius * std::sin(a)};
    // The car moves along (-sin a, 0, cos a), which is the local z axis turned by -a about y. At a
    // = 0 it stands on the +x side of its ring and faces +z.
    rot = Engine::Quaternion::Euler(0, -a * Engine::Mathf::Rad2Deg, 0);
}

// Bare Bullet: props in the static group, cars as the layer builds them (a compound of a box
// and four spheres), poses written and read straight on the bodies.
struct BareStreet : BareWorld {
    // Borrowed pointers; the bodies are owned by objects in the base.
    std::vector<btRigidBody*> cars;
    std::vector<btTransform> poses;
    int64_t step = 0;

    BareStreet() {
        AddProp(kStreetFloor);
        for (auto& p : StreetProps()) AddProp(p);
        for (int i = 0; i < kCars; ++i) AddCar(i);
        poses.resize(cars.size());
    }
    void AddProp(const PropBox& b) {
        shapes.push_back(std::make_unique<btBoxShape>(Bt(b.size) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(Bt(b.rot), Bt(b.pos)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Static objects don't pair with each other. Every prop rests on the floor, so without
        // this mask the broadphase would keep about 5,000 useless pairs.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        o->forceActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(o));
    }
    void AddCar(int i) {
        auto compound = std::make_unique<btCompoundShape>(true, 5);
        // The compound doesn't own its children, so the box and the spheres go into shapes beside
        // it.
        shapes.push_back(std::make_unique<btBoxShape>(Bt(kChassis) * 0.5f));
        compound->addChildShape(btTransform::getIdentity(), shapes.back().get());
        for (auto& w : kWheels) {
            shapes.push_back(std::make_unique<btSphereShape>(kWheelRadius));
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(w)), shapes.back().get());
        }
        btVector3 inertia;
        // The inertia is derived from the compound's bounds, so all children must be in place
        // first.
        compound->calculateLocalInertia(kCarMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, compound.get(), inertia);
        shapes.push_back(std::move(compound));
        auto body = std::make_unique<btRigidBody>(info);
        Engine::Vector3 p;
        Engine::Quaternion q;
        CarPose(i, 0, p, q);
        body->setWorldTransform(btTransform(Bt(q), Bt(p)));
        body->setDamping(0, 1.0f - std::exp(-0.05f));
        // Without explicit filters Bullet gives a dynamic body the default group and a mask of
        // everything, so cars meet props, floor and each other.
        world.addRigidBody(body.get());
        cars.push_back(body.get());
        objects.push_back(std::move(body));
    }
    void Step() {
        // Counting up first makes the first call use step 1, since construction already placed the
        // cars at step 0. LayerStreet counts the same way, which keeps the two streets on equal
        // poses.
        ++step;
        for (size_t i = 0; i < cars.size(); ++i) {
            Engine::Vector3 p;
            Engine::Quaternion q;
            CarPose(static_cast<int>(i), step, p, q);
            btTransform pose(Bt(q), Bt(p));
            cars[i]->setWorldTransform(pose);
            // Bullet holds a separate transform for interpolation, which would otherwise keep the
            // previous pose until the step updates it.
            cars[i]->setInterpolationWorldTransform(pose);
            // A body that has gone to sleep would be left out of the step, so each car is forced
            // awake after its pose is written.
            cars[i]->activate(true);
        }
        world.stepSimulation(kStep, 0, kStep);
        for (size_t i = 0; i < cars.size(); ++i) poses[i] = cars[i]->getWorldTransform();
    }
};

// The same street in the engine. Parented: props in 5 districts of 10 blocks, cars under one
// traffic root, every parent posed (moved and turned) so children convert through it.
struct LayerStreet {
    // Plain pointers into the engine's scene, so they must not be used once the scene is replaced.
    std::vector<Engine::Transform*> cars;
    int64_t step = 0;

    explicit LayerStreet(bool parented) {
        MakeEngineBox(kStreetFloor, false);
        std::vector<Engine::Transform*> blocks;
        if (parented)
            for (int d = 0; d < 5; ++d) {
                auto district = Engine::SceneObject::Create("district");
                district->transform()->SetPositionAndRotation({d * 7.0f - 14, 0.25f, 3},
                                                              Engine::Quaternion::Euler(0, d * 17.0f, 0));
                for (int b = 0; b < 10; ++b) {
                    auto block = Engine::SceneObject::Create("block", district->transform());
                    // The local -0.25 cancels the district's height of 0.25, and the parents only
                    // turn about y, so every block ends at height 0.
                    block->transform()->SetLocalPosition({b * 3.0f, -0.25f, -b * 2.0f});
                    block->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, b * -11.0f, 0));
                    blocks.push_back(block->transform());
                }
            }
        auto props = StreetProps();
        for (size_t i = 0; i < props.size(); ++i) {
            // Props are dealt out in turn, 100 to a block: prop 137 goes to block 37, the eighth
            // of the fourth district. In the flat case the parent is null.
            auto o = Engine::SceneObject::Create("prop", parented ? blocks[i % blocks.size()] : nullptr);
            // The pose is set in world space after the parent is chosen, so a prop stands in the
            // same place in both variants.
            o->transform()->SetPositionAndRotation(props[i].pos, props[i].rot);
            o->AddComponent<Engine::BoxCollider>()->SetSize(props[i].size);
        }
        Engine::Transform* traffic = nullptr;
        if (parented) {
            traffic = Engine::SceneObject::Create("traffic")->transform();
            traffic->SetPositionAndRotation({5, 0, -3}, Engine::Quaternion::Euler(0, 30, 0));
        }
        for (int i = 0; i < kCars; ++i) {
            auto car = Engine::SceneObject::Create("car", traffic);
            Engine::Vector3 p;
            Engine::Quaternion q;
            CarPose(i, 0, p, q);
            car->transform()->SetPositionAndRotation(p, q);
            car->AddComponent<Engine::BoxCollider>()->SetSize(kChassis);
            for (auto& w : kWheels) {
                // Wheels are child objects with only a collider. The single Rigidbody is on the
                // car, matching the one compound body of the bare side.
                auto wheel = Engine::SceneObject::Create("wheel", car->transform());
                wheel->transform()->SetLocalPosition(w);
                wheel->AddComponent<Engine::SphereCollider>()->SetRadius(kWheelRadius);
            }
            car->AddComponent<Engine::Rigidbody>()->SetMass(kCarMass);
            cars.push_back(car->transform());
        }
    }
    void Step() {
        ++step;
        for (size_t i = 0; i < cars.size(); ++i) {
            Engine::Vector3 p;
            Engine::Quaternion q;
            CarPose(static_cast<int>(i), step, p, q);
            cars[i]->SetPositionAndRotation(p, q);
        }
        Engine::PlayerLoop::Step(kStep);
    }
};

// Untimed steps that let the first contacts and pairs form, so that the timing covers a running
// street.
constexpr int kWarmSteps = 20;

void BM_Street_Layer(benchmark::State& state) {
    BenchEngine::FreshEngine();
    {
        // The inner block ends the street's life before FreshEngine runs again, so its transform
        // pointers don't outlast the scene.
        LayerStreet street(state.range(0) != 0);
        for (int i = 0; i < kWarmSteps; ++i) street.Step();
        for (auto _ : state) street.Step();
    }
    BenchEngine::FreshEngine();
}
// The argument selects flat (0) or parented (1) and is appended to the name, giving the /0 and /1
// that main looks up.
BENCHMARK(BM_Street_Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Street_Bullet(benchmark::State& state) {
    BareStreet street;
    for (int i = 0; i < kWarmSteps; ++i) street.Step();
    for (auto _ : state) street.Step();
    benchmark::DoNotOptimize(street.poses.data());
}
BENCHMARK(BM_Street_Bullet)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchEngine::FreshEngine();
    auto times = BenchRatio::RunAll(argc, argv);
    BenchRatio::PrintRatio(times, "BM_Settle_Layer", "BM_Settle_Bullet", 1.25, "settle 500 bodies, layer / bare Bullet");
    BenchRatio::PrintRatio(times, "BM_Raycast_Layer", "BM_Raycast_Bullet", 1.25, "100,000 ray casts, layer / bare Bullet");
    BenchRatio::PrintRatio(times, "BM_Street_Layer/0", "BM_Street_Bullet", 1.25,
                           "street step, flat, layer / bare Bullet");
    // Bullet has no hierarchy, so the parented street is compared with the same bare run as the
    // flat one.
    BenchRatio::PrintRatio(times, "BM_Street_Layer/1", "BM_Street_Bullet", 1.25,
                           "street step, under parents, layer / bare Bullet");
    std::printf("ray hits: layer %d, bare Bullet %d\n", g_layerHits, g_bulletHits);
    return 0;
}
