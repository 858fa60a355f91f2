/*
 * Checks how an agent walks to a destination, stops, resumes and refuses bad requests. The fixture
 * puts one agent at the origin with a speed of 2, and the tests step frames of 0.25 s, so each
 * walking frame covers half a unit and positions can be worked out by hand. The later tests cover
 * a reset of the engine and a call from another thread.
 */
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// An agent at the origin walking 2 units per second.
class NavMeshAgentTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the loop exists before the object is
    // created.
    NavMeshAgentTest() {
        obj = SceneObject::Create("walker");
        agent = obj->AddComponent<NavMeshAgent>();
        agent->SetSpeed(2);
    }
    Vector3 Position() const { return obj->transform()->Position(); }
    Testing::SteppedLoop loop;
    // Reads null once the object is destroyed; the raw agent pointer below doesn't, so it must not
    // be used after a reset.
    Ref<SceneObject> obj;
    NavMeshAgent* agent = nullptr;
};

}  // namespace

TEST_F(NavMeshAgentTest, ReachesItsDestinationAndReportsIt) {
    ASSERT_TRUE(agent->SetDestination({6, 0, 8}));
    // The straight path is known at once, at its full length.
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 10.0f);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(agent->HasArrived());
    loop.Frames(10, 0.25f);  // 5 units
    // The path is 10 long, the root of 36 + 64, and half of it is walked.
    EXPECT_NEAR(agent->RemainingDistance(), 5.0f, 1e-3f);
    EXPECT_GT(agent->RemainingDistance(), 0.0f);
    EXPECT_NEAR(obj->transform()->Forward().x, 0.6f, 1e-3f);  // faces where it walks
    // Enough for 6 units with 5 left: the agent must land exactly on the destination and not
    // overshoot.
    loop.Frames(12, 0.25f);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_TRUE(agent->HasArrived());
    EXPECT_EQ(Position(), Vector3(6, 0, 8));
}

TEST_F(NavMeshAgentTest, StopsWhenToldAndGoesOnWhenResumed) {
    agent->SetDestination({10, 0, 0});
    loop.Frames(4, 0.25f);
    agent->SetIsStopped(true);
    loop.Frames(4, 0.25f);
    // Four frames before the stop give 2 units; the four stopped ones add nothing.
    EXPECT_NEAR(Position().x, 2.0f, 1e-4f);
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    agent->SetIsStopped(false);
    // No new destination is set, so the path must have outlived the stop.
    loop.Frames(4, 0.25f);
    EXPECT_NEAR(Position().x, 4.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, MovesOnScaledTimeAndHaltsAtTheStoppingDistance) {
    agent->SetStoppingDistance(1);
    agent->SetDestination({5, 0, 0});
    Time::SetTimeScale(0);
    loop.Frames(4, 0.25f);
    EXPECT_EQ(Position(), Vector3::Zero());
    Time::SetTimeScale(1);
    // Enough time for 10 units, so the stopping distance ends the walk at 5 - 1 = 4.
    loop.Frames(20, 0.25f);
    EXPECT_NEAR(Position().x, 4.0f, 1e-4f);
    // Measured to the destination itself, so an arrived agent can still have distance left.
    EXPECT_NEAR(agent->RemainingDistance(), 1.0f, 1e-4f);
    EXPECT_TRUE(agent->HasArrived());
}

TEST_F(NavMeshAgentTest, BadRequestsAreRefused) {
    Testing::LogCapture log;
    EXPECT_FALSE(agent->SetDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->HasPath());
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    // The two refusals together log one error with this tag.
    EXPECT_EQ(log.Count(LogType::Error, "[Navigation]"), 1);
}

TEST_F(NavMeshAgentTest, ANewEngineMovesOnlyItsOwnAgentsOncePerFrame) {
    agent->SetDestination({10, 0, 0});
    loop.Step(0.25f);

    Testing::ResetEngine();
    EXPECT_FALSE(obj);
    auto walker = SceneObject::Create("walker");
    auto* fresh = walker->AddComponent<NavMeshAgent>();
    fresh->SetSpeed(2);
    fresh->SetDestination({10, 0, 0});
    loop.Frames(4, 0.25f);
    // Four frames at half a unit. An agent moved twice per frame would be at 4.
    EXPECT_NEAR(walker->transform()->Position().x, 2.0f, 1e-4f);
}

using NavigationContractsDeathTest = ::testing::Test;

TEST_F(NavigationContractsDeathTest, ADestinationSetOnAWorkerAborts) {
#if !defined(BOLTWICK_CONTRACTS)
    // Returns from the test here, since without the checks nothing would abort.
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    auto* agent = SceneObject::Create("walker")->AddComponent<NavMeshAgent>();
    // The statement runs in a child process, and the join keeps that process waiting for the
    // worker until the abort comes.
    EXPECT_DEATH(std::thread([agent] { agent->SetDestination({1, 0, 0}); }).join(),
                 "NavMeshAgent::SetDestination must be called on the main thread");
}
