// When the stand-ins' callbacks run: on the main loop at the update tick after the event, never
// inside the call that caused it; an event of a frame's own work waits for the next frame; a
// failing callback does not stop the others; the end of the context drops what still waits.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/Ads.h"
#include "engine/services/AdsStandIn.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NotificationsStandIn.h"
#include "engine/services/PushMessagingClient.h"
#include "engine/services/PushMessagingStandIn.h"
#include "engine/services/Services.h"
#include "engine/tasks/Task.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace Engine {
namespace {

using namespace Services;

// What a row sets up, and the count its one callback raises.
struct Harness {
    int heard = 0;
    // Keeps the ads alive after the arm has returned, while their events still wait. A shared_ptr
    // to void can hold banners, interstitials and rewarded ads alike and still destroys each one
    // correctly.
    std::vector<std::shared_ptr<void>> keep;
};

// Turns the end of a task into a count, so the dependency check fits the same table as the
// callbacks. The counter is passed as a pointer and has to outlive the task, because it is written
// after the wait.
Task<void> CountWhenDone(Task<DependencyStatus> task, int* heard) {
    co_await task;
    ++*heard;
}

// Each call makes a new scene object with an initialized manager, ready to schedule. The pointer
// returned carries no ownership.
LocalNotificationsManager* NewManager() {
    auto* manager = SceneObject::Create("notifications")->AddComponent<LocalNotificationsManager>();
    manager->Initialize({{"channel_id", "Default", "Generic"}});
    return manager;
}

// Each arm causes exactly one callback of the kind the row names.
const struct Row {
    const char* what;
    // Must add its handler before it causes the event and raise the count exactly once, since both
    // table tests expect 0 right after the arm and 1 after the tick.
    std::function<void(Harness&)> arm;
} kRows[] = {
    {"ads start", [](Harness& h) { MobileAds::Initialize([&h] { ++h.heard; }); }},
    {"banner loaded",
     [](Harness& h) {
         auto banner = BannerView::Create("unit-b", AdSize::Banner, AdPosition::Bottom);
         banner->OnAdLoaded.Add([&h] { ++h.heard; });
         banner->LoadAd(AdRequest{});
         h.keep.push_back(banner);
     }},
    {"interstitial failed to load",
     [](Harness& h) {
         // Queued ahead of LoadAd so that this load is the one that takes the failed outcome.
         AdsStandIn::QueueLoadOutcomes(AdFormat::Interstitial, {AdLoadOutcome::Failed});
         auto ad = InterstitialAd::Create("unit-i");
         ad->OnAdFailedToLoad.Add([&h](const AdError&) { ++h.heard; });
         ad->LoadAd(AdRequest{});
         h.keep.push_back(ad);
     }},
    {"reward earned",
     [](Harness& h) {
         auto ad = RewardedAd::Create("unit-r");
         ad->OnUserEarnedReward.Add([&h] { ++h.heard; });
         ad->LoadAd(AdRequest{});
         // Load and show follow each other in one call without a step between them. Just the
         // reward has a handler here, so other events of the ad do not add to the count.
         ad->Show();
         h.keep.push_back(ad);
     }},
    {"notice delivered",
     [](Harness& h) {
         auto* manager = NewManager();
         manager->LocalNotificationDelivered().Add([&h](const PendingNotification&) { ++h.heard; });
         NotificationsStandIn::Deliver(
             manager->ScheduleNotification(manager->CreateNotification())->Serial());
     }},
    {"notice expired",
     [](Harness& h) {
         auto* manager = NewManager();
         manager->LocalNotificationExpired().Add([&h](const PendingNotification&) { ++h.heard; });
         NotificationsStandIn::Expire(manager->ScheduleNotification(manager->CreateNotification())->Serial());
     }},
    {"push token",
     [](Harness& h) {
         PushMessagingClient::TokenReceived().Add([&h](const std::string&) { ++h.heard; });
         PushMessagingStandIn::RaiseToken("t");
     }},
    {"push message",
     [](Harness& h) {
         PushMessagingClient::MessageReceived().Add([&h](const PushMessage&) { ++h.heard; });
         PushMessagingStandIn::RaiseMessage({"sender", "m1", {}});
     }},
    {"dependency check",
     [](Harness& h) { CountWhenDone(PushMessagingClient::CheckAndFixDependencies(), &h.heard).Forget(); }},
};

TEST(ServiceDelivery, ACallbackRunsAtTheNextUpdateTickNeverInsideTheCall) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        {
            // The inner block ends the life of the loop and the harness before the engine is
            // reset, so every row starts with a new context and with nothing left from the row
            // before.
            Testing::SteppedLoop loop;
            Harness h;
            // What the row heard just before and just after the frame's update tick.
            std::vector<std::string> order;
            // The two hooks enclose the update tick, one phase before it and one after. Reading 0
            // in the first and 1 in the second pins the callback to the part of the frame between
            // them.
            const int input = PlayerLoop::AddHook(
                LoopPhase::Input, [&] { order.push_back("input:" + std::to_string(h.heard)); });
            const int tween = PlayerLoop::AddHook(
                LoopPhase::Tween, [&] { order.push_back("tween:" + std::to_string(h.heard)); });

            row.arm(h);
            EXPECT_EQ(h.heard, 0) << "not inside the call";
            const int64_t frame = Time::FrameCount();
            loop.Step();
            EXPECT_EQ(h.heard, 1);
            EXPECT_EQ(Time::FrameCount(), frame + 1);
            // Checked before the extra frames, because the hooks are still active and would add
            // two more entries in each of those.
            EXPECT_EQ(order, (std::vector<std::string>{"input:0", "tween:1"})) << "in the update tick";
            // Three further frames would reveal a callback that is handed out again.
            loop.Frames(3);
            EXPECT_EQ(h.heard, 1) << "once";
            // The hooks refer to h and order, which go away at the end of this block, so they are
            // removed first.
            PlayerLoop::RemoveHook(input);
            PlayerLoop::RemoveHook(tween);
        }
        Testing::ResetEngine();
    }
}

