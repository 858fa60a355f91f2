// The director over stepped frames on the engine's navigation agent and animator: its targets
// (the employees on its level), its walk and action cycle over several, one and no employees,
// and a move asked for while it may not move.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/Animator.h"
#include "garage/AIData.h"
#include "garage/AIEvents.h"
#include "garage/AnimationData.h"
#include "garage/tests/GarageCharactersFixture.h"

namespace {

using Boltwick::AI::AIStates;
using Boltwick::AI::AIStateSetEvent;
using Boltwick::AI::DataMoving;
using Boltwick::AI::DataTargets;
using Boltwick::AI::MoveToPointEvent;
using Engine::Vector3;
using Halcyra::Entities::IEntity;

// What the director's own bus carries: each state, and the entity each walk goes to.
struct Journal : public Halcyra::IListen<AIStateSetEvent>,
                 public Halcyra::IListen<MoveToPointEvent>,
                 public std::enable_shared_from_this<Journal> {
    void handleCallback(AIStateSetEvent event) override { states.push_back(event.Value); }
    void handleCallback(MoveToPointEvent) override {
        // The event's point is not looked at; what counts is the entity that is the current target
        // when the event arrives. This relies on the director choosing Current before it sends the
        // event.
        if (targets != nullptr) walkedTo.push_back(targets->Current.get());
    }
    // Not owned: it points into the director's entity and must not be used once that entity is
    // gone. While it is null, walks are not recorded.
    DataTargets* targets = nullptr;
    std::vector<AIStates> states;
    // Raw pointers are enough because they are compared for identity and not followed.
    std::vector<IEntity*> walkedTo;
};

class AIBehavioursTest : public GarageTesting::GarageCharactersTest {
protected:
    // Listening begins when this is called, so states the director took while it was being set up
    // are missing from the journal. The targets pointer is filled before the listeners are added,
    // so the first walk already finds it.
    std::shared_ptr<Journal> Watch(Engine::Component* director) {
        auto journal = std::make_shared<Journal>();
        auto entity = EntityOf(director);
        journal->targets = entity->Get<DataTargets>();
        entity->ListenEvent<AIStateSetEvent>(journal);
        entity->ListenEvent<MoveToPointEvent>(journal);
        return journal;
    }
    std::vector<IEntity*> Targets(Engine::Component* director) {
        std::vector<IEntity*> out;
        for (const auto& target : EntityOf(director)->Get<DataTargets>()->Values) out.push_back(target.get());
        return out;
    }
};

TEST_F(AIBehavioursTest, TheTargetsAreTheEmployeesPassingTheLevelTest) {
    // Heights of director and employee with the expected outcome. The rule is not a plain height
    // difference: for a director at 1, employees at 0 and -1.05 count while those at 1.2 and -1.2
    // do not. For a director at 0, 0.1 still counts and 0.5 no longer does.
    const struct {
        float director;
        float employee;
        bool target;
    } cases[] = {
        {0, 0.05f, true}, {0, 0.5f, false}, {0, -0.5f, false}, {0, 0.1f, true},
        {1, 0, true},     {1, 1.2f, false}, {1, -1.05f, true}, {1, -1.2f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "director " << c.director << ", employee " << c.employee);
        auto* employee = Employee("Employee", {2, c.employee, 0});
        loop.Step();
        auto* director = Director({0, c.director, 5});
        // Comparing the whole list, not just looking for the employee, also catches a stray or
        // doubled target.
        const auto expected = c.target ? std::vector<IEntity*>{EntityOf(employee).get()} : std::vector<IEntity*>{};
        EXPECT_EQ(Targets(director), expected);
        // A later placement refreshes them the same way.
        Place({employee}, EmployeeController({"A"}));
        EXPECT_EQ(Targets(director), expected);
        // Both objects go before the next case, where an employee left behind could turn up as an
        // extra target.
        Engine::Object::Destroy(employee->gameObject());
        Engine::Object::Destroy(director->gameObject());
        loop.Step();
    }
}

TEST_F(AIBehavioursTest, TheDirectorWalksFromEmployeeToEmployeeNeverTwiceInARow) {
    auto* director = Director({0, 0, 0});
    // Watched before the first employee exists, so the journal holds the walks from the first one
    // on.
    auto journal = Watch(director);
    std::vector<IEntity*> employees;
    std::vector<Boltwick::Career::EntityWrappers::EmployerWrapper*> wrappers;
    for (float x : {-4.0f, 4.0f, 8.0f}) {
        wrappers.push_back(Employee("Employee", {x, 0, 6}));
        loop.Step();
        employees.push_back(EntityOf(wrappers.back()).get());
    }
    Place(wrappers, EmployeeController({"A", "B"}));
    loop.Frames(60 * 40);

    // Stops the test here when there are too few walks, since the loop below would pass on an
    // empty list without checking anything.
    ASSERT_GE(journal->walkedTo.size(), 4u);
    for (size_t i = 0; i < journal->walkedTo.size(); ++i) {
        EXPECT_NE(std::find(employees.begin(), employees.end(), journal->walkedTo[i]), employees.end());
        // The first walk has no predecessor to compare with.
        if (i > 0) {
            EXPECT_NE(journal->walkedTo[i], journal->walkedTo[i - 1]);
        }
    }
    // Each target is reached and acted at before the next walk: Move, Action, Move, ...
    std::vector<AIStates> cycle;
    // Runs of one state are folded into one entry: Move, Move, Action becomes Move, Action. The
    // count of Action below is therefore of separate visits and not of repeated events.
    for (AIStates state : journal->states)
        if (cycle.empty() || cycle.back() != state) cycle.push_back(state);
    for (size_t i = 0; i + 1 < cycle.size(); ++i) EXPECT_NE(cycle[i], cycle[i + 1]);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), AIStates::Idle), 0);
    EXPECT_GE(std::count(cycle.begin(), cycle.end(), AIStates::Action), 3);
}

