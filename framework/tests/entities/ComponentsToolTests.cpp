/*
 * Follows data components between holders and the component pool of the current Core. The fixture
 * registers two starter scenes and loads the first, so a test begins with a Core and its pool.
 * ComponentsTool keeps the pool it has found until the next scene load, which makes the order of
 * loading, creating a Core and asking for the pool matter. Identity of instances is the main
 * measure: the tests compare pointers to tell a pooled component from a new one or from the
 * holder's own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/entities/ComponentsTool.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/DataTransform.h"
#include "framework/entities/EntitiesExtensions.h"
#include "framework/entities/Entity.h"
#include "framework/pools/PoolComponents.h"
#include "framework/testing/StarterScene.h"
#include "framework/tests/TestSupport.h"

using namespace Halcyra;
using Extensions::ComponentsTool;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;
using Halcyra::Components::DataTransform;
using Halcyra::Components::DataTransformWrapper;

namespace {

// OnCreate leaves a note so that a test can prove it was not called. The default of 40 tells a
// fresh component from one that comes back with changed fuel.
struct DataFuel : ::Components::DataComponent<DataFuel> {
    void OnCreate() override { Note("DataFuel.OnCreate"); }
    float Litres = 40.0f;
};

class ComponentsToolTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkTesting::StarterScene{}.Register(1);
        // The second scene is there for the test that switches from one Core to another.
        FrameworkTesting::StarterScene{}.Register(2);
        FrameworkTesting::LoadStarterScene(1);
    }
};

}  // namespace

// The returned instance and the one in the holder can differ. A caller that needs the component in
// the holder has to ask the holder for it, as a change to the returned one may go nowhere.
TEST_F(ComponentsToolTest, AddComponentFromPoolReturnsTheInstanceWhateverTheHolderDid) {
    auto pooled = std::make_shared<DataTransform>();
    struct Row {
        const char* proves;
        bool withPool;
        bool withHolder;
        bool holderHasOne;
        bool expectPooled;  // else a new instance
        bool expectAdded;
    } rows[] = {
        {"holder without one: the pooled instance is added", true, true, false, true, true},
        {"holder that has one: the pooled instance is returned, the holder keeps its own", true, true, true,
         true, false},
        {"no holder: the pooled instance, added nowhere", true, false, false, true, false},
        {"no component pool: a new instance, added nowhere", false, true, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.proves);
        // Loading again gives each row a new Core and pool, so the instance handed back below does
        // not meet leftovers of the row before.
        FrameworkTesting::LoadStarterScene(1);
        if (row.withPool) {
            ComponentsTool::ReturnToPool<DataTransform>(pooled);
        } else {
            // This Core has no component pool. Nothing may ask for Pool() between the load and
            // this call, since a pool already found would stay cached and the row would not test
            // its case.
            Core::Create();
            ASSERT_EQ(ComponentsTool::Pool(), nullptr);
        }
        auto holder = EntitiesExtensions::GetNewEntity(nullptr);
        if (row.withPool == false) holder = std::make_shared<Entities::Entity>(0, 10);
        auto own = std::make_shared<DataTransform>();
        if (row.holderHasOne) holder->Add<DataTransform>(own);

        auto got =
            ComponentsTool::AddComponentFromPool<DataTransform>(row.withHolder ? holder.get() : nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got == pooled, row.expectPooled);
        // The holder is looked at even in the row that passes null, to show that it was left
        // alone.
        EXPECT_EQ(holder->Get<DataTransform>() == got.get(), row.expectAdded);
        if (row.holderHasOne) {
            // Writing to the returned instance and finding the holder's own still empty shows that
            // the two are separate objects.
            got->Value = Engine::SceneObject::Create("elsewhere")->transform();
            EXPECT_EQ(holder->Get<DataTransform>(), own.get());
            EXPECT_FALSE(own->Value) << "changes to the returned instance do not reach the holder";
        }
    }
}

TEST_F(ComponentsToolTest, DisposedComponentComesBackWithItsValuesAndNoOnCreate) {
    auto fuel = ComponentsTool::GetInstanceFromPool<DataFuel>();
    fuel->Litres = 3.5f;
    // Dispose hands the component back as it is. The next user gets 3.5 litres and not the default
    // 40, so values that matter have to be set again after taking a component from the pool.
    fuel->Dispose();
    auto again = ComponentsTool::GetInstanceFromPool<DataFuel>();
    EXPECT_EQ(again, fuel);
    EXPECT_EQ(again->Litres, 3.5f);
    // Entities take from the same pool.
    fuel->Dispose();
    auto entity = EntitiesExtensions::GetNewEntity(nullptr);
    EXPECT_EQ(entity->Add<DataFuel>(), fuel);
    EXPECT_TRUE(Take().empty()) << "nothing calls OnCreate of a data component";
}

TEST_F(ComponentsToolTest, SceneEndGivesTheCoresDataComponentsBackToThePool) {
    auto* core = Core::Instance();
    auto fuel = core->Add<DataFuel>();
    // The pool is fetched before the Core is disposed and is used after it, so the check does not
    // depend on finding it through a Core that has ended.
    auto* pool = ComponentsTool::Pool();
    core->Dispose();
    EXPECT_EQ(pool->Count<DataFuel>(), 1u);
    EXPECT_EQ(pool->GetInstance<DataFuel>(), fuel);
}

// In the additive case the first scene stays loaded, so its Core is not simply gone: the newer one
// has to take over.
TEST_F(ComponentsToolTest, EverySceneLoadSwitchesToThePoolOfTheNewestCore) {
    struct Row {
        const char* proves;
        Engine::LoadSceneMode mode;
    } rows[] = {{"single load", Engine::LoadSceneMode::Single},
                {"additive load", Engine::LoadSceneMode::Additive}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.proves);
        FrameworkTesting::LoadStarterScene(1);
        // Asking here fills the cache, so the second call can only give another pool if the load
        // in between dropped it.
        auto* first = ComponentsTool::Pool();
        ASSERT_EQ(first, Core::Get<Pools::PoolComponents>());
        FrameworkTesting::LoadStarterScene(2, row.mode);
        auto* second = ComponentsTool::Pool();
        EXPECT_NE(second, first);
        EXPECT_EQ(second, Core::Get<Pools::PoolComponents>());
    }
}

TEST_F(ComponentsToolTest, CachedPoolIsKeptUntilTheNextSceneLoad) {
    auto* cached = ComponentsTool::Pool();
    // A Core made outside a scene load (no load reported): the cache stays.
    auto newer = Core::Create();
    // The newer Core has a pool of its own, so the unchanged answer below comes from the cache and
    // not from a lack of choice.
    newer->Add<Pools::PoolComponents>();
    EXPECT_EQ(ComponentsTool::Pool(), cached);
}

TEST_F(ComponentsToolTest, WrapperAddsItsDataUnderItsTypeAndACopyCarriesItsOwnData) {
    auto object = Engine::SceneObject::Create("car");
    auto* wrapper = object->AddComponent<DataTransformWrapper>();
    // The reference has to point at the object's own transform before the copy is made; that is
    // what the last check follows into the copy.
    wrapper->Data()->Value = object->transform();
    auto entity = EntitiesExtensions::GetNewEntity(nullptr);
    // Link gives the entity the wrapper's own data object, not a duplicate, so later changes
    // through either are seen by both. Linking to null afterwards leaves that link in place.
    wrapper->Link(entity.get());
    wrapper->Link(nullptr);
    EXPECT_EQ(entity->Get<DataTransform>(), wrapper->Data().get());

    Engine::Ref<Engine::SceneObject> copy = Engine::Instantiate(object.Get());
    auto* copied = copy->GetComponent<DataTransformWrapper>();
    ASSERT_NE(copied->Data(), nullptr);
    // Shared data would let one car move the other, so the copy needs its own instance.
    EXPECT_NE(copied->Data(), wrapper->Data());
    EXPECT_EQ(copied->Data()->Value.Get(), copy->transform())
        << "a reference inside the copy points at the copy";
}
