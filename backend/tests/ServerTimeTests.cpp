// The server clock: answers of the time service read under a manual UTC clock, what the clock
// answers while a fetch runs, the fetch started by its system in a scene, and the real server's
// "time/".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ApiTestSupport.h"
#include "backend/ServerTimeManagingSystem.h"
#include "backend/ServerTimeTool.h"
#include "engine/base/Clock.h"
#include "engine/core/Scene.h"
#include "engine/net/ScriptedWebTransport.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/testing/StarterScene.h"

namespace Boltwick::Other {
namespace {

using Backend::Testing::Reply;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

// Passed to every scripted fetch and to the system that the first scene adds. The first test also
// compares the URL of the sent request with it.
constexpr const char* TimeUrl = "https://time.test/now";

// Swaps the process-wide transport and UTC clock for scripted ones as long as a test runs.
// ServerTimeTool is used through static calls, so what one fetch leaves behind is still there for
// the next fetch in the same test.
class ServerClock : public ::testing::Test {
protected:
    // Members are built before this body runs, so both objects exist by the time they are
    // installed.
    ServerClock() {
        Engine::SetDefaultWebTransport(transport);
        Engine::Clock::SetSource(clock);
    }
    // Both replacements are global, so they are undone here. Otherwise the next test would start
    // with this test's transport and clock.
    ~ServerClock() override {
        Engine::SetDefaultWebTransport(nullptr);
        Engine::Clock::Reset();
    }

    // Runs one fetch to its end against the given reply.
    void Fetch(Reply reply) {
        // The reply is queued before the call because the request takes it from the transport.
        transport->Enqueue(std::move(reply));
        auto task = ServerTimeTool::GetServerTime(TimeUrl);
        // A fatal assertion leaves only this helper, not the test that called it, so the caller
        // goes on with its next lines.
        ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 60));
        task.Result();
    }

    // Declared first, so it is built before the log, transport and clock and destroyed after them.
    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    std::shared_ptr<Engine::ScriptedWebTransport> transport = std::make_shared<Engine::ScriptedWebTransport>();
    // The phone's UTC time: 2026-12-20 14:06:09.
    std::shared_ptr<Engine::ManualUtcClock> clock =
        std::make_shared<Engine::ManualUtcClock>(DateTime(2026, 12, 20, 14, 6, 9, DateTimeKind::Utc));
};

TEST_F(ServerClock, EachAnswerSetsTheDifferenceAsItsFormSays) {
    // The clock is not advanced in this test, so one reading holds for all the cases.
    const DateTime phone = clock->UtcNow();
    // One minute before the phone's time: 14:06:09 minus 14:05:09 is the 60 seconds expected
    // below, counted as local minus server.
    const DateTime served(2026, 12, 20, 14, 5, 9, DateTimeKind::Utc);
    const struct {
        Reply reply;
        bool read;  // the service's time was read
        bool noInternet;
        const char* proves;
    } cases[] = {
        {Reply::Answer(200, "12/20/2026 14:05:09"), true, false, "the 24-hour form"},
        {Reply::Answer(200, "12/20/2026 14:05:09 PM"), true, false, "with a designator that agrees"},
        {Reply::Answer(200, "12/20/2026 02:05:09 PM"), false, false, "a designator that disagrees: neither form"},
        {Reply::Answer(200, "12/20/2026 14:05:09 AM"), false, false, "AM on an afternoon hour"},
        {Reply::Answer(200, "2026-12-20T14:05:09"), false, false, "another form"},
        {Reply::Answer(200, "12/20/2026 14:05:09\n"), false, false, "a trailing line break"},
        {Reply::Answer(200, "02/30/2026 14:05:09"), false, false, "a day the month lacks"},
        {Reply::Answer(200, ""), false, false, "an empty answer"},
        {Reply::Answer(503, "12/20/2026 14:05:09"), false, true, "an error status, whatever its text"},
        {Reply::Answer(404), false, true, "not found"},
        {Reply::NoAnswer(), false, true, "no network"},
    };
    // The cases share the tool's state, so their order matters. The third case follows two that
    // set 60 seconds and shows that an unreadable answer puts the difference back to zero instead
    // of keeping the old one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proves);
        Fetch(c.reply);
        // Ready means the fetch has ended, not that it succeeded: failed fetches count as well.
        EXPECT_TRUE(ServerTimeTool::IsReady());
        EXPECT_EQ(ServerTimeTool::NoInternet(), c.noInternet);
        EXPECT_EQ(ServerTimeTool::MyDateTime(), c.read ? served : phone);
        EXPECT_EQ(ServerTimeTool::MyDateTime().Kind(), DateTimeKind::Utc);
        EXPECT_EQ(ServerTimeTool::LocalTimeMinusServerTime(), c.read ? TimeSpan::FromSeconds(60) : TimeSpan::Zero());
        // The conversion subtracts the difference from the phone's time, 14:06:09 - 60 s =
        // 14:05:09. With a zero difference it gives the phone's time itself.
        EXPECT_EQ(ServerTimeTool::ConvertLocalToServerTime(), c.read ? served : phone);
    }
    // The last transfer belongs to the case without network. The request is recorded although no
    // answer came.
    const auto& sent = transport->Transfers().back();
    EXPECT_EQ(sent.Verb, Engine::WebVerb::Get);
    EXPECT_EQ(sent.Url, TimeUrl);
    EXPECT_TRUE(sent.Headers.empty()) << "a bare request";
    EXPECT_EQ(sent.TimeoutSeconds, 0);
    EXPECT_EQ(log.Messages().size(), 0u) << "nothing is logged";
}

