/*
 * Drives delayed actions through whole engine frames and checks when, in what order and whether
 * they run. DoActionWithDelay takes a timer from the scene's pool, which lists it with the
 * updater; each loop.Step lets the updater walk its list, and a timer whose summed frame time
 * reaches the delay runs its action and goes back to the pool. Actions leave notes, and Take hands
 * over the notes made since the last call, so each check sees only new ones. A scene has to be
 * loaded and stepped once before its timers run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "framework/core/Core.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "framework/testing/StarterScene.h"
#include "framework/tests/TestSupport.h"
#include "framework/timers/ManagerTimers.h"
#include "framework/timers/Timer.h"
#include "framework/timers/TimersUpdater.h"
#include "testing/EngineContext.h"

using namespace Halcyra;
using Extensions::FrameworkExtensions;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;
using Timers::Timer;

namespace {

// Frame times that add up exactly in single precision.
constexpr float kQuarter = 0.25f;

class TimerTest : public FrameworkTesting::FrameworkTest {
protected:
    // The base set-up comes first, and a scene must be registered before it is loaded. Scene 2 is
    // there for the test that changes scenes.
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkTesting::StarterScene{}.Register(1);
        FrameworkTesting::StarterScene{}.Register(2);
        FrameworkTesting::LoadStarterScene(1);
        loop.Step(kQuarter);  // started; timers run from here on
    }
    // Starts a timer that notes its name when it fires, so the notes show both which timers fired
    // and their order. The result is null when nothing could be scheduled.
    static std::shared_ptr<Timer> Later(const std::string& name, float delay, bool unscaled = false) {
        return FrameworkExtensions::DoActionWithDelay(
            nullptr, [name] { Note(name); }, delay, unscaled);
    }
    // Looked up on every call because the manager and updater belong to the scene, and tests load
    // new ones. Neither helper may be used without a Core that has them.
    static Pools::Pool<Timer>& Pool() { return *Core::Get<Managers::ManagerTimers>()->Pool(); }
    static Managers::TimersUpdater& Updater() { return *Core::Get<Managers::TimersUpdater>(); }
};

}  // namespace

TEST_F(TimerTest, ActionRunsOnTheFrameTheSummedFrameTimeReachesTheDelay) {
    // Frames add 0.25 each, so a delay of 0.5 is met by the second sum, 0.25 + 0.25. A delay
    // slightly above 0.5 is still unmet there and waits for 0.75, the third frame.
    struct Row {
        const char* proves;
        float delay;
        int firesOnFrame;  // frames of a quarter second after the call
    } rows[] = {
        {"sum equals the delay: fires in that frame", 0.5f, 2},
        {"just past the delay: fires on the next frame", 0.5f + 1e-6f, 3},
        {"below the first frame time", 0.1f, 1},
        {"zero: the first walk that reaches it", 0.0f, 1},
        {"negative: the first walk that reaches it", -2.0f, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.proves);
        auto timer = Later("fired", row.delay);
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(Take().empty()) << "never inside DoActionWithDelay";
        int frame = 0;
        // Ends at the first note; the limit of 10 frames keeps a timer that never fires from
        // hanging the test.
        while (Take().empty() && frame < 10) {
            loop.Step(kQuarter);
            ++frame;
        }
        EXPECT_EQ(frame, row.firesOnFrame);
        EXPECT_TRUE(Pool().IsIdle(timer.get())) << "back in the pool once fired";
        EXPECT_EQ(Updater().Count(), 0u);
    }
}

TEST_F(TimerTest, ScaledTimeStandsStillAtTimeScaleZeroAndUnscaledGoesOn) {
    Engine::Time::SetTimeScale(0.0f);
    loop.Step(kQuarter);
    auto scaled = Later("scaled", 0.5f, false);
    auto unscaled = Later("unscaled", 0.5f, true);
    EXPECT_TRUE(unscaled->IsIgnoreTimescale()) << "DoActionWithDelay honours its last argument";
    loop.Frames(2, kQuarter);
    EXPECT_EQ(Take(), (Lines{"unscaled"}));
    // Exactly zero, not merely small: the scaled timer was walked in both frames but added a frame
    // time of 0 each time.
    EXPECT_EQ(scaled->Time(), 0.0f);
    Engine::Time::SetTimeScale(1.0f);
    // Two frames cover the delay of 0.5 from zero; the third is spare and must not make the action
    // run twice.
    loop.Frames(3, kQuarter);
    EXPECT_EQ(Take(), (Lines{"scaled"}));
}

// Every timer still listed is advanced exactly once per walk, whatever the actions do to the list.
TEST_F(TimerTest, EveryListedTimerAdvancesExactlyOncePerWalk) {
    struct Row {
        const char* proves;
        std::function<void()> arrange;
        Lines firstFrame;
    } rows[] = {
        {"two due timers fire in the order they were taken; the one behind a firing timer still counts",
         [] {
             // After one step a and b stand at 0.25 and fire, while c is at 0.25 of 0.5 and stays
             // silent.
             Later("a", kQuarter);
             Later("b", kQuarter);
             Later("c", 2 * kQuarter);
         },
         {"a", "b"}},
        {"a zero-delay action started inside an action runs in the same walk",
         [] {
             // The inner timer joins the end of the list during the walk, is reached in that same
             // walk and meets its delay of 0 at once.
             FrameworkExtensions::DoActionWithDelay(
                 nullptr,
                 [] {
                     Note("outer");
                     Later("inner", 0.0f);
                 },
                 kQuarter);
         },
         {"outer", "inner"}},
        {"an action cancelling a timer listed before it: the timers behind are still reached",
         [] {
             // Listed first, so when the canceller removes it the walk is already past its place.
             // The timers behind must not be skipped because the list got shorter.
             auto early = Later("never", 10.0f);
             FrameworkExtensions::DoActionWithDelay(
                 nullptr,
                 [early] {
                     Note("canceller");
                     early->ReturnToPool();
                 },
                 kQuarter);
             Later("behind", kQuarter);
         },
         {"canceller", "behind"}},
        {"an action cancelling the timer right behind it: that one never runs",
         [] {
             // The action needs the handle of a timer that is made only after it. The shared slot
             // is filled before the frame runs, so the action finds the handle there.
             auto next = std::make_shared<std::shared_ptr<Timer>>();
             FrameworkExtensions::DoActionWithDelay(
                 nullptr, [next] { (*next)->ReturnToPool(); }, kQuarter);
             *next = Later("cancelled", kQuarter);
             Later("after", kQuarter);
         },
         {"after"}},
        {"an action deactivating the updater ends the walk",
         [] {
             FrameworkExtensions::DoActionWithDelay(
                 nullptr,
                 [] {
                     Note("stopper");
                     Updater().Deactivate();
                 },
                 kQuarter);
             // Due in the same frame, but the walk ends before reaching it.
             Later("skipped", kQuarter);
         },
         {"stopper"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.proves);
        // A fresh scene drops timers left over from the row before, such as c of the first row,
        // which would otherwise fire in this one.
        FrameworkTesting::LoadStarterScene(1);
        loop.Step(kQuarter);
        row.arrange();
        loop.Step(kQuarter);
        EXPECT_EQ(Take(), row.firstFrame);
    }
    // The third row's survivor: advanced once per frame, so due exactly one frame later.
    FrameworkTesting::LoadStarterScene(1);
    // Both steps must count for c: 0.25, then 0.5. Had the removal of a made the walk skip c, it
    // would stand at 0.25 and its note would be missing.
    loop.Step(kQuarter);
    Later("a", kQuarter);
    Later("c", 2 * kQuarter);
    loop.Step(kQuarter);
    loop.Step(kQuarter);
    EXPECT_EQ(Take(), (Lines{"a", "c"}));
}

TEST_F(TimerTest, CancelledTimerNeverRunsAndIsIdleInThePool) {
    auto timer = Later("never", 2 * kQuarter);
    // Brings the timer halfway, to 0.25 of 0.5, so a running timer is cancelled and not an
    // untouched one.
    loop.Step(kQuarter);
    timer->ReturnToPool();
    EXPECT_TRUE(Pool().IsIdle(timer.get()));
    EXPECT_FALSE(timer->IsPlaying());
    EXPECT_FALSE(timer->HasAction());
    const size_t idle = Pool().Stack().Count();
    timer->ReturnToPool();
    EXPECT_EQ(Pool().Stack().Count(), idle) << "a second cancel does not pool it twice";
    loop.Frames(4, kQuarter);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TimerTest, TimersAreHandedOutFrom1999DownAndThePoolGrowsOnDemand) {
    std::vector<std::shared_ptr<Timer>> running;
    // One more than the 2000 prepared timers, so the last take finds the pool empty. The long
    // delay is never reached because no frame is run.
    for (int i = 0; i < 2001; ++i) running.push_back(Later("late", 100.0f));
    struct Row {
        size_t taken;
        int32_t id;
    } rows[] = {
        {0, 1999},     // the last one made when the manager woke
        {1, 1998},     //
        {1999, 0},     // the first one made
        {2000, 2000},  // the 2001st running timer is made on demand
    };
    for (const auto& row : rows) EXPECT_EQ(running[row.taken]->Id(), row.id) << "take " << row.taken;
    EXPECT_EQ(Updater().Count(), 2001u);
    // Returned in the order they were taken, so the last one, with id 2000, ends on top and is the
    // next to be handed out.
    for (auto& timer : running) timer->ReturnToPool();
    EXPECT_EQ(Pool().Stack().Count(), 2001u);
    EXPECT_EQ(Later("next", 1.0f), running.back()) << "the most recently returned comes out first";
}

TEST_F(TimerTest, StoppedTimerNeverFiresAndStaysOutOfThePoolUntilReturned) {
    auto timer = Later("never", kQuarter);
    // Stop puts the target back to 0.1, which one frame of 0.25 would already pass; the cleared
    // playing flag is what keeps the timer from counting.
    timer->Stop();
    loop.Frames(3, kQuarter);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(Pool().IsIdle(timer.get()));
    EXPECT_EQ(Updater().Count(), 1u) << "still listed";
    EXPECT_EQ(timer->TargetTime(), Timer::kResetTarget);
    timer->ReturnToPool();
    EXPECT_TRUE(Pool().IsIdle(timer.get()));
    EXPECT_EQ(Updater().Count(), 0u);
}

TEST_F(TimerTest, SceneChangeDropsPendingTimersWithoutRunningThem) {
    // Due after a single frame, so it would fire in the four frames below if it survived the scene
    // change.
    Later("old scene", kQuarter);
    FrameworkTesting::LoadStarterScene(2);
    loop.Frames(4, kQuarter);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TimerTest, WithoutCoreOrTimerManagerNothingIsScheduled) {
    // First a newly created Core without the timer manager, then an engine reset. Callers get a
    // null handle in both cases and must be ready for it.
    Core::Create();
    EXPECT_EQ(Later("never", 0.0f), nullptr);
    Engine::Testing::ResetEngine();
    EXPECT_EQ(Later("never", 0.0f), nullptr);
    loop.Frames(2, kQuarter);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TimerTest, TimerTakenWithoutAnUpdaterIsNeverAdvanced) {
    // Fetched before the new Core is created, because Core::Get would afterwards search the new
    // one.
    auto* timers = Core::Get<Managers::ManagerTimers>();
    // A newer Core whose only framework object is this scene's ManagerTimers.
    auto bare = Core::Create();
    // OnCreate finds no updater and lists the timer nowhere, yet Play still marks it as playing.
    // With a delay of 0 it would fire on the first walk if it were listed.
    auto timer = timers->PlayAction([] { Note("never"); }, 0.0f, false);
    loop.Frames(2, kQuarter);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(timer->IsPlaying());
}

// An action may give its own timer back and start a new delayed action, which gets that same timer.
TEST_F(TimerTest, TimerReusedInsideItsOwnActionIsLeftToItsNewUser) {
    // Declared ahead of the action, which captures both by reference and reads first only when it
    // runs, after the assignment below.
    std::shared_ptr<Timer> first;
    std::shared_ptr<Timer> second;
    first = FrameworkExtensions::DoActionWithDelay(
        nullptr,
        [&] {
            // The timer returned last is handed out first, so the next call gets this same one.
            // That take raises its use count, which tells Count not to return it again after the
            // action.
            first->ReturnToPool();
            // Appended during the walk, so it advances in this frame too.
            second = Later("second", 2 * kQuarter);
        },
        kQuarter);
    loop.Step(kQuarter);
    ASSERT_EQ(second, first);
    EXPECT_TRUE(second->IsPlaying()) << "the new user's action is not cleared";
    // The new use counted 0.25 in the frame it was started and reaches its delay of 0.5 here.
    loop.Step(kQuarter);
    EXPECT_EQ(Take(), (Lines{"second"}));
}

TEST_F(TimerTest, ThrowingActionEndsTheWalkForThatFrameOnly) {
    FrameworkExtensions::DoActionWithDelay(
        nullptr, [] { throw std::runtime_error("boom"); }, kQuarter);
    // Listed after the throwing timer, so the walk breaks off before reaching it. It loses that
    // frame and needs two more to reach 0.5.
    auto behind = Later("behind", 2 * kQuarter);
    loop.Step(kQuarter);
    EXPECT_EQ(log.Count(Engine::LogType::Exception, "boom"), 1);
    EXPECT_EQ(behind->Time(), 0.0f) << "not advanced in the frame of the failure";
    loop.Frames(2, kQuarter);
    EXPECT_EQ(Take(), (Lines{"behind"}));
}
