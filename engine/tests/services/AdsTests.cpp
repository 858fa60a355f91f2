// The ads stand-in: scripted load and show outcomes, held loads and open adverts ended by the
// test, destroyed and released handles, and a platform that reports from its own thread.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/base/Log.h"
#include "engine/services/Ads.h"
#include "engine/services/AdsStandIn.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace Engine {
namespace {

using namespace Services;
using ServicesTest::CallNames;

// Lists every notification of one full-screen advert, in order.
struct Heard {
    // Grows until Take empties it, so every check sees just what arrived since the previous one.
    std::vector<std::string> events;
    // The handlers capture this object's address, so it must stay in place and outlive any
    // delivery from the advert.
    void Listen(InterstitialAd& ad) {
        ad.OnAdLoaded.Add([this] { events.push_back("loaded"); });
        ad.OnAdFailedToLoad.Add([this](const AdError&) { events.push_back("failed"); });
        ad.OnAdOpening.Add([this] { events.push_back("opening"); });
        ad.OnAdClosed.Add([this] { events.push_back("closed"); });
    }
    void Listen(RewardedAd& ad) {
        ad.OnAdLoaded.Add([this] { events.push_back("loaded"); });
        ad.OnAdOpening.Add([this] { events.push_back("opening"); });
        ad.OnUserEarnedReward.Add([this] { events.push_back("reward"); });
        ad.OnAdClosed.Add([this] { events.push_back("closed"); });
    }
    // Hands over the list and leaves an empty one behind, which keeps the steps of a test from
    // seeing each other's events.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

class AdsTest : public ::testing::Test {
protected:
    Testing::SteppedLoop loop;
    Heard heard;
};

TEST_F(AdsTest, EachLoadEndsAsScripted) {
    // Queued outcomes are used up one per load and per format. Interstitials fail twice and
    // rewarded adverts once, after which the default, loaded, applies. That is why the second row
    // below differs between the two.
    AdsStandIn::QueueLoadOutcomes(AdFormat::Interstitial, {AdLoadOutcome::Failed, AdLoadOutcome::Failed});
    AdsStandIn::QueueLoadOutcomes(AdFormat::Rewarded, {AdLoadOutcome::Failed});
    auto interstitial = InterstitialAd::Create("unit-i");
    auto rewarded = RewardedAd::Create("unit-r");
    heard.Listen(*interstitial);
    Heard rewardedHeard;
    rewardedHeard.Listen(*rewarded);

    const struct Row {
        const char* what;
        bool interstitialLoaded;
        Events interstitialHears;
        bool rewardedLoaded;
        Events rewardedHears;
    } rows[] = {
        {"the queued failures", false, {"failed"}, false, {}},  // a rewarded failure has no notification
        {"a failure, then the default", false, {"failed"}, true, {"loaded"}},
        {"the default: loaded", true, {"loaded"}, true, {"loaded"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        interstitial->LoadAd(AdRequest{});
        rewarded->LoadAd(AdRequest{});
        // The state changes within LoadAd, but the notification waits for the next step. Game code
        // polling IsLoaded can therefore know the result before its handler does.
        EXPECT_EQ(interstitial->IsLoaded(), row.interstitialLoaded);
        EXPECT_EQ(rewarded->IsLoaded(), row.rewardedLoaded);
        EXPECT_TRUE(heard.events.empty());
        loop.Step();
        EXPECT_EQ(heard.Take(), row.interstitialHears);
        EXPECT_EQ(rewardedHeard.Take(), row.rewardedHears);
    }
}

TEST_F(AdsTest, AHeldLoadEndsWhenTheTestSays) {
    // Pending keeps a load open until FinishPendingLoad ends it, so no number of frames completes
    // it by itself.
    AdsStandIn::SetDefaultLoadOutcome(AdFormat::Interstitial, AdLoadOutcome::Pending);
    auto older = InterstitialAd::Create("unit-i");
    auto newer = InterstitialAd::Create("unit-i");
    Heard newerHeard;
    heard.Listen(*older);
    newerHeard.Listen(*newer);
    older->LoadAd(AdRequest{});
    newer->LoadAd(AdRequest{});
    loop.Frames(3);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_FALSE(older->IsLoaded());

    // The second argument says whether the load succeeds. Held loads are matched by age within a
    // format, not by unit name, so with the same unit twice the older advert gets this failure and
    // the newer one the success.
    EXPECT_TRUE(AdsStandIn::FinishPendingLoad(AdFormat::Interstitial, false)) << "the oldest held load first";
    EXPECT_TRUE(AdsStandIn::FinishPendingLoad(AdFormat::Interstitial, true));
    EXPECT_FALSE(AdsStandIn::FinishPendingLoad(AdFormat::Interstitial, true)) << "none left";
    EXPECT_FALSE(AdsStandIn::FinishPendingLoad(AdFormat::Rewarded, true));
    loop.Step();
    EXPECT_EQ(heard.Take(), (Events{"failed"}));
    EXPECT_EQ(newerHeard.Take(), (Events{"loaded"}));
    EXPECT_TRUE(newer->IsLoaded());
}

TEST_F(AdsTest, AShowOpensAtOnceAndEndsAsScripted) {
    const struct Row {
        const char* what;
        AdFormat format;
        AdShowOutcome outcome;
        Events atShow;       // heard at the tick after the show
        Events afterReward;  // after the test's EarnReward, when the advert stayed open
        Events afterClose;   // after the test's CloseShowing
    } rows[] = {
        {"rewarded, reward and close",
         AdFormat::Rewarded,
         AdShowOutcome::EarnRewardAndClose,
         {"opening", "reward", "closed"},
         {},
         {}},
        {"rewarded, closed early",
         AdFormat::Rewarded,
         AdShowOutcome::CloseWithoutReward,
         {"opening", "closed"},
         {},
         {}},
        {"rewarded, left open",
         AdFormat::Rewarded,
         AdShowOutcome::StayOpen,
         {"opening"},
         {"reward"},
         {"closed"}},
        {"interstitial, closes",
         AdFormat::Interstitial,
         AdShowOutcome::EarnRewardAndClose,
         {"opening", "closed"},
         {},
         {}},
        {"interstitial, left open",
         AdFormat::Interstitial,
         AdShowOutcome::StayOpen,
         {"opening"},
         {},
         {"closed"}},
    };
    // Every row goes through a full cycle with a new advert: load, show, try to earn the reward,
    // try to close. The loop is stepped after each action so that its events are collected apart
    // from the others.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Has to be queued before Show, which takes its outcome from this list. One entry per row
        // leaves nothing over for the next row.
        AdsStandIn::QueueShowOutcomes(row.format, {row.outcome});
        std::shared_ptr<InterstitialAd> interstitial;
        std::shared_ptr<RewardedAd> rewarded;
        if (row.format == AdFormat::Rewarded) {
            rewarded = RewardedAd::Create("unit-r");
            heard.Listen(*rewarded);
            rewarded->LoadAd(AdRequest{});
        } else {
            interstitial = InterstitialAd::Create("unit-i");
            heard.Listen(*interstitial);
            interstitial->LoadAd(AdRequest{});
        }
        loop.Step();
        ASSERT_EQ(heard.Take(), (Events{"loaded"}));

        rewarded ? rewarded->Show() : interstitial->Show();
        EXPECT_FALSE(rewarded ? rewarded->IsLoaded() : interstitial->IsLoaded())
            << "a shown advert is used up";
        // The advert is already used up, yet its handlers have not run; even "opening" waits for
        // the step.
        EXPECT_TRUE(heard.events.empty());
        loop.Step();
        EXPECT_EQ(heard.Take(), row.atShow);
        const bool open = row.outcome == AdShowOutcome::StayOpen;
        // A reward can be earned only by an advert that is still open and is of the rewarded kind.
        // An open interstitial answers false here and stays open until it is closed below.
        EXPECT_EQ(AdsStandIn::EarnReward(), open && rewarded != nullptr);
        loop.Step();
        EXPECT_EQ(heard.Take(), row.afterReward);
        // Answers false when the script has already closed the advert, and then no second "closed"
        // event may follow.
        EXPECT_EQ(AdsStandIn::CloseShowing(), open);
        loop.Step();
        EXPECT_EQ(heard.Take(), row.afterClose);
    }
}

TEST_F(AdsTest, AShowBeforeTheLoadShowsNothingAndSaysSo) {
    Testing::LogCapture log;
    // The load is held open so that the show surely comes too early.
    AdsStandIn::SetDefaultLoadOutcome(AdFormat::Rewarded, AdLoadOutcome::Pending);
    auto rewarded = RewardedAd::Create("unit-r");
    heard.Listen(*rewarded);
    rewarded->LoadAd(AdRequest{});
    rewarded->Show();
    loop.Step();
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(log.Count(LogType::Warning, "shown before it loaded"), 1);
    // The refused call is still recorded, marked shown=false, so a test can see that the game
    // asked.
    EXPECT_EQ(ServicesTest::CallLines("ads").back(), "ads rewarded.show ad=1 shown=false");
}

TEST_F(AdsTest, ADestroyedAdvertHearsNothingAndItsCallsChangeNothing) {
    Testing::LogCapture log;
    auto banner = BannerView::Create("unit-b", AdSize::Banner, AdPosition::Bottom);
    auto interstitial = InterstitialAd::Create("unit-i");
    int bannerHeard = 0;
    banner->OnAdLoaded.Add([&] { ++bannerHeard; });
    heard.Listen(*interstitial);
    banner->LoadAd(AdRequest{});
    interstitial->LoadAd(AdRequest{});
    // Destroyed after the loads ended, before their notifications arrive.
    banner->Destroy();
    interstitial->Destroy();
    loop.Step();
    EXPECT_EQ(bannerHeard, 0);
    EXPECT_TRUE(heard.events.empty());

    // The length of the record before the forbidden calls. If it is unchanged afterwards, none of
    // them got past the handle.
    const size_t recorded = ServicesTest::CallLines("ads").size();
    const struct Row {
        const char* call;
        std::function<void()> make;
    } rows[] = {
        {"load", [&] { banner->LoadAd(AdRequest{}); }},
        {"show", [&] { banner->Show(); }},
        {"hide", [&] { banner->Hide(); }},
        {"destroy", [&] { banner->Destroy(); }},
        {"load", [&] { interstitial->LoadAd(AdRequest{}); }},
        {"is-loaded", [&] { EXPECT_FALSE(interstitial->IsLoaded()); }},
        {"show", [&] { interstitial->Show(); }},
        {"destroy", [&] { interstitial->Destroy(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        // Cleared for every row, so the count of 1 belongs to this call alone.
        log.Clear();
        row.make();
        // The warning begins with the name of the call, which ties it to the row; a bare match on
        // "destroyed" would accept any of them.
        EXPECT_EQ(log.Count(LogType::Warning, std::string(row.call) + " on the destroyed"), 1);
    }
    loop.Step();
    EXPECT_EQ(ServicesTest::CallLines("ads").size(), recorded) << "nothing reached the stand-in";
    EXPECT_TRUE(heard.events.empty());
    for (const auto& view : AdsStandIn::Adverts()) EXPECT_EQ(view.State, AdvertState::Destroyed);
}

TEST_F(AdsTest, AReleasedAdvertHearsNothingAndTheStandInForgetsIt) {
    // The counter is shared with the handler by value, so it remains valid however long the
    // handler itself lives.
    auto heardCount = std::make_shared<int>(0);
    auto rewarded = RewardedAd::Create("unit-r");
    rewarded->OnAdLoaded.Add([heardCount] { ++*heardCount; });
    rewarded->LoadAd(AdRequest{});
    std::weak_ptr<RewardedAd> weak = rewarded;
    // Drops the last handle while the loaded notification is still waiting. The waiting
    // notification must not own the advert either, or the weak pointer would not have expired.
    rewarded.reset();
    EXPECT_TRUE(weak.expired()) << "the stand-in holds no handle";
    loop.Step();
    EXPECT_EQ(*heardCount, 0);
    EXPECT_TRUE(AdsStandIn::Adverts().empty());
}

TEST_F(AdsTest, AHandlerMayReplaceTheAdvertItListensTo) {
    // As a game does on close: the closed video is dropped for a new one inside its own handler.
    std::shared_ptr<RewardedAd> current;
    int closes = 0;
    // The function refers to itself and to current by reference, so both must outlive every advert
    // it makes. Each close handler calls it again to start the next advert.
    std::function<void()> load = [&] {
        current = RewardedAd::Create("unit-r");
        current->OnAdClosed.Add([&] {
            ++closes;
            // Assigning current inside this call releases the advert whose event is being
            // delivered, possibly along with this handler. Nothing captured is used after it, and
            // the sender has to cope with the advert going away.
            load();
        });
        current->LoadAd(AdRequest{});
    };
    load();
    loop.Step();
    current->Show();
    loop.Step();
    // The default show outcome closes the advert in this one step, which runs the handler once.
    // The replacement is loaded but not shown, so the chain stops there.
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(current);
    const auto names = CallNames("ads");
    // Takes the last three calls only. They show that the replacement was created and loaded from
    // within the handler, without naming what the first advert recorded.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"rewarded.create", "rewarded.load", "rewarded.loaded"}));
    EXPECT_EQ(AdsStandIn::Adverts().size(), 1u) << "only the new video is live";
    loop.Step();
    EXPECT_TRUE(current->IsLoaded());
}

TEST_F(AdsTest, TheBannerShowsAndHidesAndTheRecordNamesItsUnitSizeAndPlace) {
    auto banner = BannerView::Create("ca-unit-banner", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd(AdRequest{});
    banner->Show();
    ASSERT_EQ(AdsStandIn::Adverts().size(), 1u);
    // Visible follows Show and Hide immediately, with no step in between, unlike the
    // notifications.
    EXPECT_TRUE(AdsStandIn::Adverts()[0].Visible);
    banner->Hide();
    EXPECT_FALSE(AdsStandIn::Adverts()[0].Visible);
    // A null callback is accepted, and the call is still recorded.
    MobileAds::Initialize(nullptr);
    EXPECT_EQ(ServicesTest::CallLines("ads"),
              (std::vector<std::string>{
                  "ads banner.create ad=1 unit=\"ca-unit-banner\" size=banner position=bottom",
                  "ads banner.load ad=1 request=empty", "ads banner.loaded ad=1", "ads banner.show ad=1",
                  "ads banner.hide ad=1", "ads initialize"}));
}

// A phone SDK reports on threads of its own.
class ThreadedPlatform final : public IAdsPlatform {
public:
    class Object final : public IAdvertObject {
    public:
        explicit Object(AdvertEvents events) : events_(std::move(events)) {}
        void Load(const AdRequest&) override {
            // The events are copied into the thread, so it does not touch this object. Joining
            // makes the report finish before Load returns, which keeps the test repeatable while
            // the report still comes from a foreign thread.
            std::thread([events = events_] { events.Loaded(); }).join();
        }
        bool IsLoaded() const override { return true; }
        void Show() override {}
        void Hide() override {}
        void Destroy() override {}

    private:
        AdvertEvents events_;
    };
    // Runs the callback on a thread of its own and waits for it, so a correct result depends on
    // the caller passing it on to the main loop.
    void Initialize(std::function<void()> done) override { std::thread(done).join(); }
    std::unique_ptr<IAdvertObject> Create(const AdvertSetup&, AdvertEvents events) override {
        return std::make_unique<Object>(std::move(events));
    }
};

TEST_F(AdsTest, APlatformReportingFromItsOwnThreadsIsHeardOnTheMainLoop) {
    SetAdsPlatform(std::make_shared<ThreadedPlatform>());
    bool started = false, onMain = false;
    MobileAds::Initialize([&] { started = IsMainThread(); });
    auto ad = InterstitialAd::Create("unit-i");
    ad->OnAdLoaded.Add([&] { onMain = IsMainThread(); });
    ad->LoadAd(AdRequest{});
    // Both worker threads have already reported and ended, yet no handler may have run: the
    // reports wait for the main loop's next step. The separate checks after it tell which of the
    // two was lost or ran on the wrong thread.
    EXPECT_FALSE(started || onMain);
    loop.Step();
    EXPECT_TRUE(started);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(ServicesTest::CallLines("ads").empty()) << "the stand-in was not asked";
}

}  // namespace
}  // namespace Engine