TEST_F(ServerClock, WhileAFetchRunsBothConversionsAnswerThePhonesTime) {
    Fetch(Reply::Answer(200, "12/20/2026 14:05:09"));
    const DateTime given(2030, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // A given time is shifted by the same difference: 2030-01-01 00:00:00 becomes 2029-12-31
    // 23:59:00.
    EXPECT_EQ(ServerTimeTool::ConvertLocalToServerTime(given), given - TimeSpan::FromSeconds(60));

    // Three frames of delay leave the fetch open, so the checks below see the state in between.
    transport->Enqueue(Reply::Answer(200, "12/20/2026 14:06:00").AfterFrames(3));
    auto task = ServerTimeTool::GetServerTime(TimeUrl);
    EXPECT_FALSE(ServerTimeTool::IsReady());
    // The clock moves while the request is out, from 14:06:09 to 14:06:14. This separates the time
    // of sending from the time of the answer.
    clock->Advance(TimeSpan::FromSeconds(5));
    // The 60 seconds of the earlier fetch are not applied while the new one runs.
    EXPECT_EQ(ServerTimeTool::ConvertLocalToServerTime(), clock->UtcNow());
    EXPECT_EQ(ServerTimeTool::ConvertLocalToServerTime(given), clock->UtcNow()) << "the argument is ignored";
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 10));
    EXPECT_TRUE(ServerTimeTool::IsReady());
    // Measured when the answer is read: 14:06:14 - 14:06:00 = 14 s. Taking the time of sending
    // would have given 9 s.
    EXPECT_EQ(ServerTimeTool::LocalTimeMinusServerTime(), TimeSpan::FromSeconds(14));
    clock->Advance(TimeSpan::FromSeconds(100));
    EXPECT_EQ(ServerTimeTool::ConvertLocalToServerTime(), clock->UtcNow() - TimeSpan::FromSeconds(14))
        << "only a new fetch changes the difference";
}

TEST_F(ServerClock, AFailedFetchEndsOneFrameAfterTheFailure) {
    for (const Reply& reply : {Reply::NoAnswer(), Reply::Answer(500)}) {
        transport->Enqueue(reply.AfterFrames(2));
        auto task = ServerTimeTool::GetServerTime(TimeUrl);
        // The loop stops in the very frame in which the transport has nothing left in flight, so
        // the next checks see the task before its extra frame.
        ASSERT_TRUE(loop.RunUntil([&] { return transport->InFlight() == 0; }, 10));
        EXPECT_FALSE(task.IsCompleted()) << "not in the frame the failure arrives";
        EXPECT_FALSE(ServerTimeTool::IsReady());
        loop.Step();
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_TRUE(ServerTimeTool::NoInternet());
    }
    // An answer is taken in the frame it arrives.
    transport->Enqueue(Reply::Answer(200, "12/20/2026 14:05:09").AfterFrames(2));
    auto task = ServerTimeTool::GetServerTime(TimeUrl);
    ASSERT_TRUE(loop.RunUntil([&] { return transport->InFlight() == 0; }, 10));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(ServerTimeTool::NoInternet());
}

// The system in a scene: it fetches when registered, again when focus returns, and its routine
// ends with the scene.
class ServerClockSystem : public ServerClock {
protected:
    // The base constructor has already installed the transport and clock. Scene 1 holds the
    // system; scene 2 is a plain starter scene, loaded later to end scene 1.
    ServerClockSystem() {
        FrameworkTesting::StarterScene scene;
        scene.Systems = [](Halcyra::Core& core) { core.Add(std::make_shared<ServerTimeManagingSystem>(TimeUrl)); };
        scene.Register(1);
        FrameworkTesting::StarterScene{}.Register(2);
    }
    // Counts requests sent, including those still waiting or cancelled.
    int Fetches() const { return static_cast<int>(transport->Transfers().size()); }
};

