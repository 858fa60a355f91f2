/*
 * Runs the scene-object pool through a real starter scene. The fixture loads scene 1, fetches the
 * pool from the Core and keeps a "car" template, and that template pointer is the key for the pool
 * calls. A test first registers the template, then takes and returns copies, checking idle counts,
 * parents and active flags. Poolable components write what they see into shared noted lines, which
 * Take() hands over and empties, so a test drains them before the step it wants to check.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "framework/core/Core.h"
#include "framework/core/IPoolable.h"
#include "framework/pools/PoolSceneObject.h"
#include "framework/testing/StarterScene.h"
#include "framework/tests/TestSupport.h"

using namespace Halcyra;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;

namespace {

// The first poolable component of a spawned object: notes how it stands when taken into use.
class Spawned : public Engine::Component, public IPoolable {
public:
    // Reads the object's state at the moment of the call, so the noted line shows whether the pool
    // prepares a copy before or after it activates and detaches it.
    void OnCreate() override {
        Note(std::string("OnCreate active=") + (gameObject()->ActiveSelf() ? "yes" : "no") +
             " parent=" + (transform()->Parent() != nullptr ? transform()->Parent()->Name() : "none"));
    }
    void ReturnToPool() override {}
};

// A second poolable component, which the pool must leave alone.
class AlsoPoolable : public Engine::Component, public IPoolable {
public:
    // A call here would add a second line and break the exact comparison with the single expected
    // one.
    void OnCreate() override { Note("second OnCreate"); }
    void ReturnToPool() override {}
};

class ScenePoolTest : public FrameworkTesting::FrameworkTest {
protected:
    // The order matters: the scene must be registered under its index before it is loaded, and
    // "Pools" and the pool can be looked up only after the load has run the starter.
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkTesting::StarterScene{}.Register(1);
        FrameworkTesting::LoadStarterScene(1);
        pools = Engine::Find::ByName("Pools");
        pool = Core::Get<Pools::PoolSceneObject>();
        // Spawned is added before AlsoPoolable, which makes it the first poolable component and so
        // the one whose OnCreate the pool calls.
        Engine::Templates::Register("car", [](Engine::SceneObject& root) {
            root.AddComponent<Spawned>();
            root.AddComponent<AlsoPoolable>();
        });
        car = Engine::Templates::Get("car");
    }
    Engine::SceneObject* pools = nullptr;
    Pools::PoolSceneObject* pool = nullptr;
    Engine::SceneObject* car = nullptr;
};

}  // namespace

TEST_F(ScenePoolTest, TheStarterMadePoolParksUnderPools) {
    ASSERT_NE(pools, nullptr);
    ASSERT_NE(pool, nullptr);
    // Registering makes the two copies at once, so they are already inactive children of "Pools"
    // before anything is taken.
    pool->Register(car, 2);
    EXPECT_EQ(pool->IdleCount(car), 2u);
    ASSERT_EQ(pools->ChildCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(pools->GetChild(i)->ActiveSelf());
}

TEST_F(ScenePoolTest, TemplateNeverRegisteredGivesNothing) {
    // The template exists but is unknown to the pool. Register(car, 0) would be enough to change
    // the result: it makes no copy either, yet lets GetInstance make one on demand.
    EXPECT_FALSE(pool->GetInstance(car));
    EXPECT_EQ(pools->ChildCount(), 0) << "no copy is made for it";
}

TEST_F(ScenePoolTest, RegisteringTheSameTemplateTwiceAddsToOneStack) {
    pool->Register(car, 2);
    pool->Register(car, 3);
    // A count of zero is accepted and leaves the stack as it was: 2 + 3 + 0 = 5.
    pool->Register(car, 0);
    EXPECT_EQ(pool->IdleCount(car), 5u);
}

// A copy made because the stack ran dry is prepared exactly like a reused one.
TEST_F(ScenePoolTest, EveryCopyHandedOutIsPreparedInTheSameOrder) {
    // One idle copy serves the first row. It is not returned, so the second row finds the stack
    // empty and forces a new copy.
    pool->Register(car, 1);
    // Drops whatever was noted up to here, so that the first comparison sees the lines of
    // GetInstance alone.
    Take();
    const Lines prepared{"OnCreate active=no parent=Pools"};
    struct Row {
        const char* proves;
    } rows[] = {{"reused from the stack"}, {"made because the stack is empty"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.proves);
        Engine::Ref<Engine::SceneObject> copy = pool->GetInstance(car);
        ASSERT_TRUE(copy);
        EXPECT_EQ(Take(), prepared) << "OnCreate of the first poolable component only, while parked";
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), nullptr);
        // Having no parent is not enough: the copy must be a root of the scene that holds "Pools".
        EXPECT_EQ(copy->GetScene(), pools->GetScene());
    }
}

TEST_F(ScenePoolTest, ObjectThePoolDidNotMakeIsParkedButNeverHandedOut) {
    // With an empty stack, a stranger wrongly pushed onto it would be the very next object handed
    // out.
    pool->Register(car, 0);
    auto stranger = Engine::SceneObject::Create("stranger");
    pool->ReturnInstance(stranger.Get());
    EXPECT_FALSE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->Parent(), pools);
    Engine::Ref<Engine::SceneObject> copy = pool->GetInstance(car);
    EXPECT_NE(copy.Get(), stranger.Get());
    EXPECT_FALSE(pool->IsIdle(stranger.Get()));
}

TEST_F(ScenePoolTest, ReturnedCopyGoesBackToItsTemplatesStackFromTheCopyAlone) {
    Engine::Templates::Register("bike", [](Engine::SceneObject& root) { root.AddComponent<Spawned>(); });
    Engine::SceneObject* bike = Engine::Templates::Get("bike");
    // Both stacks start empty, so after the return the counts 1 and 0 show which template the copy
    // was traced back to.
    pool->Register(car, 0);
    pool->Register(bike, 0);
    Engine::Ref<Engine::SceneObject> copy = pool->GetInstance(bike);
    pool->ReturnInstance(copy.Get());
    EXPECT_EQ(pool->IdleCount(bike), 1u);
    EXPECT_EQ(pool->IdleCount(car), 0u);
    EXPECT_EQ(pool->GetInstance(bike), copy);
}

TEST_F(ScenePoolTest, TakenCopyKeepsItsWorldPoseAndReturnedOneKeepsItsLocalPose) {
    // The offset under "Pools" tells world and local pose apart: local (1, 2, 3) becomes world
    // (101, 2, 3), which the copy keeps when it is detached.
    pools->transform()->SetPosition({100, 0, 0});
    car->transform()->SetLocalPosition({1, 2, 3});
    pool->Register(car, 1);
    Engine::Ref<Engine::SceneObject> copy = pool->GetInstance(car);
    EXPECT_EQ(copy->transform()->Position(), (Engine::Vector3{101, 2, 3}))
        << "where it stood under Pools, until its user places it";

    // The copy is a root here, so this is its world position too. Parking keeps the local numbers,
    // and the world position moves to 100 + 7 = 107.
    copy->transform()->SetLocalPosition({7, 8, 9});
    pool->ReturnInstance(copy.Get());
    EXPECT_EQ(copy->transform()->LocalPosition(), (Engine::Vector3{7, 8, 9}));
    EXPECT_EQ(copy->transform()->Position(), (Engine::Vector3{107, 8, 9}));
}

TEST_F(ScenePoolTest, MissingOrDestroyedObjectsAreNeitherParkedNorKept) {
    pool->Register(car, 0);
    pool->ReturnInstance(nullptr);
    Engine::Ref<Engine::SceneObject> copy = pool->GetInstance(car);
    Engine::Object::Destroy(copy.Get());
    // The Ref is tested after a loop step, by which time the destruction has gone through and it
    // reads as empty.
    loop.Step();
    ASSERT_FALSE(copy);
    EXPECT_EQ(pool->IdleCount(car), 0u);
}

// Idle copies die with the scene that holds "Pools"; the pool passes over them.
TEST_F(ScenePoolTest, IdleCopiesDestroyedWithTheirSceneArePassedOver) {
    pool->Register(car, 2);
    // Counting down keeps the remaining indexes valid whether or not a destroyed child leaves the
    // list at once.
    for (int i = pools->ChildCount() - 1; i >= 0; --i) Engine::Object::Destroy(pools->GetChild(i));
    loop.Step();
    Engine::Ref<Engine::SceneObject> copy = pool->GetInstance(car);
    ASSERT_TRUE(copy) << "a new copy is made instead";
    EXPECT_EQ(pool->IdleCount(car), 0u);
}
