/*
 * Checks spawning of objects that load over several frames, and their release. A spawn shows a
 * marker effect at once, loads the object, then hands the marker back and reports through one of
 * two callbacks; an id the factory does not list fails inside the call. Callbacks capture locals
 * by reference, so a test must step the loop while those locals are alive. Order is checked
 * through the lines that Note collects and Take returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Time.h"
#include "engine/render/AssetLoader.h"
#include "framework/core/Core.h"
#include "framework/entities/Entity.h"
#include "framework/factories/Effects.h"
#include "framework/factories/FactoryFX.h"
#include "framework/factories/FactorySpawnLoadable.h"
#include "framework/factories/FactorySpawnLoadableExtensions.h"
#include "framework/factories/ScenePoolable.h"
#include "framework/tests/factories/SceneFixture.h"
#include "framework/timers/ManagerTimers.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;
using Halcyra::FactorySpawnLoadable;
using Halcyra::Enums::ObjectsId;
using Halcyra::Loadables::FactorySpawnLoadableExtensions;

bool Near(Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-4f; }

// Notes when it is woken and at what scale.
class Body : public Halcyra::Entities::ScenePoolable {
public:
    // The number is written with six decimals, as std::to_string does for floating point, and the
    // tests compare these lines in full.
    void OnCreate() override { Note("OnCreate at scale " + std::to_string(transform()->LocalScale().x)); }
};

class FactorySpawnLoadableTest : public FrameworkTesting::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        NewTemplate("Car", [](Engine::SceneObject& root) { root.AddComponent<Body>(); });
        // The marker's lifetime of 60 s is far longer than the loads below, so a marker that
        // vanishes was handed back and did not run out.
        Engine::SceneObject* marker =
            NewTemplate("Marker", [](Engine::SceneObject& root) { root.AddComponent<Framework::FX::TemporaryFX>()->lifetime = 60; });
        effects = NewAsset<Halcyra::FactoryFX>();
        effects->Nodes = {{"", Halcyra::Enums::EffectsId::LoadingEffect, marker->GetComponent<Framework::FX::EffectBase>(), 1}};
        factory = NewAsset<FactorySpawnLoadable>();
        // Three cases come from this list: Pavo loads the template above, Zenith names one that
        // does not exist and so fails during loading, and an id left out fails before any load.
        factory->Nodes = {{"", ObjectsId::Pavo, {"Car"}}, {"", ObjectsId::Zenith, {"Missing"}}};
        LoadScene({effects, factory});
    }
    // The loading effects out of the pool right now.
    static std::vector<Engine::SceneObject*> ShownMarkers() {
        std::vector<Engine::SceneObject*> shown;
        for (auto* effect : Engine::Find::AllOfType<Framework::FX::EffectBase>()) shown.push_back(effect->gameObject());
        return shown;
    }

    std::shared_ptr<Halcyra::FactoryFX> effects;
    std::shared_ptr<FactorySpawnLoadable> factory;
};

TEST_F(FactorySpawnLoadableTest, AnUnknownIdFailsAtOnceWithoutAnEffect) {
    bool done = false;
    bool failed = false;
    FactorySpawnLoadableExtensions::SpawnLoadable(
        this, ObjectsId::Ridge, nullptr, [&](Engine::SceneObject*) { done = true; }, [&] { failed = true; });
    // Checked before any frame is stepped, so the failure has to be reported inside the call.
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ShownMarkers().empty());
    // Gives a stray load time to finish before done is checked.
    loop.Frames(3);
    EXPECT_FALSE(done);
}

TEST_F(FactorySpawnLoadableTest, UnderAParentTheMarkerStandsOnItsUpAxisAndTheObjectArrivesAsItsChild) {
    auto parent = Engine::SceneObject::Create("Lift");
    parent->transform()->SetPosition({2, 0, 0});
    // A quarter turn about z lays the parent's up axis along world x, so the marker stands near (2
    // - 0.45, 0, 0) = (1.55, 0, 0). An offset along the world's up would give (2, 0.45, 0) and
    // fail.
    parent->transform()->SetRotation(Quaternion::Euler({0, 0, 90}));
    Engine::SceneObject* arrived = nullptr;
    FactorySpawnLoadableExtensions::SpawnLoadable(
        this, ObjectsId::Pavo, parent->transform(), [&](Engine::SceneObject* obj) { arrived = obj; }, nullptr);
    // Taken before the first frame, so the marker must be there as soon as the call returns.
    auto shown = ShownMarkers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Near(shown[0]->transform()->LocalPosition(), {0, 0.45f, 0}));
    EXPECT_TRUE(Near(shown[0]->transform()->Position(), Vector3(2, 0, 0) + parent->transform()->Up() * 0.45f));
    ASSERT_TRUE(loop.RunUntil([&] { return arrived != nullptr; }, 10));
    EXPECT_EQ(arrived->transform()->Parent(), parent->transform());
    // The offset belongs to the marker; the object itself lands on the parent's origin.
    EXPECT_TRUE(Near(arrived->transform()->Position(), {2, 0, 0}));
    EXPECT_TRUE(ShownMarkers().empty());
    EXPECT_EQ(Take(), (Lines{"OnCreate at scale 1.000000"}));
}

TEST_F(FactorySpawnLoadableTest, TheScaleComesAfterOnCreateAndBeforeOnDone) {
    std::string seen;
    FactorySpawnLoadableExtensions::SpawnLoadable(
        this, ObjectsId::Pavo, nullptr, Vector3{3, 3, 3},
        [&](Engine::SceneObject* obj) { Note("done at scale " + std::to_string(obj->transform()->LocalScale().x)); },
        nullptr);
    // The whole list is compared after the load, so a wrong order or a second call fails as well
    // as a wrong scale.
    loop.Frames(3);
    EXPECT_EQ(Take(), (Lines{"OnCreate at scale 1.000000", "done at scale 3.000000"}));
}

TEST_F(FactorySpawnLoadableTest, AFailedLoadHandsTheMarkerBackAndCallsOnFailed) {
    Engine::Testing::LogCapture quiet;
    // A counter and not a flag, so that a failure reported twice would be seen.
    int failed = 0;
    bool done = false;
    FactorySpawnLoadableExtensions::SpawnLoadable(
        this, ObjectsId::Zenith, Vector3::Zero(), Quaternion::Identity(), [&](Engine::SceneObject*) { done = true; },
        [&] { ++failed; });
    // Unlike an unlisted id, a failed load is reported in a later frame, and the marker is out
    // until then.
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ShownMarkers().size(), 1u);
    loop.Frames(3);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(done);
    EXPECT_TRUE(ShownMarkers().empty());
}

TEST_F(FactorySpawnLoadableTest, AParentDestroyedWhileLoadingCountsAsNoParent) {
    auto parent = Engine::SceneObject::Create("Lift");
    parent->transform()->SetPosition({5, 0, 0});
    // A handle is kept so that the wait can ask whether the object has arrived and is alive.
    Engine::Ref<Engine::SceneObject> arrived;
    // Holds the load back for 0.1 s, so the parent is gone before the object exists.
    Engine::AssetLoader::SetDelay("Car", 0.1f);
    EXPECT_TRUE(factory->Spawn(ObjectsId::Pavo, parent->transform(), [&](Engine::SceneObject* obj) { arrived = obj; }));
    Engine::Object::Destroy(parent.Get());
    ASSERT_TRUE(loop.RunUntil([&] { return arrived.IsAlive(); }, 30));
    EXPECT_EQ(arrived->transform()->Parent(), nullptr);
    // The object still arrives at (5, 0, 0), where the parent stood when the spawn was asked for,
    // but at the scene root.
    EXPECT_TRUE(Near(arrived->transform()->Position(), {5, 0, 0}));
}

TEST_F(FactorySpawnLoadableTest, AReleasedObjectIsDestroyedAtOnceAndCheckedAgainAfterTwoSeconds) {
    Engine::Ref<Engine::SceneObject> loaded;
    factory->Spawn(ObjectsId::Pavo, nullptr, [&](Engine::SceneObject* obj) { loaded = obj; });
    ASSERT_TRUE(loop.RunUntil([&] { return loaded.IsAlive(); }, 10));
    Engine::Ref<Engine::SceneObject> foreign = Engine::SceneObject::Create("NotFromTheLoader");
    auto* timers = Halcyra::Core::Get<Halcyra::Managers::ManagerTimers>();
    // The stack holds the timers at rest; a running timer is one fewer on it, which lets the test
    // count timers without reaching them.
    const size_t idleTimers = timers->Pool()->Stack().Count();

    struct Row {
        const char* what;
        // Handles and not plain pointers, because the rows are read again after the objects are
        // destroyed.
        Engine::Ref<Engine::SceneObject> object;
    } rows[] = {{"made by the loader", loaded}, {"not made by the loader", foreign}};
    for (const Row& row : rows) {
        FactorySpawnLoadableExtensions::ReleaseAsLoadable(this, row.object.Get());
        // Right after the release the object is only marked; it is gone once the frame below has
        // passed.
        EXPECT_TRUE(row.object->PendingDestroy()) << row.what;
    }
    loop.Step();
    for (const Row& row : rows) EXPECT_FALSE(row.object.IsAlive()) << row.what;
    // Each release left a check for 2 s of game time later; it waits while game time stands still.
    EXPECT_EQ(timers->Pool()->Stack().Count(), idleTimers - 2);
    Engine::Time::SetTimeScale(0);
    // At normal speed 180 frames would outlast the 2 s, as the 130 further down do, so timers
    // still out show that they follow scaled time.
    loop.Frames(180);
    EXPECT_EQ(timers->Pool()->Stack().Count(), idleTimers - 2);
    Engine::Time::SetTimeScale(1);
    loop.Frames(130);
    EXPECT_EQ(timers->Pool()->Stack().Count(), idleTimers);
    // Releasing what is gone does nothing.
    FactorySpawnLoadableExtensions::ReleaseAsLoadable(this, loaded.Get());
    // The handle reads null by now, and the unchanged count shows that no new check was started
    // for it.
    EXPECT_EQ(timers->Pool()->Stack().Count(), idleTimers);
}

TEST_F(FactorySpawnLoadableTest, ReleasingAPlainEntityWithoutATransformDoesNothing) {
    auto entity = std::make_shared<Halcyra::Entities::Entity>(1, 4);
    // The cast selects the overload for entities; this one was created without a scene object, so
    // there is nothing to destroy.
    FactorySpawnLoadableExtensions::ReleaseAsLoadable(this, static_cast<Halcyra::Entities::IEntity*>(entity.get()));
    auto* timers = Halcyra::Core::Get<Halcyra::Managers::ManagerTimers>();
    const size_t idle = timers->Pool()->Stack().Count();
    loop.Step();
    EXPECT_EQ(timers->Pool()->Stack().Count(), idle);
}

}  // namespace
