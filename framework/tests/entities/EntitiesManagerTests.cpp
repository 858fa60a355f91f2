/*
 * Checks how entities are pooled, listed and ticked through a running scene. Entities are taken
 * through EntitiesExtensions, which reaches the manager of the current Core, and the tests then
 * compare ids, pool counts and the registry's contents. The ids show the pool's order: the last
 * entity put in is the first one out. The scene has to be loaded before an entity is taken, since
 * without a Core that has a manager the call gives null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "framework/core/Core.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/entities/Behaviour.h"
#include "framework/entities/EntitiesExtensions.h"
#include "framework/entities/EntitiesManager.h"
#include "framework/entities/Entity.h"
#include "framework/testing/StarterScene.h"
#include "framework/tests/TestSupport.h"
#include "testing/EngineContext.h"

using namespace Halcyra;
using Entities::IEntity;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;

namespace {

// Notes a different word for each update phase, so a single Take shows which phases ran and in
// what order.
class AllTicks : public Behaviours::Behaviour, public ITick, public ITickFixed, public ITickLate {
public:
    void Tick() override { Note("Tick"); }
    void FixedTick() override { Note("FixedTick"); }
    void LateTick() override { Note("LateTick"); }
};

// Registers two scenes but loads only the first, so a test can load the second itself and compare
// a fresh manager with the one before it.
class EntitiesManagerTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkTesting::StarterScene{}.Register(1);
        FrameworkTesting::StarterScene{}.Register(2);
        FrameworkTesting::LoadStarterScene(1);
    }
    // Keeps the ids alone and returns no entity to the pool, so a later take in the same scene
    // goes on from where this one stopped.
    static std::vector<int32_t> TakeIds(int count) {
        std::vector<int32_t> ids;
        for (int i = 0; i < count; ++i) ids.push_back(EntitiesExtensions::GetNewEntity(nullptr)->Id());
        return ids;
    }
};

}  // namespace

TEST_F(EntitiesManagerTest, IdsComeDownFrom24ThenGrowFrom25InEveryNewScene) {
    struct Row {
        size_t take;  // 1-based
        int32_t id;
    } rows[] = {
        {1, 24},   // the last of the 25 made when the manager woke
        {2, 23},   //
        {25, 0},   // the first made, handed out last
        {26, 25},  // made on demand
        {27, 26},  //
    };
    for (int scene : {1, 2}) {
        if (scene == 2) FrameworkTesting::LoadStarterScene(2);
        // 25 takes empty the stock made in advance (24 down to 0) and two more force new entities,
        // 25 and 26. Getting 24 first again in scene 2 shows that the count starts over with the
        // scene.
        const std::vector<int32_t> ids = TakeIds(27);
        for (const auto& row : rows)
            EXPECT_EQ(ids[row.take - 1], row.id) << "scene " << scene << ", take " << row.take;
    }
}

TEST_F(EntitiesManagerTest, ReturnedEntityIsTheNextOneHandedOutWithItsId) {
    auto first = EntitiesExtensions::GetNewEntity(nullptr);
    auto second = EntitiesExtensions::GetNewEntity(nullptr);
    // first holds 24 and second 23. Returning first puts it on top of 22, so the next take gives
    // 24 again and the one after it 22, as 23 is still out.
    first->ReturnToPool();
    auto again = EntitiesExtensions::GetNewEntity(nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Id(), 24);
    EXPECT_EQ(EntitiesExtensions::GetNewEntity(nullptr)->Id(), 22) << second->Id() << " stays out";
}

TEST_F(EntitiesManagerTest, WithoutCoreOrManagerNoEntityIsHandedOut) {
    auto* manager = Core::Get<Entities::EntitiesManager>();
    // Counted before the failed take, to show that the refusal neither makes an entity nor lists
    // one in the older manager.
    const int32_t made = manager->Pool().InstancesCreated();
    // A newer Core without an EntitiesManager.
    auto bare = Core::Create();
    EXPECT_EQ(EntitiesExtensions::GetNewEntity(nullptr), nullptr);
    EXPECT_EQ(manager->Pool().InstancesCreated(), made);
    EXPECT_EQ(manager->Registered().size(), 0u);
    // No Core at all.
    Engine::Testing::ResetEngine();
    EXPECT_EQ(Core::Instance(), nullptr);
    EXPECT_EQ(EntitiesExtensions::GetNewEntity(nullptr), nullptr);
}

TEST_F(EntitiesManagerTest, RegistryListsByTheEqualityOfTheListedEntry) {
    auto* manager = Core::Get<Entities::EntitiesManager>();
    auto taken = EntitiesExtensions::GetNewEntity(nullptr);
    // Another plain entity with the same id, as another scene's would be.
    auto twin = std::make_shared<Entities::Entity>(taken->Id(), 10);
    auto stranger = std::make_shared<Entities::Entity>(99, 10);

    EntitiesExtensions::AddToEntities(twin);
    EntitiesExtensions::AddToEntities(stranger);
    // twin has the id of taken and counts as already listed, while 99 matches nothing and is
    // appended.
    EXPECT_EQ(manager->Registered(), (std::vector<std::shared_ptr<IEntity>>{taken, stranger}))
        << "an entity equal to a listed one is not added";

    manager->ReturnSubject(taken);
    EXPECT_EQ(manager->Registered().size(), 2u) << "ReturnSubject leaves the registry alone";
    // The registry now reads taken, stranger, taken: the pool hands the same entity out again and
    // it is listed a second time.
    EXPECT_EQ(manager->GetEntity(), taken);
    EXPECT_EQ(manager->Registered().size(), 3u) << "GetEntity appends without looking";

    EntitiesExtensions::RemoveFromEntities(twin);
    EXPECT_EQ(manager->Registered(), (std::vector<std::shared_ptr<IEntity>>{stranger, taken}))
        << "the first listed entry equal to it goes";
    // Id 1000 equals no listed entry, so the removal changes nothing.
    EntitiesExtensions::RemoveFromEntities(std::make_shared<Entities::Entity>(1000, 10));
    EXPECT_EQ(manager->Registered().size(), 2u);
}

TEST_F(EntitiesManagerTest, TakenEntityTicksItsBehavioursWithTheSceneUntilReturned) {
    auto entity = EntitiesExtensions::GetNewEntity(nullptr);
    entity->Add<AllTicks>();
    // The fixed step is as long as the frame stepped below, so one frame brings one FixedTick.
    Engine::Time::SetFixedDeltaTime(0.02f);
    loop.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"FixedTick", "Tick", "LateTick"}));
    entity->ReturnToPool();
    loop.Step(0.02f);
    EXPECT_TRUE(Take().empty());
}
