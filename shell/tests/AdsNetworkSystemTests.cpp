// The adverts' pacing in the menu: which screen changes show an interstitial, rewarded videos and
// their callbacks, retries of failed loads, the audio mute and the saved delay. The four ads
// systems run in the menu's order; the ads stand-in plays the SDK.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/services/AdsStandIn.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/storage/Storage.h"
#include "shell/tests/AdsTestScene.h"
#include "shell/tests/SaveTestScene.h"
#include "testing/EngineContext.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using namespace AdsTesting;
using Engine::Services::AdFormat;
using Engine::Services::AdLoadOutcome;
using Engine::Services::AdShowOutcome;
using Engine::Services::AdsStandIn;
using Framework::Data::Storage;

using Calls = std::vector<std::string>;

// Plays the menu in fixed time steps with scripted load, show and chance results, so that the
// pacing can be checked to the frame. Callbacks leave their names in calls, which shows both which
// ones ran and in what order.
class AdsNetworkSystemTest : public ::testing::Test {
protected:
    void SetUp() override { SetAdUnits(); }
    void TearDown() override { SaveTesting::EndScenes(); }

    // The app starts again on the same device: clocks, stand-ins and settings start afresh.
    void Restart() {
        Engine::Testing::ResetEngine();
        // The reset clears the ad units too, so they are set again before a scene starts.
        SetAdUnits();
    }
    // The menu's first frame has run and the SDK's start has been heard.
    void StartMenu() {
        SaveTesting::Load(kMenuScene, MenuScene());
        loop.Frames(3);
    }
    // Frames of a quarter second, at the given time scale.
    void Play(float seconds, float timeScale = 1.0f) {
        Engine::Time::SetTimeScale(timeScale);
        // Rounded up so that at least the asked time passes: 2.75 s are 11 frames and 31 s are
        // 124. At scale 0 the same frames move only the unscaled clock.
        loop.Frames(static_cast<int>(std::ceil(seconds / kFrame)), kFrame);
        // Put back so that the single steps after this run at normal speed.
        Engine::Time::SetTimeScale(1.0f);
    }
    // The player opens a screen and the chance draw comes out as `draw` (0..1 over 0..100 %).
    void OpenScreenWithDraw(float draw) {
        // Scripted only around the screen change, so other random draws are left alone; this works
        // because the draw is made while the event is being sent.
        Engine::Random::SetScriptedSource([draw] { return draw; });
        OpenScreen();
        Engine::Random::SetScriptedSource(nullptr);
    }
    std::function<void()> Note(const std::string& what) {
        // The callback holds a pointer to the fixture. TearDown ends the scenes before the fixture
        // goes, so no scene is left to call it later.
        return [this, what] { calls.push_back(what); };
    }

    static constexpr float kFrame = 0.25f;
    static constexpr float kWithinChance = 0.1f;   // 10 <= 20 %
    static constexpr float kOutsideChance = 0.5f;  // 50 > 20 %

    Engine::Testing::TempDataFolder data;
    Engine::Testing::SteppedLoop loop;
    Calls calls;
};