TEST(ServiceDelivery, AnEventCausedDuringAFrameIsHeardInTheNextFramesTick) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        {
            Testing::SteppedLoop loop;
            Harness h;
            bool armed = false;
            // Runs inside the tick, before the stand-ins hand out what waits.
            const int hook = PlayerLoop::AddHook(
                LoopPhase::UpdateTick,
                [&] {
                    // std::exchange returns the old value: false in the first frame, so the row is
                    // armed, and true in the second, so it is not armed again and the count can
                    // end at 1.
                    if (!std::exchange(armed, true)) row.arm(h);
                },
                -10);
            loop.Step();
            // The event arrives while this tick is still under way and ahead of the handing out,
            // yet it is held over. What is handed out in a tick is therefore limited to events
            // that waited before it began.
            EXPECT_EQ(h.heard, 0) << "not in the frame that caused it";
            loop.Step();
            EXPECT_EQ(h.heard, 1);
            PlayerLoop::RemoveHook(hook);
        }
        Testing::ResetEngine();
    }
}

TEST(ServiceDelivery, AFailingCallbackIsLoggedAndTheNextOneRuns) {
    Testing::SteppedLoop loop;
    Testing::LogCapture log;
    std::vector<std::string> heard;
    PushMessagingClient::TokenReceived().Add(
        [](const std::string&) { throw std::runtime_error("handler broke"); });
    // Two sources of failure are waiting, a posted callback and a token handler, with a good
    // callback posted between them. Each exception must be caught on its own for the good one to
    // run and for both messages to be logged once.
    PostToMainLoop([] { throw std::runtime_error("callback broke"); });
    PostToMainLoop([&] { heard.push_back("next"); });
    PushMessagingStandIn::RaiseToken("t");
    loop.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"next"}));
    EXPECT_EQ(log.Count(LogType::Exception, "callback broke"), 1);
    EXPECT_EQ(log.Count(LogType::Exception, "handler broke"), 1);
}

TEST(ServiceDelivery, CallbacksStillWaitingWhenTheContextEndsNeverRun) {
    // A shared counter rather than a plain int, so that its use count can also tell whether
    // waiting callbacks were destroyed or just never run.
    auto heard = std::make_shared<int>(0);
    auto ad = RewardedAd::Create("unit-r");
    ad->OnAdLoaded.Add([heard] { ++*heard; });
    ad->LoadAd(AdRequest{});
    PostToMainLoop([heard] { ++*heard; });
    // The reset comes before any step, while the load event and the posted callback are both still
    // waiting.
    Testing::ResetEngine();
    // A loop made after the reset runs two frames, which would bring out anything that had
    // survived it.
    Testing::SteppedLoop loop;
    loop.Frames(2);
    EXPECT_EQ(*heard, 0);
    // The two owners left are the local variable and the handler stored in the ad, which is still
    // alive. The copy in the posted callback is gone; had it been kept, the count would be 3.
    EXPECT_EQ(heard.use_count(), 2) << "the waiting callbacks let go of what they held";
}

}  // namespace
}  // namespace Engine