TEST_F(AIBehavioursTest, WithOneEmployeeTheDirectorActsAgainAtTheSameOne) {
    auto* employee = Employee("Employee", {3, 0, 4});
    loop.Step();
    auto* director = Director({0, 0, 0});
    auto journal = Watch(director);
    loop.Frames(60 * 8);
    // Counted on the raw journal, because with one employee two actions may follow each other with
    // no other state between them, and folding would merge them.
    const auto actions = std::count(journal->states.begin(), journal->states.end(), AIStates::Action);
    EXPECT_GE(actions, 2);
    for (IEntity* target : journal->walkedTo) EXPECT_EQ(target, EntityOf(employee).get());
    // The employee stands 5 units from the start (sides 3 and 4), so a distance under 0.001 means
    // the director really walked there.
    EXPECT_LT(Vector3::Distance(director->transform()->Position(), {3, 0, 4}), 1e-3f);
}

TEST_F(AIBehavioursTest, WithoutEmployeesTheDirectorStandsIdle) {
    auto* director = Director({0, 0, 0});
    auto* animator = EntityOf(director)->Get<Boltwick::Animation::DataAnimator>()->Value.Get();
    // These checks come before this test steps a frame, so the director has to be idle as soon as
    // it is set up.
    EXPECT_EQ(EntityOf(director)->Get<Boltwick::AI::DataAIState>()->Value, AIStates::Idle);
    EXPECT_TRUE(director->navMeshAgent->IsStopped());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    auto journal = Watch(director);
    loop.Frames(60 * 3);
    // An exact list: one Idle is expected within the 180 frames, and sending it again on later
    // frames would fail.
    EXPECT_EQ(journal->states, (std::vector<AIStates>{AIStates::Idle}));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(director->navMeshAgent->HasPath());
}

TEST_F(AIBehavioursTest, AMoveWhileMovementIsOffIsIgnored) {
    auto* director = Director({0, 0, 0});
    auto entity = EntityOf(director);
    // The director starts at the origin, so a zero destination and position further down mean that
    // neither request had any effect.
    entity->Get<DataMoving>()->IsCanMove = false;
    entity->SendEvent(AIStateSetEvent{AIStates::Move});
    entity->SendEvent(MoveToPointEvent{{5, 0, 5}});
    loop.Frames(60);
    EXPECT_EQ(entity->Get<DataMoving>()->Destination, Vector3::Zero());
    EXPECT_FALSE(director->navMeshAgent->HasPath());
    EXPECT_EQ(director->transform()->Position(), Vector3::Zero());

    // The same request with the flag back on has to work, which shows that the flag, and not the
    // point asked for, held it back before.
    entity->Get<DataMoving>()->IsCanMove = true;
    entity->SendEvent(MoveToPointEvent{{5, 0, 5}});
    // No frame is stepped in between: the destination and the path must be set by the time
    // SendEvent returns.
    EXPECT_EQ(entity->Get<DataMoving>()->Destination, (Vector3{5, 0, 5}));
    EXPECT_TRUE(director->navMeshAgent->HasPath());
}

}  // namespace
