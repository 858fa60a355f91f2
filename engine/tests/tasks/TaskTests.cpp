#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tasks/Tasks.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

using Trace = std::vector<std::string>;

Task<void> Note(Trace& trace, std::string tag, NextFrame wait) {
    co_await wait;
    trace.push_back(tag);
}

Task<void> NoteAfterDelay(Trace& trace, std::string tag, float seconds, TimeClock clock) {
    co_await Delay(seconds, clock);
    trace.push_back(tag);
}

Task<void> NoteWhen(Trace& trace, std::string tag, std::function<bool()> condition) {
    co_await WaitUntil(std::move(condition));
    trace.push_back(tag);
}

Task<int> ValueAfterFrames(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

Task<int> FailAfterFrames(int frames, std::string what) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    throw std::runtime_error(what);
}

Task<void> AwaitAndCatch(Task<void> t, bool& caught) {
    try {
        co_await t;
    } catch (const std::runtime_error&) {
        caught = true;
    }
}

// Counts the frames a coroutine sees, one per resume.
Task<void> CountFrames(int& frames) {
    for (;;) {
        co_await NextFrame();
        ++frames;
    }
}

class TaskTest : public ::testing::Test {
protected:
    Testing::SteppedLoop loop;
    Trace trace;
};

}  // namespace

TEST_F(TaskTest, StartsEagerlyAndAFinishedTaskContinuesWithoutSuspending) {
    bool reachedWait = false;
    auto body = [&]() -> Task<int> {
        reachedWait = true;
        int v = co_await FromResult(41);  // finished: no suspension
        co_await NextFrame();
        co_return v + 1;
    };
    Task<int> t = body();
    EXPECT_TRUE(reachedWait);  // ran up to its first real wait inside the call
    EXPECT_FALSE(t.IsCompleted());
    loop.Step();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 42);

    // Without waits, it has ended when the call returns.
    auto immediate = []() -> Task<std::string> { co_return "done"; };
    EXPECT_EQ(immediate().Result(), "done");
}

TEST_F(TaskTest, FrameWaitsResumeAtTheNextTickInTheOrderTheyBegan) {
    Note(trace, "a", NextFrame()).Forget();
    NoteAfterDelay(trace, "b", 0.0f, TimeClock::Scaled).Forget();
    NoteWhen(trace, "c", [] { return true; }).Forget();
    Note(trace, "d", NextFrame()).Forget();
    EXPECT_TRUE(trace.empty());
    loop.Step();
    EXPECT_EQ(trace, (Trace{"a", "b", "c", "d"}));

    // A stored next-frame object waits a fresh frame at every await, one frame per resume.
    int frames = 0;
    CountFrames(frames).Forget();
    loop.Frames(5);
    EXPECT_EQ(frames, 5);
}

TEST_F(TaskTest, TaskCompletedOnTheMainThreadResumesItsAwaiterInsideTheCompletingCall) {
    TaskCompletionSource<int> source;
    int got = 0;
    auto waiter = [&]() -> Task<void> { got = co_await source.GetTask(); };
    waiter().Forget();
    EXPECT_TRUE(source.SetResult(7));
    EXPECT_EQ(got, 7);
    EXPECT_FALSE(source.SetResult(8));  // only the first completion counts
}