// Every row that expects no advert has a single gate shut and the others open, so its result can
// be put down to that gate.
TEST_F(AdsNetworkSystemTest, AScreenChangeShowsAnInterstitialOnlyWhenEveryGateIsOpen) {
    const struct Row {
        const char* what;
        float storedDelay;
        bool tutorialDone;
        bool adsDisabled;
        AdLoadOutcome loads;
        // Before the measured screen change: optionally one interstitial shown and closed (after
        // 31 s of play, with the delay spent), then play at normal speed, then time at scale 0.
        bool closeOneFirst;
        float playSeconds;
        // Adds to the unscaled clock only. In the row with 31 s of play and 60 s paused the delay
        // reaches 91 s while game time stands at 31 s, which opens both gates.
        float pausedSeconds;
        float draw;
        bool shown;
        // Counts from the restart: one made at the scene start, also with adverts off, and one
        // more after each close or after a request that finds none loaded. Closing one first and
        // then showing another gives 3.
        int interstitialsMade;
    } rows[] = {
        {"first run: 60 s of play leave the delay running", 0, true, false, AdLoadOutcome::Loaded, false, 60,
         0, kWithinChance, false, 1},
        {"first run: after 90 s of play one shows, and its close loads the next", 0, true, false,
         AdLoadOutcome::Loaded, false, 91, 0, kWithinChance, true, 2},
        {"the delay runs on unscaled time, also while the game stands still", 0, true, false,
         AdLoadOutcome::Loaded, false, 31, 60, kWithinChance, true, 2},
        {"a spent delay, but the app has run only 20 s", 90, true, false, AdLoadOutcome::Loaded, false, 20, 0,
         kWithinChance, false, 1},
        {"the app-start gate counts game time: 40 s at scale 0 do not open it", 90, true, false,
         AdLoadOutcome::Loaded, false, 0, 40, kWithinChance, false, 1},
        {"a spent delay and 31 s since the app started", 90, true, false, AdLoadOutcome::Loaded, false, 31, 0,
         kWithinChance, true, 2},
        {"the draw misses the 20 % chance", 90, true, false, AdLoadOutcome::Loaded, false, 31, 0,
         kOutsideChance, false, 1},
        {"a closed interstitial restarts the delay: 60 s later nothing shows", 90, true, false,
         AdLoadOutcome::Loaded, true, 60, 0, kWithinChance, false, 2},
        {"a closed interstitial restarts the delay: 91 s later the next shows", 90, true, false,
         AdLoadOutcome::Loaded, true, 91, 0, kWithinChance, true, 3},
        {"the tutorial is not done", 90, false, false, AdLoadOutcome::Loaded, false, 31, 0, kWithinChance,
         false, 1},
        {"adverts are off", 90, true, true, AdLoadOutcome::Loaded, false, 31, 0, kWithinChance, false, 1},
        {"none loaded: the request shows nothing and starts a load", 90, true, false, AdLoadOutcome::Pending,
         false, 31, 0, kWithinChance, false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Returns the clocks to zero, without which the time played in earlier rows would already
        // have opened the app-start gate.
        Restart();
        StorePreferences(row.storedDelay, row.tutorialDone, row.adsDisabled);
        AdsStandIn::SetDefaultLoadOutcome(AdFormat::Interstitial, row.loads);
        StartMenu();
        if (row.closeOneFirst) {
            // Opens the app-start gate; the stored 90 s have already covered the delay.
            Play(31);
            OpenScreenWithDraw(kWithinChance);
            loop.Step();
            ASSERT_EQ(Count("interstitial.closed"), 1);
        }
        Play(row.playSeconds);
        Play(row.pausedSeconds, 0.0f);

        // Rows that closed one beforehand already have an opening on record, so only the
        // difference counts.
        const int openedBefore = Count("interstitial.opening");
        OpenScreenWithDraw(row.draw);
        loop.Step();
        EXPECT_EQ(Count("interstitial.opening") - openedBefore, row.shown ? 1 : 0);
        EXPECT_EQ(Count("interstitial.create"), row.interstitialsMade);
        SaveTesting::EndScenes();
    }
}

TEST_F(AdsNetworkSystemTest, ARewardedRequestWithNoneLoadedStartsALoadAndRunsWithTheNextReward) {
    // Rewarded videos are served with adverts off and during the tutorial too.
    StorePreferences(0, false, true);
    // Only the first load fails; once the queue is empty the default outcome applies, so the load
    // started by the request succeeds.
    AdsStandIn::QueueLoadOutcomes(AdFormat::Rewarded, {AdLoadOutcome::Failed});
    StartMenu();
    EXPECT_FALSE(Ads().IsRewardReady.Value());

    AskForReward(Note("first"));
    loop.Frames(2);
    EXPECT_EQ(Count("rewarded.show"), 0);
    EXPECT_EQ(Count("rewarded.create"), 2) << "the request loads a new video";
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Ads().IsRewardReady.Value());
    // Two videos were made but only the second loaded.
    EXPECT_EQ(Probe().RewardedLoads, 1);

    AskForReward(Note("second"));
    loop.Step();
    EXPECT_EQ(calls, (Calls{"first", "second"})) << "the waiting callback runs with the next reward, first";
}

