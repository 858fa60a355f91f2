/*
 * Checks the rules of the pools: what they make in advance or on demand, in which order they hand
 * it out, and that an object returned twice is kept once. Small test pools number or mark what
 * they make, so a test can tell from an Id or a note which instance came out and when it was
 * prepared. The shared pools come from the Core, which is why the fixture starts a whole scene
 * first. Notes gather until Take empties them, and an empty result is used to show that no
 * OnCreate ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/EntitiesManager.h"
#include "framework/pools/ComplexPool.h"
#include "framework/pools/Pool.h"
#include "framework/pools/PoolComponents.h"
#include "framework/pools/PoolSceneObject.h"
#include "framework/pools/SimpleScenePool.h"
#include "framework/testing/StarterScene.h"
#include "framework/tests/TestSupport.h"
#include "framework/timers/ManagerTimers.h"
#include "framework/timers/Timer.h"

using namespace Halcyra;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;

namespace {

// A pooled plain object without a mark of its own: the pool tracks it by address.
class Widget : public IPoolable {
public:
    // The default of -1 cannot be mistaken for an instance made by CountingPool, whose numbers
    // start at 0.
    explicit Widget(int id = -1) : Id(id) {}
    void OnCreate() override { Note("OnCreate " + std::to_string(Id)); }
    // Does nothing, so these tests return a widget by calling the pool.
    void ReturnToPool() override {}
    int Id;
};

// The same, carrying its own idle mark.
class MarkedWidget : public Widget, public Pools::PoolMark {
public:
    using Widget::Widget;
};

// Numbers its instances in the order it makes them. The counter is both the number made so far and
// the next Id: the first instance gets 0 and leaves the counter at 1.
template <class W>
class CountingPool : public Pools::Pool<W> {
public:
    int made = 0;

protected:
    typename Pools::Pool<W>::Handle CreateInstance() override { return std::make_shared<W>(made++); }
};

// A pooled scene component that notes where it stands when taken into use.
class Gadget : public Engine::Component, public IPoolable {
public:
    // The state is read inside the call, so the note shows whether the pool prepares an object
    // before or after it activates and detaches it.
    void OnCreate() override {
        Note(std::string("OnCreate active=") + (gameObject()->ActiveSelf() ? "yes" : "no") +
             " parent=" + (transform()->Parent() != nullptr ? transform()->Parent()->Name() : "none"));
    }
    void ReturnToPool() override {}
};

class GadgetPool : public Pools::SimpleScenePool<Gadget> {
public:
    using SimpleScenePool::SimpleScenePool;

protected:
    Handle CreateInstance() override {
        auto object = Engine::SceneObject::Create("gadget");
        // Away from the origin, so that a position lost while parking or detaching would be
        // noticed.
        object->transform()->SetPosition({5, 5, 5});
        return Engine::Ref<Gadget>(object->AddComponent<Gadget>());
    }
};

struct DataBase : ::Components::DataComponent<DataBase> {
    int Value = 0;
};
// Can be stored as its base type as well as its own, which lets the tests ask which type a
// ComplexPool files it under.
struct DataDerived : DataBase {};
struct DataOther : ::Components::DataComponent<DataOther> {
    // Leaves a note, so a pool that calls OnCreate gives itself away.
    void OnCreate() override { Note("DataOther.OnCreate"); }
};

class TestComplexPool : public Pools::ComplexPool {};

// A scene started like a game scene: every framework manager is in the Core.
class PoolsTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkTesting::StarterScene{}.Register(1);
        FrameworkTesting::LoadStarterScene(1);
        // Looked up only after the scene is loaded. The scene pools park their idle objects under
        // it.
        pools = Engine::Find::ByName("Pools");
    }
    Engine::SceneObject* pools = nullptr;
};

}  // namespace

TEST_F(PoolsTest, RegisterOfZeroMakesNothingAndAnEmptyPoolMakesAndWakesANewInstance) {
    CountingPool<Widget> pool;
    // Zero and negative counts are accepted and make nothing.
    pool.Register(0);
    pool.Register(-3);
    EXPECT_EQ(pool.made, 0);
    EXPECT_EQ(pool.Stack().Count(), 0u);
    // With nothing idle the pool makes an instance and calls its OnCreate before handing it over.
    auto widget = pool.GetInstance();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Id, 0);
    EXPECT_EQ(Take(), (Lines{"OnCreate 0"}));
}

TEST_F(PoolsTest, PoolHandsOutTheMostRecentlyReturnedFirstAndGrowsOnDemand) {
    CountingPool<Widget> pool;
    // Makes 0, 1 and 2, with 2 on top. The first two calls take 2 and 1, and returning 2 puts it
    // above 0. So 2 comes out again, then 0, and with the stack empty the next one made is 3.
    pool.Register(3);
    EXPECT_TRUE(Take().empty()) << "registered instances are not taken into use";
    auto two = pool.GetInstance();
    auto one = pool.GetInstance();
    pool.ReturnInstance(two);
    EXPECT_EQ(pool.GetInstance(), two);
    EXPECT_EQ(pool.GetInstance()->Id, 0);
    EXPECT_EQ(pool.GetInstance()->Id, 3) << "made on demand when the stack is empty";
    EXPECT_EQ(one->Id, 1);
}

// Every pool shape: the second return of one object leaves the pool exactly as the first did,
// and the object is never handed out twice.
TEST_F(PoolsTest, SecondReturnOfOneObjectToAnyPoolChangesNothing) {
    // Each row returns one object more than once in its own way and checks the count.
    struct Row {
        const char* proves;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"Pool<T> of unmarked objects",
         [] {
             CountingPool<Widget> pool;
             auto widget = pool.GetInstance();
             pool.ReturnInstance(widget);
             pool.ReturnInstance(widget);
             EXPECT_EQ(pool.Stack().Count(), 1u);
             EXPECT_EQ(pool.GetInstance(), widget);
             // The stack is empty again here, so a new widget must be made. A second entry for the
             // first widget would have handed it out twice.
             EXPECT_NE(pool.GetInstance(), widget);
         }},
        {"Pool<T> of objects carrying their mark",
         [] {
             CountingPool<MarkedWidget> pool;
             auto widget = pool.GetInstance();
             pool.ReturnInstance(widget);
             pool.ReturnInstance(widget);
             // The mark is set by the return and cleared by the hand-out. It must follow both, or
             // a later return would be wrongly ignored or accepted.
             EXPECT_TRUE(widget->IsIdleInPool());
             EXPECT_EQ(pool.Stack().Count(), 1u);
             EXPECT_EQ(pool.GetInstance(), widget);
             EXPECT_FALSE(widget->IsIdleInPool());
             EXPECT_NE(pool.GetInstance(), widget);
         }},
        {"ComplexPool, under the same type and then under another",
         [] {
             TestComplexPool pool;
             auto data = std::make_shared<DataDerived>();
             pool.ReturnInstance<DataDerived>(data);
             pool.ReturnInstance<DataDerived>(data);
             // The object is already idle under DataDerived, so a return under another type is
             // refused too: the counts stay at 1 and 0.
             pool.ReturnInstance<DataBase>(data);
             EXPECT_EQ(pool.Count<DataDerived>(), 1u);
             EXPECT_EQ(pool.Count<DataBase>(), 0u);
         }},
        {"the component pool, through the component's own ReturnToPool",
         [] {
             auto* pool = Core::Get<Pools::PoolComponents>();
             auto data = std::make_shared<DataOther>();
             // Dispose followed by ReturnToPool must leave a single entry.
             data->Dispose();
             data->ReturnToPool();
             EXPECT_EQ(pool->Count<DataOther>(), 1u);
         }},
        {"the entity pool, through the entity's own ReturnToPool",
         [] {
             auto* manager = Core::Get<Entities::EntitiesManager>();
             auto entity = manager->GetEntity();
             entity->ReturnToPool();
             entity->ReturnToPool();
             // The third return goes straight to the manager, past the entity's own method. One
             // entity was taken and one is back, so the count is 25 and not 26 or 27.
             manager->ReturnSubject(entity);
             EXPECT_EQ(manager->Pool().Stack().Count(), 25u);
             EXPECT_EQ(manager->GetEntity(), entity);
             EXPECT_NE(manager->GetEntity(), entity);
         }},
        {"the timer pool, through the timer's own ReturnToPool",
         [] {
             auto* timers = Core::Get<Managers::ManagerTimers>();
             // Playing an action takes a timer from the pool. The three returns below put it back
             // once, which brings the count to 2000.
             auto timer = timers->PlayAction([] {}, 1.0f, false);
             timer->ReturnToPool();
             timer->ReturnToPool();
             timers->ReturnInstance(timer);
             EXPECT_EQ(timers->Pool()->Stack().Count(), 2000u);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.proves);
        row.run();
    }
    // Drops the notes that the rows left behind.
    Take();
}

TEST_F(PoolsTest, SecondReturnToAScenePoolDoesNotEvenParkTheObject) {
    auto crate = Engine::SceneObject::Create("crate");
    auto* sceneObjects = Core::Get<Pools::PoolSceneObject>();
    // Makes the template known without a copy, so the first take has to make one.
    sceneObjects->Register(crate.Get(), 0);
    GadgetPool gadgets(pools->transform());

    // Hides the difference between the two pools: one is asked by template and gives scene
    // objects, the other gives components. The same steps can then run on both.
    struct Row {
        const char* proves;
        std::function<Engine::SceneObject*()> take;
        std::function<void(Engine::SceneObject*)> give;
        std::function<size_t()> idle;
    } rows[] = {
        {"PoolSceneObject", [&] { return sceneObjects->GetInstance(crate.Get()).Get(); },
         [&](Engine::SceneObject* o) { sceneObjects->ReturnInstance(o); },
         [&] { return sceneObjects->IdleCount(crate.Get()); }},
        {"SimpleScenePool", [&] { return gadgets.GetInstance()->gameObject(); },
         [&](Engine::SceneObject* o) {
             gadgets.ReturnInstance(Engine::Ref<Gadget>(o->GetComponent<Gadget>()));
         },
         [&] { return gadgets.Stack().Count(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.proves);
        Engine::SceneObject* object = row.take();
        ASSERT_NE(object, nullptr);
        row.give(object);
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(object->Parent(), pools);
        // Moved by hand while idle: a second return must not park it again.
        object->SetParent(nullptr);
        // Active and without a parent is the opposite of parked, so if the second return did any
        // parking, one of the two checks after it would fail.
        object->SetActive(true);
        row.give(object);
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_EQ(object->Parent(), nullptr);
        EXPECT_EQ(row.idle(), 1u);
    }
    Take();
}

// Identity, never equality: entities with the same id (ids repeat across scenes) are two objects.
TEST_F(PoolsTest, EntitiesEqualByIdAreKeptApartByThePool) {
    auto* here = Core::Get<Entities::EntitiesManager>();
    auto local = here->GetEntity();
    // Another manager, as a second scene's would be: its first entity has the same id.
    Entities::EntitiesManager other;
    // Called by hand, because this manager is not part of a started scene.
    other.OnAwake();
    auto foreign = other.GetEntity();
    ASSERT_EQ(foreign->Id(), local->Id());
    // The two are equal by Equals, so a pool that compared in that way would take the second
    // return for a repeat and drop it.
    ASSERT_TRUE(local->Equals(foreign.get()));

    here->ReturnSubject(local);
    here->ReturnSubject(foreign);
    // One entity was taken from the 25 and two were given back, so 24 + 2 = 26. The last one
    // returned comes out first.
    EXPECT_EQ(here->Pool().Stack().Count(), 26u);
    EXPECT_EQ(here->GetEntity(), foreign);
    EXPECT_EQ(here->GetEntity(), local);
}

TEST_F(PoolsTest, ComplexPoolKeepsObjectsUnderTheTypeTheCallerNames) {
    TestComplexPool pool;
    auto derived = std::make_shared<DataDerived>();
    derived->Value = 7;
    // The type named in the call decides, not the type of the object, so this goes under DataBase.
    pool.ReturnInstance<DataBase>(derived);
    EXPECT_EQ(pool.Count<DataDerived>(), 0u);
    auto asDerived = pool.GetInstance<DataDerived>();
    EXPECT_NE(asDerived, derived) << "returned as the base type, never handed out for its own type";
    auto asBase = pool.GetInstance<DataBase>();
    EXPECT_EQ(asBase, derived);
    EXPECT_EQ(asBase->Value, 7) << "what comes back is not reset";
}

TEST_F(PoolsTest, ComplexPoolRegisterAddsNewObjectsAndLeavesTheGivenOneOut) {
    TestComplexPool pool;
    auto given = std::make_shared<DataOther>();
    // The given object only accompanies the call: three new ones are made and it is not stored
    // itself.
    pool.Register<DataOther>(given, 3);
    // A null object with a count of zero is accepted and adds nothing.
    pool.Register<DataOther>(nullptr, 0);
    EXPECT_EQ(pool.Count<DataOther>(), 3u);
    // Three calls empty the pool, so the given object would have to turn up if it had been stored.
    for (int i = 0; i < 3; ++i) EXPECT_NE(pool.GetInstance<DataOther>(), given);
    EXPECT_FALSE(pool.IsIdle(given.get()));
    EXPECT_TRUE(Take().empty()) << "a complex pool calls no OnCreate";
}

TEST_F(PoolsTest, ComplexPoolClearForgetsEveryIdleObject) {
    TestComplexPool pool;
    auto data = std::make_shared<DataOther>();
    pool.ReturnInstance<DataOther>(data);
    pool.Clear();
    EXPECT_EQ(pool.Count<DataOther>(), 0u);
    // Clearing must take the idle mark off as well. With the mark left on, the return below would
    // count as a repeat and be ignored.
    EXPECT_FALSE(data->IsIdleInPool());
    pool.ReturnInstance<DataOther>(data);
    EXPECT_EQ(pool.GetInstance<DataOther>(), data) << "a forgotten object can be kept again";
}

TEST_F(PoolsTest, SimpleScenePoolPreparesBeforeItDetachesAndParksBeforeItPushes) {
    GadgetPool pool(pools->transform());
    // Moves the parent off the origin, so that keeping local values in place of world values would
    // shift the object by 10 along x.
    pools->transform()->SetPosition({10, 0, 0});
    pool.Register(1);
    Engine::SceneObject* parked = pool.Stack().Top()->gameObject();
    EXPECT_FALSE(parked->ActiveSelf());
    EXPECT_EQ(parked->Parent(), pools);
    const Engine::Vector3 world = parked->transform()->Position();

    auto gadget = pool.GetInstance();
    // Still inactive and under its parent when OnCreate runs, so the preparation comes before the
    // object is detached and switched on.
    EXPECT_EQ(Take(), (Lines{"OnCreate active=no parent=Pools"}));
    EXPECT_TRUE(gadget->gameObject()->ActiveSelf());
    EXPECT_EQ(gadget->transform()->Parent(), nullptr);
    EXPECT_EQ(gadget->transform()->Position(), world) << "detached keeping its world position";

    gadget->transform()->SetPosition({1, 2, 3});
    // Parking sets the parent again, and the object must stay at (1, 2, 3) in the world although
    // the parent stands at x = 10.
    pool.ReturnInstance(gadget);
    EXPECT_EQ(gadget->transform()->Position(), (Engine::Vector3{1, 2, 3}))
        << "parked keeping its world position";
    EXPECT_FALSE(gadget->gameObject()->ActiveSelf());
}