TEST_F(TaskTest, CompletionsRacingAcrossThreadsCountOnceAndResumeTheAwaiterOnceOnTheMainThread) {
    // A worker completes each source the main thread points it to, while the main thread starts
    // awaiting it (odd rounds) or has just done so (even rounds), then completes it too.
    constexpr int kRounds = 3000;
    std::vector<TaskCompletionSource<int>> sources(kRounds);
    std::vector<char> workerWon(kRounds, 0), mainWon(kRounds, 0);
    std::vector<int> got(kRounds, -1);
    int resumes = 0;
    bool offMain = false;
    auto waiter = [&](size_t i) -> Task<void> {
        got[i] = co_await sources[i].GetTask();
        ++resumes;
        offMain = offMain || !IsMainThread();
    };
    std::atomic<int> next{-1};
    std::thread worker([&] {
        for (int done = 0; done < kRounds;) {
            const int i = next.load();
            if (i < done) {
                std::this_thread::yield();
                continue;
            }
            workerWon[static_cast<size_t>(i)] = sources[static_cast<size_t>(i)].SetResult(2 * i + 1);
            done = i + 1;
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (i % 2) next = i;
        waiter(k).Forget();
        if (i % 2 == 0) next = i;
        // Give the worker a moment to win some of the rounds.
        for (int spin = 0; spin < 2000 && !sources[k].IsCompleted(); ++spin) std::this_thread::yield();
        mainWon[k] = sources[k].SetResult(2 * i);
    }
    worker.join();
    loop.Step();  // a worker's completion resumes its awaiter at the tick
    EXPECT_EQ(resumes, kRounds);
    EXPECT_FALSE(offMain);
    int byWorker = 0;
    for (int i = 0; i < kRounds; ++i) {
        const size_t k = static_cast<size_t>(i);
        ASSERT_NE(workerWon[k], mainWon[k]) << i;  // exactly one completion counted
        EXPECT_EQ(got[k], mainWon[k] ? 2 * i : 2 * i + 1) << i;
        byWorker += workerWon[k];
    }
    EXPECT_GT(byWorker, 0);
}

TEST_F(TaskTest, DelayAddsUpTheFramesOfItsOwnClock) {
    struct Row {
        TimeClock clock;
        float timeScale;
        float seconds;
        int expectedFrame;  // 0: still waiting after 120 frames
    } rows[] = {
        {TimeClock::Scaled, 1.0f, 0.1f, 6},     // six 1/60 s frames reach 0.1 s, without float drift slipping a frame
        {TimeClock::Scaled, 0.5f, 0.1f, 12},    // half speed: twice the frames
        {TimeClock::Scaled, 0.0f, 0.1f, 0},     // time stopped: a scaled delay never ends
        {TimeClock::Unscaled, 0.0f, 0.1f, 6},   // unscaled delays go on at time scale 0
        {TimeClock::Unscaled, 1.0f, 0.0f, 1},   // zero resumes at the next tick
        {TimeClock::Scaled, 1.0f, 1.0f, 60},    // a long sum still lands on its frame
    };
    for (const Row& row : rows) {
        // Each row counts its frames from a new engine.
        Engine::Testing::ResetEngine();
        Testing::SteppedLoop fresh;
        Time::SetTimeScale(row.timeScale);
        int resumedAt = 0;
        auto wait = [&]() -> Task<void> {
            co_await Delay(row.seconds, row.clock);
            resumedAt = static_cast<int>(Time::FrameCount());
        };
        wait().Forget();
        for (int i = 0; i < 120 && resumedAt == 0; ++i) fresh.Step();
        EXPECT_EQ(resumedAt, row.expectedFrame) << "clock " << static_cast<int>(row.clock) << " scale "
                                                << row.timeScale << " seconds " << row.seconds;
    }
}

TEST_F(TaskTest, WaitUntilIsNeverTestedInTheFrameItWasMadeThenOncePerTick) {
    int tests = 0;
    NoteWhen(trace, "held", [&] {
        ++tests;
        return tests >= 3;
    }).Forget();
    EXPECT_EQ(tests, 0);  // not at once, though the condition would hold
    loop.Step();
    EXPECT_EQ(tests, 1);
    loop.Step();
    EXPECT_EQ(tests, 2);
    EXPECT_TRUE(trace.empty());
    loop.Step();
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(trace, (Trace{"held"}));
    loop.Frames(3);
    EXPECT_EQ(tests, 3);  // ended: no more tests
}

TEST_F(TaskTest, FailureIsRethrownAtTheAwait) {
    std::string caught;
    auto outer = [&]() -> Task<void> {
        try {
            co_await FailAfterFrames(1, "engine stalled");
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    outer().Forget();
    loop.Step();
    EXPECT_EQ(caught, "engine stalled");
}

TEST_F(TaskTest, WhenAllGivesResultsInArgumentOrderAfterAllHaveEnded) {
    auto all = WhenAll(std::vector<Task<int>>{ValueAfterFrames(3, 1), ValueAfterFrames(1, 2), ValueAfterFrames(0, 3)});
    loop.Frames(2);
    EXPECT_FALSE(all.IsCompleted());
    loop.Step();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskTest, WhenAllFailsWithTheFirstFailureInTimeOnlyAfterAllHaveEnded) {
    struct Row {
        const char* name;
        int lateFailureFrames;   // 0: this input succeeds
        int earlyFailureFrames;  // 0: this input succeeds
        const char* expected;
    } rows[] = {
        {"one failure", 0, 1, "early"},   // the single failure, though the others succeed
        {"two failures", 2, 1, "early"},  // the first in time, not the first in argument order
    };
    for (const Row& row : rows) {
        Testing::SteppedLoop fresh;
        Testing::LogCapture log;
        auto input = [](int failAfter, const char* what) {
            return failAfter ? FailAfterFrames(failAfter, what) : ValueAfterFrames(1, 0);
        };
        auto all = WhenAll(std::vector<Task<int>>{input(row.lateFailureFrames, "late"),
                                                  input(row.earlyFailureFrames, "early"), ValueAfterFrames(4, 3)});
        fresh.Frames(3);
        EXPECT_FALSE(all.IsCompleted()) << row.name;  // the third still runs
        fresh.Step();
        ASSERT_TRUE(all.IsFaulted()) << row.name;
        try {
            all.Result();
            ADD_FAILURE() << row.name << ": expected the failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), row.expected) << row.name;
        }
    }
}

TEST_F(TaskTest, UnobservedFailureIsLoggedExactlyOnce) {
    struct Row {
        const char* name;
        bool forget;
        bool await;
        bool cancel;
        int logged;
    } rows[] = {
        {"forgotten before it fails", true, false, false, 1},   // the sink logs it when it fails
        {"dropped, never forgotten", false, false, false, 1},   // logged when the last reference goes
        {"awaited", false, true, false, 0},                     // the awaiter saw it: nothing to log
        {"forgotten cancellation", true, false, true, 0},       // cancellation is never logged
    };
    for (const Row& row : rows) {
        Testing::SteppedLoop fresh;
        Testing::LogCapture log;
        auto failing = [&]() -> Task<void> {
            co_await NextFrame();
            if (row.cancel) throw OperationCanceledException();
            throw std::runtime_error("gearbox jammed");
        };
        bool caught = false;
        {
            Task<void> t = failing();
            if (row.forget) t.Forget();
            if (row.await) AwaitAndCatch(t, caught).Forget();
            fresh.Frames(2);
            if (row.forget) t.Forget();  // a second Forget on the failed task does not log again
        }
        fresh.Step();
        EXPECT_EQ(log.Count(LogType::Exception, "gearbox jammed"), row.logged) << row.name;
        EXPECT_EQ(caught, row.await) << row.name;
    }
}

TEST_F(TaskTest, SwitchingToThePoolAndBackResumesTheAwaiterOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id workerId;
    std::thread::id backId;
    auto work = [&]() -> Task<int> {
        co_await SwitchToThreadPool();
        workerId = std::this_thread::get_id();
        co_await SwitchToMainThread();
        backId = std::this_thread::get_id();
        co_await SwitchToThreadPool();
        co_return 5;  // ends on a worker
    };
    std::thread::id awaiterId;
    int result = 0;
    auto outer = [&]() -> Task<void> {
        result = co_await work();
        awaiterId = std::this_thread::get_id();
    };
    outer().Forget();
    ThreadPool::WaitIdle();
    EXPECT_NE(workerId, mainId);
    loop.Step();  // back on the main thread at the tick, then off to the pool again
    EXPECT_EQ(backId, mainId);
    ThreadPool::WaitIdle();
    EXPECT_EQ(result, 0);  // a task that ended on a worker resumes its awaiter at the next tick
    loop.Step();
    EXPECT_EQ(result, 5);
    EXPECT_EQ(awaiterId, mainId);
}

TEST_F(TaskTest, FailureOnAWorkerReachesTheAwaiterOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    auto work = []() -> Task<void> {
        co_await SwitchToThreadPool();
        throw std::runtime_error("disk full");
    };
    std::string caught;
    std::thread::id catchId;
    auto outer = [&]() -> Task<void> {
        try {
            co_await work();
        } catch (const std::runtime_error& e) {
            caught = e.what();
            catchId = std::this_thread::get_id();
        }
    };
    outer().Forget();
    ThreadPool::WaitIdle();
    loop.Step();
    EXPECT_EQ(caught, "disk full");
    EXPECT_EQ(catchId, mainId);
}

TEST_F(TaskTest, LazyTaskStartsOnDemandRunsOnceAndSharesItsOutcome) {
    int runs = 0;
    LazyTask<int> best([&]() -> Task<int> {
        ++runs;
        co_return co_await ValueAfterFrames(2, 900);
    });
    loop.Frames(3);
    EXPECT_EQ(runs, 0);  // nothing until someone waits
    std::vector<int> got;
    auto waiter = [&]() -> Task<void> { got.push_back(co_await best); };
    waiter().Forget();
    waiter().Forget();
    EXPECT_EQ(runs, 1);
    loop.Frames(2);
    EXPECT_EQ(got, (std::vector<int>{900, 900}));
    waiter().Forget();  // a later awaiter gets the kept value at once
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(runs, 1);

    // A completion test starts it too; a failure reaches every awaiter.
    LazyTask<int> failing([]() -> Task<int> { return FailAfterFrames(1, "offline"); });
    EXPECT_FALSE(failing.IsCompleted());
    EXPECT_TRUE(failing.IsStarted());
    int failures = 0;
    auto failWaiter = [&]() -> Task<void> {
        try {
            co_await failing;
        } catch (const std::runtime_error&) {
            ++failures;
        }
    };
    failWaiter().Forget();
    failWaiter().Forget();
    loop.Step();
    EXPECT_EQ(failures, 2);
}

TEST_F(TaskTest, CancelledWaitEndsAtOnceAsCancelledAndIsNotLogged) {
    Testing::LogCapture log;
    CancellationTokenSource source;
    bool cancelled = false;
    auto wait = [&]() -> Task<void> {
        try {
            co_await Delay(10.0f, TimeClock::Unscaled, source.Token());
        } catch (const OperationCanceledException&) {
            cancelled = true;
        }
    };
    wait().Forget();
    auto unhandled = [&]() -> Task<void> { co_await WaitUntil([] { return false; }, source.Token()); };
    Task<void> t = unhandled();
    t.Forget();
    loop.Step();
    source.Cancel();
    EXPECT_TRUE(cancelled);  // inside the Cancel call
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(log.Count(LogType::Exception), 0);

    // A token that has fired ends a new wait at its await.
    bool late = false;
    auto again = [&]() -> Task<void> {
        try {
            co_await NextFrame(source.Token());
        } catch (const OperationCanceledException&) {
            late = true;
        }
    };
    again().Forget();
    EXPECT_TRUE(late);
}

TEST_F(TaskTest, TokenTiedToAnObjectFiresWhenTheObjectIsDestroyed) {
    auto car = SceneObject::Create("car");
    CancellationToken token = CancelOnDestroy(car.Get());
    bool cancelled = false;
    auto wait = [&]() -> Task<void> {
        try {
            co_await WaitUntil([] { return false; }, token);
        } catch (const OperationCanceledException&) {
            cancelled = true;
        }
    };
    wait().Forget();
    Object::Destroy(car.Get());
    EXPECT_FALSE(token.IsCancellationRequested());  // destroy takes effect at the end of the frame
    loop.Step();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(CancelOnDestroy(nullptr).IsCancellationRequested());
}

namespace {

class Stepper : public Component {
public:
    explicit Stepper(Trace* trace) : trace_(trace) {}
    void FixedUpdate() override { trace_->push_back("fixed"); }
    void Update() override { trace_->push_back("update"); }
    void LateUpdate() override { trace_->push_back("late"); }

private:
    Trace* trace_;
};

}  // namespace

TEST_F(TaskTest, PhysicsAndEndOfFrameWaitsResumeAtTheirPointsOfTheFrame) {
    auto obj = SceneObject::Create("stepper");
    obj->AddComponent<Stepper>(&trace);
    loop.Step(0.001f);  // start point passed; no fixed step yet
    trace.clear();
    auto physics = [&]() -> Task<void> {
        co_await NextPhysicsStep();
        trace.push_back("physics");
    };
    auto end = [&]() -> Task<void> {
        co_await EndOfFrame();
        trace.push_back("end");
    };
    physics().Forget();
    end().Forget();
    loop.Step(0.02f);  // one fixed step
    EXPECT_EQ(trace, (Trace{"fixed", "physics", "update", "late", "end"}));

    // At time scale 0 there are no fixed steps, so the wait goes on.
    trace.clear();
    Time::SetTimeScale(0);
    physics().Forget();
    loop.Frames(3, 0.02f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "physics"), 0);
    Time::SetTimeScale(1);
    loop.Step(0.02f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "physics"), 1);
}

TEST_F(TaskTest, EngineResetDestroysPendingFramesWithoutResumingThem) {
    struct Guard {
        bool* destroyed;
        ~Guard() { *destroyed = true; }
    };
    bool destroyed = false;
    bool resumed = false;
    auto pending = [&]() -> Task<void> {
        Guard guard{&destroyed};
        co_await Delay(1.0f, TimeClock::Unscaled);
        resumed = true;
    };
    Task<void> t = pending();
    Engine::Testing::ResetEngine();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(t.IsCompleted());
    loop.Frames(120);
    EXPECT_FALSE(resumed);
}

TEST_F(TaskTest, EndingTheEngineJoinsTheWorkersAndDropsWhatTheyHandBack) {
    struct Guard {
        bool* destroyed;
        ~Guard() { *destroyed = true; }
    };
    std::atomic<bool> onWorker{false};
    std::atomic<bool> postedRan{false};
    bool destroyed = false;
    bool resumed = false;
    auto work = [&]() -> Task<void> {
        Guard guard{&destroyed};
        co_await SwitchToThreadPool();
        onWorker = true;
        // Still on the worker when the engine starts ending: the end waits for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        MainThread::Post([&] { postedRan = true; });
        co_await SwitchToMainThread();
        resumed = true;
    };
    work().Forget();
    while (!onWorker.load()) std::this_thread::yield();
    Engine::Testing::ResetEngine();
    EXPECT_TRUE(destroyed) << "the frame handed back to the main thread died with the others";
    EXPECT_FALSE(resumed);
    loop.Frames(3);
    EXPECT_FALSE(postedRan.load()) << "a job handed back before the end never runs in the next engine";
    EXPECT_FALSE(resumed);
}

using TasksContractsDeathTest = ::testing::Test;

TEST_F(TasksContractsDeathTest, MainThreadEntryPointsAbortOnAWorker) {
#if !defined(BOLTWICK_CONTRACTS)
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    struct Row {
        const char* proves;
        void (*call)();
        const char* message;
    };
    const Row rows[] = {
        {"a global routine started on a worker",
         [] { std::thread([] { GlobalRoutines::Start([]() -> Task<void> { co_return; }); }).join(); },
         "StartRoutine must be called on the main thread"},
        {"routines counted on a worker", [] { std::thread([] { GlobalRoutines::Count(); }).join(); },
         "GlobalRoutines::Count must be called on the main thread"},
        {"a token tied to an object on a worker",
         [] {
             SceneObject* obj = SceneObject::Create("o").Get();
             std::thread([obj] { CancelOnDestroy(obj); }).join();
         },
         "CancelOnDestroy must be called on the main thread"},
    };
    // The child that runs a death test hears no test events, so it makes its engine itself.
    for (const auto& row : rows)
        EXPECT_DEATH((Engine::Testing::StartEngine(), row.call()), row.message) << row.proves;
}