TEST_F(AdsNetworkSystemTest, AnEarnedRewardRunsItsCallbackOnceAndTheNextVideoLoads) {
    StartMenu();
    ASSERT_TRUE(Ads().IsRewardReady.Value());
    std::vector<bool> readiness;
    // Subscribing calls back at once with the current value, which is the first true in the
    // expected list; the false comes with the opening, the last true with the next load.
    auto watch = Ads().IsRewardReady.Subscribe([&](const bool& ready) { readiness.push_back(ready); });

    AskForReward(Note("reward"));
    loop.Frames(2);
    EXPECT_EQ(calls, (Calls{"reward"}));
    EXPECT_EQ(readiness, (std::vector<bool>{true, false, true}))
        << "not ready while open; the next one loaded";
    EXPECT_EQ(Count("rewarded.create"), 2);

    AskForReward(Note("again"));
    loop.Step();
    EXPECT_EQ(calls, (Calls{"reward", "again"})) << "a callback runs at most once";
    // The subscription writes to a local vector and the scene ends only in TearDown, so it has to
    // be dropped before the vector goes.
    watch.Dispose();
}

TEST_F(AdsNetworkSystemTest, AVideoClosedBeforeTheRewardDropsItsCallbacks) {
    StartMenu();
    // Applies to a single showing; the later one earns its reward again.
    AdsStandIn::QueueShowOutcomes(AdFormat::Rewarded, {AdShowOutcome::CloseWithoutReward});
    AskForReward(Note("early"), Note("cancel"));
    loop.Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Count("rewarded.closed"), 1);

    // Gives the next video a frame to load; without one the later request would only wait.
    loop.Step();
    AskForReward(Note("later"));
    loop.Step();
    EXPECT_EQ(calls, (Calls{"later"})) << "neither the dropped success nor any cancel callback runs";
}

TEST_F(AdsNetworkSystemTest, BothKindsShareTheCallbacksAndARefusedRequestLeavesNone) {
    StorePreferences(90, true, false);
    // Keeps the first video from ever finishing its load, so the rewarded request below finds none
    // ready.
    AdsStandIn::QueueLoadOutcomes(AdFormat::Rewarded, {AdLoadOutcome::Pending});
    StartMenu();
    // Only the app-start gate is closed: the request is refused, callbacks and all.
    EventsExtensions::SendGlobalEvent(nullptr, Halcyra::ShowInterstitialAdsEvent{Note("refused"), nullptr});
    Play(31);
    // No video is loaded: the callback waits in the list both kinds share.
    AskForReward(Note("no video"));
    // Sent directly and not through a screen change, so no chance draw is scripted for it.
    EventsExtensions::SendGlobalEvent(nullptr,
                                      Halcyra::ShowInterstitialAdsEvent{Note("interstitial"), nullptr});
    loop.Step();
    EXPECT_EQ(Count("interstitial.opening"), 1);
    // "refused" is missing because the closed gate dropped its callback instead of keeping it for
    // later.
    EXPECT_EQ(calls, (Calls{"no video", "interstitial"}))
        << "the interstitial's close runs the rewarded request";
}

TEST_F(AdsNetworkSystemTest, ARequestMadeInsideASuccessCallbackWaitsForTheNextOutcome) {
    StartMenu();
    AskForReward([this] {
        calls.push_back("first");
        AskForReward(Note("asked inside"));
    });
    loop.Frames(3);
    // The inner request joins the waiting list and not the round of callbacks now running;
    // otherwise one video would pay for two requests.
    EXPECT_EQ(calls, (Calls{"first"}));

    AskForReward(Note("next"));
    loop.Step();
    EXPECT_EQ(calls, (Calls{"first", "asked inside", "next"}));
}

