/*
 * Checks how a FactorySpawn turns ids into pooled copies of templates, called directly or through
 * the FactorySpawnExtenstion front end. The fixture prepares two templates and one factory before
 * a scene exists. A test then fills the factory's Nodes and starts the scene, which registers the
 * factory and makes its advance copies. After that the tests spawn and return copies and read the
 * idle counts of the scene's PoolSceneObject, where an idle count goes down when a copy is taken
 * and up when it is parked again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/InitFactoriesSystem.h"
#include "framework/factories/ScenePoolable.h"
#include "framework/pools/PoolSceneObject.h"
#include "framework/tests/factories/SceneFixture.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Halcyra::Core;
using Halcyra::FactorySpawn;
using Halcyra::Enums::ObjectsId;
using Halcyra::Extensions::FactorySpawnExtenstion;

// A pooled widget: counts the hand-outs it was prepared for.
class Widget : public Halcyra::Entities::ScenePoolable {
public:
    void OnCreate() override { ++created; }
    int created = 0;
};

// Sits on no template here, so asking a spawned copy for it always fails.
class Marker : public Engine::Component {};

// Compares by distance, because scales and positions worked out through a parent can carry
// rounding errors.
bool Near(Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-4f; }

class FactorySpawnTest : public FrameworkTesting::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        widget = NewTemplate("Widget", [](Engine::SceneObject& root) { root.AddComponent<Widget>(); });
        plain = NewTemplate("Plain", [](Engine::SceneObject&) {});
        factory = NewAsset<FactorySpawn>();
    }
    // Nodes must be filled before this call: the advance copies are made while the scene starts,
    // from the nodes present then.
    void Start() { LoadScene({factory}); }
    // Looked up at each call, so that after a second LoadScene the tests read the new scene's pool
    // and not a kept pointer.
    static Halcyra::Pools::PoolSceneObject* Pool() { return Core::Get<Halcyra::Pools::PoolSceneObject>(); }

    Engine::SceneObject* widget = nullptr;
    Engine::SceneObject* plain = nullptr;
    std::shared_ptr<FactorySpawn> factory;
};

TEST_F(FactorySpawnTest, WakingMakesTheAdvanceCopiesBeforeRegistrationReturns) {
    // The last number of a node is how many copies are made in advance: 2 for the widget, none for
    // the plain template.
    factory->Nodes = {{"", ObjectsId::TuningWidget, widget, 2}, {"", ObjectsId::CarDummy, plain, 0},
                      {"", ObjectsId::Wheel0, nullptr, 5}};
    Start();
    EXPECT_EQ(Pool()->IdleCount(widget), 2u);
    // Known with no copy yet: the first spawn makes one.
    EXPECT_TRUE(Pool()->IsRegistered(plain));
    EXPECT_EQ(Pool()->IdleCount(plain), 0u);
    EXPECT_NE(factory->Spawn(ObjectsId::CarDummy, Vector3::Zero(), Quaternion::Identity(), nullptr), nullptr);
    // The node without a template is skipped; spawning its id gives null.
    EXPECT_EQ(factory->Spawn(ObjectsId::Wheel0, nullptr, Vector3::One()), nullptr);
    // Registering again adds copies instead of topping up to the number: 2 idle plus 2 more make
    // 4.
    factory->RegisterObjects();
    EXPECT_EQ(Pool()->IdleCount(widget), 4u);
}

TEST_F(FactorySpawnTest, SpawnPlacesTheCopyAsEachFormSays) {
    factory->Nodes = {{"", ObjectsId::TuningWidget, widget, 1}};
    Start();
    auto parent = Engine::SceneObject::Create("Parent");
    // The parent stands off the origin and is scaled, so world and local values differ and a
    // mix-up of the two shows in the results.
    parent->transform()->SetPosition({1, 2, 3});
    parent->transform()->SetLocalScale({2, 2, 2});
    const Quaternion turned = Quaternion::Euler({0, 90, 0});

    // One form takes a world pose and an optional parent, the other a parent and a local scale.
    // Under the parent scaled by 2, the pose form still ends at (5, 0, 0) with world scale 1,
    // while the other form ends at the parent's position with scale 3 * 2 = 6.
    struct Row {
        const char* what;
        bool underParentForm;
        bool withParent;
        Vector3 expectedWorldPosition;
        Vector3 expectedWorldScale;
    } rows[] = {
        {"pose under a parent scaled by 2", false, true, {5, 0, 0}, {1, 1, 1}},  // world scale stays 1
        {"pose without a parent", false, false, {5, 0, 0}, {1, 1, 1}},           // at the scene root
        {"under the parent", true, true, {1, 2, 3}, {6, 6, 6}},                  // local scale 3 on top of 2
        {"under no parent", true, false, {0, 0, 0}, {3, 3, 3}},                  // root, origin, given scale
    };
    for (const Row& row : rows) {
        Engine::Transform* p = row.withParent ? parent->transform() : nullptr;
        Engine::SceneObject* copy = row.underParentForm ? factory->Spawn(ObjectsId::TuningWidget, p, {3, 3, 3})
                                                        : factory->Spawn(ObjectsId::TuningWidget, {5, 0, 0}, turned, p);
        ASSERT_NE(copy, nullptr) << row.what;
        EXPECT_TRUE(copy->ActiveInHierarchy()) << row.what;
        EXPECT_EQ(copy->transform()->Parent(), p) << row.what;
        EXPECT_TRUE(Near(copy->transform()->Position(), row.expectedWorldPosition)) << row.what;
        EXPECT_TRUE(Near(copy->transform()->LossyScale(), row.expectedWorldScale)) << row.what;
        // Gives the single advance copy back, so the next row is served by a copy that was already
        // placed and not by a fresh one.
        factory->ReturnInstance(copy);
    }
}

// GetTemplate and the pose form stop at the first node with the id, even if it has no template.
// The form under a parent goes on to the node that has one.
TEST_F(FactorySpawnTest, DuplicateIdsUseTheFirstNodeExceptUnderAParent) {
    // The first node of the id has no template; the second has one.
    factory->Nodes = {{"", ObjectsId::Pavo, nullptr, 0}, {"", ObjectsId::Pavo, widget, 1}};
    Start();
    EXPECT_EQ(factory->GetTemplate(ObjectsId::Pavo), nullptr);
    EXPECT_EQ(factory->Spawn(ObjectsId::Pavo, Vector3::Zero(), Quaternion::Identity(), nullptr), nullptr);
    // A null parent still selects the form under a parent, since the argument types pick the
    // overload and not the pointer's value.
    Engine::SceneObject* copy = factory->Spawn(ObjectsId::Pavo, nullptr, Vector3::One());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Widget>(), nullptr);
    // An id no node has takes nothing from the pool.
    const size_t idle = Pool()->IdleCount(widget);
    EXPECT_EQ(factory->Spawn(ObjectsId::Zenith, nullptr, Vector3::One()), nullptr);
    EXPECT_EQ(Pool()->IdleCount(widget), idle);
}

TEST_F(FactorySpawnTest, TypedSpawnWithoutTheComponentGivesNullAndLeavesTheCopyPlaced) {
    factory->Nodes = {{"", ObjectsId::Ridge, widget, 1}};
    Start();
    // The copy is taken and placed before its component is looked up. The caller gets null, yet
    // the idle count drops from 1 to 0.
    EXPECT_EQ(FactorySpawnExtenstion::Spawn<Marker>(this, ObjectsId::Ridge, Vector3{4, 0, 0}), nullptr);
    EXPECT_EQ(Pool()->IdleCount(widget), 0u);
    // The pool is empty by now, so this copy is newly made. Its count of 1 shows that OnCreate ran
    // once for this hand-out.
    auto* spawned = FactorySpawnExtenstion::Spawn<Widget>(this, ObjectsId::Ridge);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->created, 1);
    EXPECT_EQ(FactorySpawnExtenstion::GetTemplate<Widget>(this, ObjectsId::Ridge), widget->GetComponent<Widget>());
}

TEST_F(FactorySpawnTest, ReturnToPoolByReferenceClearsTheVariableOnlyWhenItActed) {
    factory->Nodes = {{"", ObjectsId::TuningWidget, widget, 1}};
    Start();
    Engine::Ref<Engine::SceneObject> copy = FactorySpawnExtenstion::Spawn(this, ObjectsId::TuningWidget, nullptr);
    // Kept apart because ReturnToPool clears the variable, and the parked object is still to be
    // looked at.
    Engine::SceneObject* raw = copy.Get();
    ASSERT_NE(raw, nullptr);
    FactorySpawnExtenstion::ReturnToPool(this, copy);
    EXPECT_EQ(copy.Raw(), nullptr);
    EXPECT_FALSE(raw->ActiveSelf());
    EXPECT_EQ(Pool()->IdleCount(widget), 1u);
    // The second call finds it missing and does nothing.
    FactorySpawnExtenstion::ReturnToPool(this, copy);
    EXPECT_EQ(Pool()->IdleCount(widget), 1u);

    // A component variable: the same, through its scene object.
    Widget* component = FactorySpawnExtenstion::Spawn<Widget>(this, ObjectsId::TuningWidget, nullptr);
    FactorySpawnExtenstion::ReturnToPool(this, component);
    EXPECT_EQ(component, nullptr);
    // Still 1: the spawn took the parked copy and the return put the same one back, so no second
    // copy was made.
    EXPECT_EQ(Pool()->IdleCount(widget), 1u);
}

TEST_F(FactorySpawnTest, ReturnToPoolWithoutAFactoryClearsTheVariableAndLeavesTheObject) {
    // No module is given, so the Core has no FactorySpawn for the front end to find.
    LoadScene({});
    Engine::SceneObject* object = Engine::SceneObject::Create("Loose").Get();
    Engine::SceneObject* variable = object;
    EXPECT_EQ(FactorySpawnExtenstion::Spawn(this, ObjectsId::TuningWidget, nullptr), nullptr);
    FactorySpawnExtenstion::ReturnToPool(this, variable);
    EXPECT_EQ(variable, nullptr);
    EXPECT_TRUE(object->ActiveSelf());
}

TEST_F(FactorySpawnTest, PoolablesGiveThemselvesBackAndClearPoolablesEmptiesTheList) {
    // With no advance copies, the three spawns below each make one, and the 3 idle copies at the
    // end are exactly those returned.
    factory->Nodes = {{"", ObjectsId::TuningWidget, widget, 0}};
    Start();
    std::vector<Engine::Ref<Widget>> widgets;
    for (int i = 0; i < 3; ++i)
        widgets.emplace_back(FactorySpawnExtenstion::Spawn<Widget>(this, ObjectsId::TuningWidget, nullptr));
    // A null entry must be passed over without stopping the clearing or adding to the idle count.
    widgets.emplace_back(nullptr);
    Extensions::PoolablesExtensions::ClearPoolables(widgets);
    EXPECT_TRUE(widgets.empty());
    EXPECT_EQ(Pool()->IdleCount(widget), 3u);
    Extensions::PoolablesExtensions::ClearPoolables(widgets);
    EXPECT_TRUE(widgets.empty());
}

TEST_F(FactorySpawnTest, TheSameFactoryFillsEachScenesPoolAnew) {
    factory->Nodes = {{"", ObjectsId::TuningWidget, widget, 2}};
    Start();
    // The second scene replaces the first and has its own pool. The count is 2 and not 4, as
    // nothing is carried over from the first scene.
    LoadScene({factory}, 1);
    ASSERT_NE(Pool(), nullptr);
    EXPECT_EQ(Pool()->IdleCount(widget), 2u);
}

// The front end finds a factory in the Core by the type FactorySpawn. A wrapper registered under
// its own type can spawn when called directly but stays out of the front end's reach.
TEST_F(FactorySpawnTest, TheFrontEndNeverReachesTheWrapperAndInitFactoriesTakesTheFirstOfAType) {
    auto wrapper = NewAsset<Halcyra::FactorySpawnWrapper>();
    wrapper->Nodes = {{"", ObjectsId::TuningWidget, widget, 1}};
    LoadScene({wrapper});
    EXPECT_NE(wrapper->Spawn(ObjectsId::TuningWidget, nullptr, Vector3::One()), nullptr);
    EXPECT_EQ(FactorySpawnExtenstion::Spawn(this, ObjectsId::TuningWidget, nullptr), nullptr);

    auto first = std::make_shared<FactorySpawn>("First");
    auto second = std::make_shared<FactorySpawn>("Second");
    Engine::Assets::Add(first, "Factories/First");
    Engine::Assets::Add(second, "Factories/Second");
    // The fixture's factory is an asset too, but was added without a path. The system picks the
    // one added first under Factories.
    Core::Instance()->Add<Halcyra::Systems::InitFactoriesSystem>();
    EXPECT_EQ(Core::Get<FactorySpawn>(), first.get());
}

}  // namespace