TEST_F(ServerClockSystem, FetchesWhenItsSceneStartsAndWhenFocusReturns) {
    // A responder answers whatever the system sends by itself, so no reply has to be queued for
    // each fetch.
    transport->SetResponder([](const Engine::WebTransfer&) { return Reply::Answer(200, "12/20/2026 14:05:09"); });
    FrameworkTesting::LoadStarterScene(1);
    EXPECT_EQ(Fetches(), 1) << "started at registration";
    ASSERT_TRUE(loop.RunUntil([] { return ServerTimeTool::IsReady(); }, 10));
    EXPECT_EQ(ServerTimeTool::LocalTimeMinusServerTime(), TimeSpan::FromSeconds(60));

    using Halcyra::Extensions::EventsExtensions;
    EventsExtensions::SendGlobalEvent(nullptr, Halcyra::ApplicationFocusChangedEvent{false});
    EXPECT_EQ(Fetches(), 1) << "losing focus fetches nothing";
    EventsExtensions::SendGlobalEvent(nullptr, Halcyra::ApplicationFocusChangedEvent{true});
    // No frame is stepped between the event and this check: the request goes out while the event
    // is being sent.
    EXPECT_EQ(Fetches(), 2);
    EXPECT_FALSE(ServerTimeTool::IsReady());
    ASSERT_TRUE(loop.RunUntil([] { return ServerTimeTool::IsReady(); }, 10));

    // A fetch still waiting when the scene ends goes with it.
    transport->SetResponder([](const Engine::WebTransfer&) { return Reply::Answer(200, "x").AfterFrames(30); });
    EventsExtensions::SendGlobalEvent(nullptr, Halcyra::ApplicationFocusChangedEvent{true});
    EXPECT_EQ(Fetches(), 3);
    FrameworkTesting::LoadStarterScene(2);
    // Forty frames exceed the reply's delay of 30, so the answer would have arrived by now had the
    // request lived on.
    loop.Frames(40);
    EXPECT_FALSE(ServerTimeTool::IsReady()) << "the routine ended with its scene";
    EXPECT_EQ(transport->CancelledCount(), 1) << "and its request with it";
}

TEST_F(ServerClockSystem, WithoutARunningStarterNothingIsFetched) {
    // Built outside a scene and woken by hand. Scenes are registered at this point, but none has
    // been loaded.
    auto system = std::make_shared<ServerTimeManagingSystem>(TimeUrl);
    EXPECT_NO_THROW(system->OnAwake());
    loop.Frames(3);
    EXPECT_EQ(Fetches(), 0);
    EXPECT_FALSE(ServerTimeTool::IsReady());
}

TEST_F(ServerClockSystem, TheAddressIsTheSetting) {
    // Must be set before the system is built: the constructor without arguments takes its url from
    // this setting.
    Engine::Application::SetSetting(ServerTimeTool::UrlSetting, "https://clock.test/utc/");
    EXPECT_EQ(ServerTimeManagingSystem().url, "https://clock.test/utc/");
}

// The real server's "time/" under the same clock: it answers the second it reads, so half a second
// past it is the difference measured.
class ServerClockOnServer : public Backend::Testing::ServerBackend {};

TEST_F(ServerClockOnServer, TheServersTimeIsReadAndUsed) {
    // The half second is what the answer cannot carry, as its form ends at whole seconds.
    const DateTime phone(2026, 12, 20, 14, 6, 9, 500, DateTimeKind::Utc);
    Engine::Clock::SetUtcNow(phone);
    auto task = ServerTimeTool::GetServerTime(backend.BaseUrl() + "time/");
    ASSERT_TRUE(Finish(task));
    // The fetch has already fixed the time and the difference, so the checks below hold after the
    // clock is released.
    Engine::Clock::Reset();
    EXPECT_TRUE(ServerTimeTool::IsReady());
    EXPECT_FALSE(ServerTimeTool::NoInternet());
    EXPECT_EQ(ServerTimeTool::MyDateTime(), DateTime(2026, 12, 20, 14, 6, 9, DateTimeKind::Utc));
    // Local minus server again: 14:06:09.500 - 14:06:09.000.
    EXPECT_EQ(ServerTimeTool::LocalTimeMinusServerTime(), TimeSpan::FromMilliseconds(500));
    EXPECT_EQ(recorder->Routes(), std::vector<std::string>{"GET time/"});
}

}  // namespace
}  // namespace Boltwick::Other