TEST_F(AdsNetworkSystemTest, AFailedInterstitialLoadIsRetriedAfterThreeSecondsOfGameTimeEveryTime) {
    // Three failures for the first three loads. The fourth takes the default and succeeds, which
    // is why the failure count stays at 3 at the end.
    AdsStandIn::QueueLoadOutcomes(AdFormat::Interstitial,
                                  {AdLoadOutcome::Failed, AdLoadOutcome::Failed, AdLoadOutcome::Failed});
    StartMenu();
    EXPECT_EQ(Count("interstitial.create"), 1);
    EXPECT_EQ(Probe().Failures, 1);

    Play(2.75f);
    EXPECT_EQ(Count("interstitial.create"), 1) << "too early";
    // Brings the wait to 3.25 s: 11 frames were still short of three seconds, 13 are past them.
    Play(0.5f);
    EXPECT_EQ(Count("interstitial.create"), 2);
    EXPECT_EQ(Probe().Failures, 2);
    // Forty frames pass at scale 0, far more than a retry needs if it ran on unscaled time.
    Play(10, 0.0f);
    EXPECT_EQ(Count("interstitial.create"), 2) << "the retry waits for game time";
    Play(3.25f);
    EXPECT_EQ(Count("interstitial.create"), 3);
    EXPECT_EQ(Probe().Failures, 3);
    Play(3.25f);
    EXPECT_EQ(Count("interstitial.create"), 4);
    EXPECT_EQ(Probe().Failures, 3);
    EXPECT_TRUE(Ads().IsReady.Value());
}

TEST_F(AdsNetworkSystemTest, TheAudioIsMutedWhileAFullScreenAdvertIsOpen) {
    // The stored delay and the 31 s of play open the gates for the interstitial row; the rewarded
    // row does not need them.
    StorePreferences(90, true, false);
    StartMenu();
    Play(31);
    const struct Row {
        const char* what;
        AdFormat format;
        std::function<void()> ask;
    } rows[] = {
        {"a rewarded video", AdFormat::Rewarded, [] { AskForReward(nullptr); }},
        {"an interstitial", AdFormat::Interstitial, [this] { OpenScreenWithDraw(kWithinChance); }},
    };
    // The interstitial is asked for right after the rewarded video closes and still has to open,
    // so that close must not restart the delay.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Probe().Mutes.clear();
        // Keeps the advert open until CloseShowing, so that muting and unmuting can be checked
        // apart.
        AdsStandIn::QueueShowOutcomes(row.format, {AdShowOutcome::StayOpen});
        row.ask();
        loop.Step();
        EXPECT_EQ(Probe().Mutes, (std::vector<bool>{true}));
        ASSERT_TRUE(AdsStandIn::CloseShowing());
        loop.Step();
        EXPECT_EQ(Probe().Mutes, (std::vector<bool>{true, false}));
    }
}

TEST_F(AdsNetworkSystemTest, TheDelayIsStoredOnlyWhenTheSceneEnds) {
    const struct Row {
        const char* what;
        float stored;
        float seconds;
        float timeScale;
        // The upper bounds leave room for the frames that StartMenu and the rounding add. In the
        // last row the delay grows from 85 until it has reached 90, and the frame that gets it
        // there may overshoot by its quarter second.
        float lowest, highest;
    } rows[] = {
        {"ten seconds are added", 0, 10, 1, 10, 10.75f},
        {"unscaled time counts while the game stands still", 0, 10, 0, 10, 10.75f},
        {"it stops growing at 90, past it by a frame at most", 85, 10, 1, 90, 90.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Overwrites the delay that the previous row's scene saved when it ended.
        StorePreferences(row.stored, true, false);
        StartMenu();
        Play(row.seconds, row.timeScale);
        // The default of -1 cannot be a stored delay, so a missing key would be noticed.
        EXPECT_EQ(Storage::LoadFloat("adsDelay", -1), row.stored) << "nothing is saved while the scene runs";
        // Ending the scene is what saves the delay, so the value is read again only after this.
        SaveTesting::EndScenes();
        const float saved = Storage::LoadFloat("adsDelay", -1);
        EXPECT_GE(saved, row.lowest);
        EXPECT_LE(saved, row.highest);
    }
}

}  // namespace
