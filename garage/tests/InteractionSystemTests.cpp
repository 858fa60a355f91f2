// The walking player and the garage's equipment on real triggers: the pre-interaction events on
// both buses, the current object they set and clear, contacts that must change nothing, and the
// current object once its garage scene is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "garage/tests/InteractionFixture.h"

namespace {

using Boltwick::Garage::DataInteraction;
using Boltwick::Garage::PreInteractEvent;
using Strings = std::vector<std::string>;

class InteractionSystemTest : public GarageTesting::InteractionTest {};

TEST_F(InteractionSystemTest, WalkingIntoAndOutOfEquipmentAnnouncesItAndSetsAndClearsTheCurrentObject) {
    auto* lifter = Equipment("Lifter1", {0, 0, 5});
    auto* player = Walker("Player", {0, 0, 0});
    loop.Step(kStep);
    auto own = Own(lifter);
    auto walker = Own(player);

    WalkTo(player, 5);
    EXPECT_EQ(own->lines, Strings{"enter Player"});
    EXPECT_EQ(global->lines, Strings{"enter Lifter1"});
    EXPECT_EQ(Current(), EntityOf(lifter));

    WalkTo(player, 10);
    EXPECT_EQ(own->lines, (Strings{"enter Player", "stop Player"}));
    EXPECT_EQ(global->lines, (Strings{"enter Lifter1", "stop Lifter1"}));
    EXPECT_EQ(Current(), nullptr);
    // The player carries no trigger of its own: nothing is announced to it.
    EXPECT_TRUE(walker->lines.empty());
}

TEST_F(InteractionSystemTest, LeavingAnObjectThatIsNotCurrentKeepsTheCurrentOne) {
    auto* lifter = Equipment("Lifter1", {0, 0, 5});
    auto* bench = Equipment("Workbrench1", {0, 0, 6.5f});
    auto* player = Walker("Player", {0, 0, 0});
    loop.Step(kStep);
    WalkTo(player, 4.5f);
    EXPECT_EQ(Current(), EntityOf(lifter));
    WalkTo(player, 5.75f);
    EXPECT_EQ(Current(), EntityOf(bench));
    WalkTo(player, 7.5f);
    EXPECT_EQ(global->lines, (Strings{"enter Lifter1", "enter Workbrench1", "stop Lifter1"}));
    EXPECT_EQ(Current(), EntityOf(bench));
    // A stop naming nobody is no stop for the current object either.
    GarageTesting::Send(Boltwick::Garage::PreInteractStopEvent{});
    EXPECT_EQ(Current(), EntityOf(bench));
}

TEST_F(InteractionSystemTest, ContactsThatMustNotInteractChangeNothing) {
    const struct {
        const char* name;
        bool walkerInteracts;
        bool equipmentInteracts;
        Strings globalLines;
    } cases[] = {
        {"a body without DataInteractor", false, true, {}},
        {"equipment without DataInteractor", true, false, {"enter Lifter1", "stop Lifter1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        global->lines.clear();
        auto* lifter = Equipment("Lifter1", {0, 0, 5}, c.equipmentInteracts);
        auto* box = Walker("Box", {0, 0, 0}, c.walkerInteracts);
        loop.Step(kStep);
        WalkTo(box, 5);
        EXPECT_EQ(Current(), nullptr);
        WalkTo(box, 10);
        EXPECT_EQ(global->lines, c.globalLines);
        Engine::Object::Destroy(lifter);
        Engine::Object::Destroy(box);
        loop.Step(kStep);
    }
}

TEST_F(InteractionSystemTest, WhileInteractionIsDisabledNoObjectBecomesCurrent) {
    Equipment("Lifter1", {0, 0, 5});
    auto* bench = Equipment("Workbrench1", {0, 0, 8});
    auto* player = Walker("Player", {0, 0, 0});
    loop.Step(kStep);
    WalkTo(player, 5);
    Halcyra::Core::Get<DataInteraction>()->IsDisabled = true;
    // Leaving the current object still clears it; the next one is announced but not taken.
    WalkTo(player, 8);
    EXPECT_EQ(global->lines, (Strings{"enter Lifter1", "stop Lifter1", "enter Workbrench1"}));
    EXPECT_EQ(Current(), nullptr);
    Halcyra::Core::Get<DataInteraction>()->IsDisabled = false;
    WalkTo(player, 10);
    WalkTo(player, 8);
    EXPECT_EQ(Current(), EntityOf(bench));
}

TEST_F(InteractionSystemTest, TheCurrentObjectReadsAsNoneOnceItsGarageSceneIsUnloaded) {
    constexpr int kGarageScene = 6;
    Engine::SceneManager::Register(kGarageScene, "Garage1",
                                   [this](Engine::Scene&) { Equipment("Lifter1", {0, 0, 5}); });
    Engine::SceneManager::LoadSceneAsync(kGarageScene, Engine::LoadSceneMode::Additive);
    loop.Step(kStep);
    loop.Step(kStep);
    auto* player = Walker("Player", {0, 0, 0});
    loop.Step(kStep);
    WalkTo(player, 5);
    ASSERT_NE(Current(), nullptr);

    Engine::SceneManager::UnloadSceneAsync(kGarageScene);
    loop.Step(kStep);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(global->lines, Strings{"enter Lifter1"});
}

}  // namespace
