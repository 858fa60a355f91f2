/*
 * These tests drive coroutine routines, started on a component or globally, through a hand-stepped
 * main loop and check when they run, stop and release their frames. A typical test starts a
 * routine, advances the loop a known number of frames, and compares counters that the coroutine
 * body writes through pointers or references. Those counters live outside the coroutine frames, so
 * they must outlive every routine that writes to them. Ends are checked in two ways: the counter
 * stops growing, and where a guard object sits in the frame, its destructor proves the frame was
 * destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Tasks.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

struct Stats {
    int ticks = 0;
    int childTicks = 0;
    // Set only by the guard in Run, so it stays false for routines that go through
    // RunThroughChild.
    bool frameGone = false;
};

// Counts its frames until stopped; the guard tells whether its frame was destroyed. The counts
// live outside, so they can be read after the component is gone.
class Motor : public Component {
public:
    explicit Motor(Stats* stats) : stats_(stats) {}

    Task<void> Run() {
        // The loop below has no exit, so once it is running, destroying the suspended frame is
        // what runs this destructor.
        struct Guard {
            bool* gone;
            ~Guard() { *gone = true; }
        } guard{&stats_->frameGone};
        for (;;) {
            // Waiting comes before counting, so starting the routine leaves ticks at 0 and n
            // frames give exactly n.
            co_await NextFrame();
            ++stats_->ticks;
        }
    }
    // Awaits a child task that touches this component every frame.
    Task<void> RunThroughChild() { co_await Child(); }
    // A coroutine with a frame of its own: while it loops, RunThroughChild stays suspended on it
    // and only this one waits for frames.
    Task<void> Child() {
        for (;;) {
            co_await NextFrame();
            ++stats_->childTicks;
        }
    }

private:
    Stats* stats_;
};

class RoutineTest : public ::testing::Test {
protected:
    // The routines' frames point into stats: end them while it still lives.
    void TearDown() override { Testing::EndEngine(); }

    Testing::SteppedLoop loop;
    // Members are destroyed in reverse order, so this goes before loop. A Run frame destroyed
    // after that would have its guard write frameGone through a dangling pointer.
    Stats stats;
};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceToItsFirstAwaitAndWithoutWaitsHasEndedOnReturn) {
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    int steps = 0;
    Routine r = StartRoutine(c, [&]() -> Task<void> {
        ++steps;
        co_await NextFrame();
        ++steps;
    });
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(r.IsRunning());
    loop.Step();
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(r.IsRunning());
    // A routine that ran to its end leaves its component's count without being stopped.
    EXPECT_EQ(RoutineCount(c), 0);

    Routine quick = StartRoutine(c, [&]() -> Task<void> {
        ++steps;
        co_return;
    });
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(quick.IsRunning());
}

TEST_F(RoutineTest, EndsWithoutResumingWhenItsObjectIsDeactivatedOrDestroyed) {
    struct Row {
        const char* name;
        void (*act)(SceneObject* parent, SceneObject* obj, Component* c);
        bool ends;
    } rows[] = {
        {"object deactivated", [](SceneObject*, SceneObject* o, Component*) { o->SetActive(false); }, true},
        {"parent deactivated", [](SceneObject* p, SceneObject*, Component*) { p->SetActive(false); }, true},
        {"object destroyed", [](SceneObject*, SceneObject* o, Component*) { Object::Destroy(o); }, true},
        {"component destroyed", [](SceneObject*, SceneObject*, Component* c) { Object::Destroy(c); }, true},
        {"component only disabled", [](SceneObject*, SceneObject*, Component* c) {
             static_cast<Motor*>(c)->SetEnabled(false);
         }, false},  // disabling the component is not deactivating its object
    };
    for (const Row& row : rows) {
        Testing::SteppedLoop fresh;
        // Hides the fixture's member so that each row starts from zero. It dies with the row, long
        // before TearDown, so no routine may still be running when the row ends.
        Stats stats;
        auto parent = SceneObject::Create("garage");
        auto obj = SceneObject::Create("car", parent->transform());
        auto* c = obj->AddComponent<Motor>(&stats);
        Routine r = StartRoutine(c, [c] { return c->Run(); });
        fresh.Frames(2);
        ASSERT_EQ(stats.ticks, 2) << row.name;
        row.act(parent.Get(), obj.Get(), c);
        fresh.Frames(3);
        if (!row.ends) {
            // Two ticks before the call and three after it.
            EXPECT_EQ(stats.ticks, 5) << row.name;
            EXPECT_TRUE(r.IsRunning()) << row.name;
            r.Stop();  // its frame points into this row's stats
            continue;
        }
        EXPECT_FALSE(r.IsRunning()) << row.name;
        EXPECT_EQ(stats.ticks, 2) << row.name;  // not one step after the call
        EXPECT_TRUE(stats.frameGone) << row.name;  // the frame was destroyed, not left suspended
        // Skipped when the row destroyed the object. Parent and object are both set active because
        // a row may have deactivated either one.
        if (obj) {
            parent->SetActive(true);
            obj->SetActive(true);
            fresh.Frames(2);
            EXPECT_EQ(stats.ticks, 2) << row.name;  // reactivating does not bring it back
        }
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveOrDestroyedObjectThrows) {
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    // A task that is already complete, so a throw can only come from the start being refused, not
    // from the body.
    auto body = [] { return Task<void>::Completed(); };
    EXPECT_THROW(StartRoutine(nullptr, body), std::invalid_argument);
    obj->SetActive(false);
    EXPECT_THROW(StartRoutine(c, body), std::logic_error);
    // Active again, so the next refusal is due to the pending destroy and not to inactivity.
    obj->SetActive(true);
    Object::Destroy(obj.Get());  // pending until the end of the frame: already refused
    EXPECT_THROW(StartRoutine(c, body), std::logic_error);
}

TEST_F(RoutineTest, StopsOneByOneOrAllAtOnce) {
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    int a = 0, b = 0, d = 0;
    auto counter = [](int& n) {
        // Capturing a reference parameter by reference binds to the caller's int, so the inner
        // lambda stays valid after counter returns.
        return [&n]() -> Task<void> {
            for (;;) {
                co_await NextFrame();
                ++n;
            }
        };
    };
    auto ca = counter(a), cb = counter(b), cd = counter(d);
    Routine ra = StartRoutine(c, ca);
    // The returned handle is dropped here and below, yet both routines keep counting: a routine
    // does not need its handle to stay alive.
    StartRoutine(c, cb);
    StartRoutine(c, cd);
    loop.Step();
    StopRoutine(ra);
    // After one step all three counters are 1. With ra stopped, the second step takes b and d to 2
    // and leaves a at 1.
    EXPECT_EQ(RoutineCount(c), 2);
    loop.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    StopAllRoutines(c);
    EXPECT_EQ(RoutineCount(c), 0);
    loop.Step();
    EXPECT_EQ(b, 2);
    EXPECT_EQ(d, 2);
    ra.Stop();  // stopping an ended routine does nothing
}

TEST_F(RoutineTest, StoppingEndsTheTaskItIsAwaitingToo) {
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    StartRoutine(c, [c] { return c->RunThroughChild(); });
    loop.Frames(2);
    EXPECT_EQ(stats.childTicks, 2);
    // The outer routine is only waiting on Child, so ending its frame alone would leave the child
    // ticking.
    obj->SetActive(false);
    loop.Frames(2);
    EXPECT_EQ(stats.childTicks, 2);  // the child no longer reaches the component
}

TEST_F(RoutineTest, ChildOnAWorkerWhenTheRoutineStopsNeverComesBackToTheMainThread) {
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    // Holds the child on its worker until the object has been deactivated, so the switch back
    // always comes after the routine was stopped.
    std::atomic<bool> release{false};
    bool backOnMain = false;
    auto child = [&]() -> Task<void> {
        co_await SwitchToThreadPool();
        while (!release.load()) std::this_thread::yield();
        co_await SwitchToMainThread();
        backOnMain = true;  // would reach the component's object
    };
    StartRoutine(c, [&]() -> Task<void> { co_await child(); });
    obj->SetActive(false);  // the child is on a worker: it cannot be destroyed now
    release = true;
    // Lets the child finish its worker part before the frames run. Otherwise the check could pass
    // merely because the hand-back had not happened yet, and the worker could still be reading
    // release after the test returned.
    ThreadPool::WaitIdle();
    loop.Frames(2);
    EXPECT_FALSE(backOnMain);
}

// A worker's completion is handed to the main loop with the task's result; a routine stopped
// before that tick is not resumed, and the handed-over result outlives everything else that held it.
TEST_F(RoutineTest, AWorkersCompletionForARoutineStoppedMeanwhileResumesNothing) {
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    bool resumed = false;
    {
        TaskCompletionSource<int> source;
        StartRoutine(c, [&]() -> Task<void> {
            co_await source.GetTask();
            resumed = true;
        });
        // Completing on another thread leaves the resume for a later tick, whereas on the main
        // thread it would happen inside SetResult. The join ensures the completion is in before
        // source is destroyed and the object deactivated.
        std::thread([&] { source.SetResult(1); }).join();
    }
    obj->SetActive(false);
    loop.Frames(2);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineTest, RoutineDeactivatingItsOwnObjectRunsOnUntilItsNextAwait) {
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    std::string trace;
    SceneObject* raw = obj.Get();
    Routine r = StartRoutine(c, [&trace, raw]() -> Task<void> {
        co_await NextFrame();
        // The frame is executing at this point, so it cannot be destroyed under itself; the end
        // takes hold at the next await.
        raw->SetActive(false);
        trace += "after-deactivate;";
        co_await NextFrame();
        trace += "never;";
    });
    // The first frame reaches the deactivation; the other two would append "never;" if the routine
    // were still resumed.
    loop.Frames(3);
    EXPECT_EQ(trace, "after-deactivate;");
    EXPECT_FALSE(r.IsRunning());
}

TEST_F(RoutineTest, FailureInsideARoutineIsLoggedAndTheLoopGoesOn) {
    Testing::LogCapture log;
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    StartRoutine(c, []() -> Task<void> {
        co_await NextFrame();
        throw std::runtime_error("piston seized");
    });
    // Started after the failing routine, it still gets both ticks, including the one in the frame
    // where the other throws.
    StartRoutine(c, [c] { return c->Run(); });
    loop.Frames(2);
    EXPECT_EQ(log.Count(LogType::Exception, "piston seized"), 1);
    EXPECT_EQ(stats.ticks, 2);
}

TEST_F(RoutineTest, GlobalRoutinesOutliveSceneLoadsUntilStopped) {
    SceneManager::Register(1, "Workshop", [](Scene&) {});
    int frames = 0;
    auto body = [&frames]() -> Task<void> {
        for (;;) {
            co_await NextFrame();
            ++frames;
        }
    };
    Routine r = GlobalRoutines::Start(body);
    SceneManager::LoadScene(1);
    loop.Frames(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(GlobalRoutines::Count(), 1);
    // No component owns this routine, so it is stopped explicitly, while the local counter it
    // refers to still exists.
    GlobalRoutines::StopAll();
    loop.Step();
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(r.IsRunning());
}

TEST_F(RoutineTest, EndingTheEngineEndsEveryRoutineWithoutResumingIt) {
    struct Guard {
        bool* gone;
        ~Guard() { *gone = true; }
    };
    auto obj = SceneObject::Create("car");
    auto* c = obj->AddComponent<Motor>(&stats);
    Routine owned = StartRoutine(c, [c] { return c->Run(); });
    bool globalGone = false;
    int globalTicks = 0;
    Routine global = GlobalRoutines::Start([&]() -> Task<void> {
        Guard guard{&globalGone};
        for (;;) {
            co_await NextFrame();
            ++globalTicks;
        }
    });
    // One tick each, so the final counts of 1 show that neither routine was resumed during the
    // reset or by the three frames after it.
    loop.Step();
    Testing::ResetEngine();
    EXPECT_TRUE(stats.frameGone);
    EXPECT_TRUE(globalGone);
    // The handles outlast the engine that ran their routines and can still be asked for their
    // state.
    EXPECT_FALSE(owned.IsRunning());
    EXPECT_FALSE(global.IsRunning());
    EXPECT_EQ(GlobalRoutines::Count(), 0) << "the next engine starts with no routines";
    loop.Frames(3);
    EXPECT_EQ(stats.ticks, 1);
    EXPECT_EQ(globalTicks, 1);
}
