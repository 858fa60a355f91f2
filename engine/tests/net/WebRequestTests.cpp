// Web requests over the scripted transport: outcomes, timing on the main loop, disposal, reset.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/tasks/Task.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace Engine {
namespace {

using Reply = ScriptedWebTransport::Reply;

// Makes one scripted transport the default, so a request built without a transport of its own goes
// to it. Tests queue replies there, step the loop by hand and read what arrived from `ends` and
// `logs`.
class WebRequestTest : public ::testing::Test {
protected:
    // The member initialisers have run by now, so `transport` already points to an object.
    WebRequestTest() { SetDefaultWebTransport(transport); }

    // Sends a request that records its end into `ends`.
    void SendRecorded(WebRequest& request) {
        // The callback captures the fixture, not the request, so the request may be moved or
        // destroyed while `ends` stays valid.
        request.Send([this](const WebResult& r) { ends.push_back(r); });
    }

    Testing::SteppedLoop loop;
    Testing::LogCapture logs;
    std::shared_ptr<ScriptedWebTransport> transport = std::make_shared<ScriptedWebTransport>();
    std::vector<WebResult> ends;
};

TEST_F(WebRequestTest, EachScriptedOutcomeArrivesAsItsResult) {
    struct Case {
        Reply reply;
        WebOutcome outcome;
        int status;
        const char* body;
    } cases[] = {
        {Reply::NoAnswer("connection refused"), WebOutcome::NoAnswer, 0,
         ""},  // no answer: no status, no body
        {Reply::Answer(404, "no such ghost"), WebOutcome::HttpError, 404,
         "no such ghost"},                                               // error keeps its body
        {Reply::Answer(400, "bad"), WebOutcome::HttpError, 400, "bad"},  // 400 is the first error
        {Reply::Answer(399, "odd"), WebOutcome::Success, 399, "odd"},    // below 400 is success
        {Reply::Answer(503), WebOutcome::HttpError, 503, ""},            // gateway trouble is an answer
        {Reply::Answer(200, "{\"a\":1}"), WebOutcome::Success, 200, "{\"a\":1}"},  // plain success
    };
    // Each case sends its own request and needs a single step, since none of the replies has a
    // delay. Clearing `ends` lets the next case expect exactly one entry again.
    for (const auto& c : cases) {
        transport->Enqueue(c.reply);
        WebRequest request(WebVerb::Get, "http://backend.test/api/");
        SendRecorded(request);
        loop.Step();
        ASSERT_EQ(ends.size(), 1u) << c.status;
        EXPECT_EQ(ends[0].Outcome, c.outcome) << c.status;
        EXPECT_EQ(ends[0].Status, c.status);
        EXPECT_EQ(ends[0].Body, c.body);
        EXPECT_TRUE(request.IsDone());
        // The request keeps the result too, so code that polls sees the same status as the
        // callback.
        EXPECT_EQ(request.Result().Status, c.status);
        ends.clear();
    }
    EXPECT_EQ(transport->Transfers().size(), std::size(cases));
}

TEST_F(WebRequestTest, EndArrivesAtTheNextUpdateTickOnTheMainThreadNeverInsideSend) {
    std::vector<std::string> order;
    // These hooks mark the phases on either side of the update tick, so the recorded order shows
    // where in the frame the callback ran.
    const int input = PlayerLoop::AddHook(LoopPhase::Input, [&] { order.push_back("input"); });
    const int tween = PlayerLoop::AddHook(LoopPhase::Tween, [&] { order.push_back("tween"); });
    transport->Enqueue(Reply::Answer(200, "ok"));  // the transport ends it inside Start
    WebRequest request(WebVerb::Get, "http://backend.test/");
    // The frame number at the send is kept so the callback can check that it runs exactly one
    // frame later.
    const int64_t sentFrame = Time::FrameCount();
    std::thread::id thread;
    request.Send([&](const WebResult&) {
        order.push_back("end");
        thread = std::this_thread::get_id();
        EXPECT_EQ(Time::FrameCount(), sentFrame + 1);
    });
    // The transport has already finished, yet nothing may be visible to the caller until the loop
    // steps.
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(request.IsDone());
    loop.Step();
    // The hooks hold references to the local `order`, so they are removed before it goes out of
    // scope.
    PlayerLoop::RemoveHook(input);
    PlayerLoop::RemoveHook(tween);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "end", "tween"}));
    EXPECT_EQ(thread, std::this_thread::get_id());
}

// The reply is ready as soon as it is asked for, and the send happens before ends are taken in
// that same tick. The end must still wait for the following frame, so a callback cannot run in the
// frame that sent its request.
TEST_F(WebRequestTest, RequestSentDuringAnUpdateTickEndsInALaterFrame) {
    WebRequest request(WebVerb::Get, "http://backend.test/");
    transport->Enqueue(Reply::Answer(200));
    // Runs before the requests take their ends in the same tick.
    const int hook = PlayerLoop::AddHook(
        LoopPhase::UpdateTick,
        [&] {
            // The hook runs again in the second step, where an unguarded send would be refused and
            // add another entry to `ends`.
            if (!request.IsSent()) SendRecorded(request);
        },
        -5);
    loop.Step();
    EXPECT_TRUE(request.IsSent());
    EXPECT_TRUE(ends.empty());
    loop.Step();
    PlayerLoop::RemoveHook(hook);
    EXPECT_EQ(ends.size(), 1u);
}

// Counts the steps until the end arrives. When a reply has both delays, the later one decides:
// 0.05 s is 3 frames of 1/60 s, so with AfterFrames(8) the end comes at step 8.
TEST_F(WebRequestTest, ScriptedDelaysInFramesAndSecondsAreHonoured) {
    struct Case {
        Reply reply;
        int frames;  // the step at which the end arrives (1 = the next frame)
    } cases[] = {
        {Reply::Answer(200), 1},                                    // no delay: the next tick
        {Reply::Answer(200).AfterFrames(1), 1},                     // one frame is the next tick as well
        {Reply::Answer(200).AfterFrames(4), 4},                     // the fourth tick after the send
        {Reply::NoAnswer().AfterSeconds(0.1), 6},                   // 6 frames of 1/60 s reach 0.1 s
        {Reply::Answer(200).AfterFrames(8).AfterSeconds(0.05), 8},  // both must hold
    };
    for (const auto& c : cases) {
        transport->Enqueue(c.reply);
        WebRequest request(WebVerb::Get, "http://backend.test/");
        SendRecorded(request);
        int steps = 0;
        // The limit of 100 turns an end that never arrives into a failed comparison instead of an
        // endless loop.
        while (ends.empty() && steps < 100) {
            loop.Step();
            ++steps;
        }
        EXPECT_EQ(steps, c.frames);
        ends.clear();
    }
}

TEST_F(WebRequestTest, TransportGetsVerbUrlHeadersInOrderBodyAndTimeout) {
    WebRequest request(WebVerb::Patch, "http://backend.test/api/profile/");
    // The explicit length keeps the zero byte and the brace after it. Built from the bare literal,
    // the string would stop at 5 bytes, and the loss of binary data would go unnoticed.
    request.SetUploadBytes(std::string("{\"a\":\0}", 7));
    request.SetRequestHeader("Content-Type", "text/plain");
    request.SetRequestHeader("Authorization", "Token abc");
    request.SetRequestHeader("Accept-Encoding", "gzip");
    request.SetRequestHeader("Accept-Language", "en");
    // A name set again (in any case) keeps its place and takes the new value.
    request.SetRequestHeader("content-type", "application/json");
    request.SetTimeout(5);
    transport->Enqueue(Reply::Answer(200));
    SendRecorded(request);

    // No frame has been stepped yet, so this also shows that Send hands the transfer to the
    // transport at once.
    ASSERT_EQ(transport->Transfers().size(), 1u);
    const WebTransfer& sent = transport->Transfers()[0];
    EXPECT_EQ(sent.Verb, WebVerb::Patch);
    EXPECT_EQ(sent.Url, "http://backend.test/api/profile/");
    ASSERT_TRUE(sent.Upload.has_value());
    EXPECT_EQ(*sent.Upload, std::string("{\"a\":\0}", 7));
    EXPECT_EQ(sent.TimeoutSeconds, 5);
    std::vector<std::pair<std::string, std::string>> headers;
    for (const auto& h : sent.Headers) headers.emplace_back(h.Name, h.Value);
    // Compared as an ordered list, so a header that moved, doubled or took the later lower-case
    // spelling of its name would fail.
    EXPECT_EQ(headers, (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"},
                                                                         {"Authorization", "Token abc"},
                                                                         {"Accept-Encoding", "gzip"},
                                                                         {"Accept-Language", "en"}}));
}

// The upload must be absent, not an empty string, so a transport can tell a request with no body
// from one with an empty body. The request adds no headers of its own either.
TEST_F(WebRequestTest, RequestWithoutUploadSendsNoBody) {
    WebRequest request(WebVerb::Post, "http://backend.test/api/login/");
    SendRecorded(request);
    ASSERT_EQ(transport->Transfers().size(), 1u);
    EXPECT_FALSE(transport->Transfers()[0].Upload.has_value());
    EXPECT_TRUE(transport->Transfers()[0].Headers.empty());
}

// The three calls break different rules: a line break in the value, a space in the name and an
// empty name. Each is dropped with one error, and the request stays without headers. The log must
// not repeat the value, which may be a credential.
TEST_F(WebRequestTest, HeadersThatCouldInjectLinesAreRefusedWithoutLoggingTheValue) {
    WebRequest request(WebVerb::Get, "http://backend.test/");
    request.SetRequestHeader("Authorization", "Token secret\r\nX-Injected: 1");
    request.SetRequestHeader("Bad Name", "v");
    request.SetRequestHeader("", "v");
    EXPECT_TRUE(request.RequestHeaders().empty());
    EXPECT_EQ(logs.Count(LogType::Error), 3);
    EXPECT_FALSE(logs.Contains("secret"));
    EXPECT_FALSE(logs.Contains("X-Injected"));
}

// Covers two other schemes, a missing scheme and a missing host. The refusal takes the same route
// as a real failure, through the callback at the next tick, so callers need no separate path for a
// bad URL. Each one also logs a warning.
TEST_F(WebRequestTest, UrlThatIsNotHttpEndsAsNoAnswerWithoutReachingTheTransport) {
    for (const char* url :
         {"ftp://backend.test/file", "file:///etc/passwd", "backend.test/api/", "http://"}) {
        WebRequest request(WebVerb::Get, url);
        SendRecorded(request);
        EXPECT_TRUE(ends.empty()) << url;  // not inside Send either
        loop.Step();
        ASSERT_EQ(ends.size(), 1u) << url;
        EXPECT_TRUE(ends[0].IsNoAnswer());
        EXPECT_NE(ends[0].Error.find("URL"), std::string::npos) << ends[0].Error;
        ends.clear();
    }
    EXPECT_TRUE(transport->Transfers().empty());
    EXPECT_EQ(logs.Count(LogType::Warning, "[Net]"), 4);
}

// Compares the two ways to drop a request in flight: an explicit Dispose and leaving scope. Both
// must cancel the transfer in the transport, not merely silence the callback.
TEST_F(WebRequestTest, DisposingEndsTheTransferAndItsCallbackNeverRuns) {
    transport->Enqueue(Reply::Answer(200).AfterFrames(5));
    transport->Enqueue(Reply::Answer(200).AfterFrames(5));
    WebRequest disposed(WebVerb::Get, "http://backend.test/a");
    SendRecorded(disposed);
    {
        WebRequest destroyed(WebVerb::Get, "http://backend.test/b");
        SendRecorded(destroyed);
        loop.Step();
        // After one of the five delay frames both transfers are still pending, so the
        // cancellations counted below come from the disposals.
        EXPECT_EQ(transport->InFlight(), 2);
    }
    disposed.Dispose();
    disposed.Dispose();  // a second dispose does nothing
    EXPECT_EQ(transport->InFlight(), 0);
    // The count is 2 although Dispose ran twice on one request, so the repeat did not reach the
    // transport.
    EXPECT_EQ(transport->CancelledCount(), 2);
    // Ten frames go well past the five-frame delay, so an end that survived would have shown up.
    loop.Frames(10);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(disposed.IsDisposed());
    // A disposed request never becomes done, so code that waits on IsDone alone would wait
    // forever.
    EXPECT_FALSE(disposed.IsDone());
}

// With no delay the end is already waiting for the next tick when Dispose runs, so there is no
// transfer left to stop. The request has to discard the waiting end itself.
TEST_F(WebRequestTest, EndThatRacesADisposeIsDropped) {
    // The transport already handed the end over when the request is disposed.
    transport->Enqueue(Reply::Answer(200));
    WebRequest request(WebVerb::Get, "http://backend.test/");
    SendRecorded(request);
    request.Dispose();
    loop.Frames(2);
    EXPECT_TRUE(ends.empty());
}

// A request can be sent once. A second Send and a Send after Dispose are both refused, and each
// refusal still reaches its callback at the next tick as a no-answer result.
TEST_F(WebRequestTest, EveryAttemptNeedsAFreshRequest) {
    transport->Enqueue(Reply::Answer(200));
    WebRequest request(WebVerb::Get, "http://backend.test/");
    SendRecorded(request);
    SendRecorded(request);
    WebRequest disposed(WebVerb::Get, "http://backend.test/");
    disposed.Dispose();
    SendRecorded(disposed);
    EXPECT_TRUE(ends.empty());
    loop.Step();
    ASSERT_EQ(ends.size(), 3u);
    int refused = 0;
    // Refusals are counted rather than looked up by index, so the order of the three ends is left
    // open.
    for (const auto& end : ends) refused += end.IsNoAnswer() ? 1 : 0;
    EXPECT_EQ(refused, 2);
    // The refused second Send must not overwrite the result of the first, which did reach the
    // transport.
    EXPECT_TRUE(request.Result().IsSuccess());
    EXPECT_EQ(transport->Transfers().size(), 1u);
    EXPECT_EQ(logs.Count(LogType::Error, "[Net] Send refused"), 2);
}

TEST_F(WebRequestTest, CallbackThatThrowsIsLoggedAndTheOtherEndsStillArrive) {
    // A responder makes the reply from the transfer, so both requests are answered without
    // queueing one each.
    transport->SetResponder([](const WebTransfer&) { return Reply::Answer(200); });
    WebRequest first(WebVerb::Get, "http://backend.test/1");
    WebRequest second(WebVerb::Get, "http://backend.test/2");
    // Both ends are due in the same tick. The exception must be caught around the single callback,
    // or it would leave the loop and take the second request's end with it.
    first.Send([](const WebResult&) { throw std::runtime_error("game fault"); });
    SendRecorded(second);
    loop.Step();
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(logs.Count(LogType::Exception, "game fault"), 1);
}

TEST_F(WebRequestTest, CallbackMayDestroyItsOwnRequest) {
    transport->Enqueue(Reply::Answer(200, "body"));
    auto request = std::make_unique<WebRequest>(WebVerb::Get, "http://backend.test/");
    std::string body;
    request->Send([&](const WebResult& r) {
        // This destroys the request whose callback is running. Both `r` and the closure that holds
        // the reference to `body` are used afterwards, so the engine must keep them alive outside
        // the request until the callback returns.
        request.reset();
        body = r.Body;  // the result outlives the request for the rest of the callback
    });
    loop.Step();
    EXPECT_EQ(body, "body");
}

// A reset cancels what is in flight and replaces the default transport. The fixture's shared
// pointer keeps the old transport alive, so its cancel count can still be read.
TEST_F(WebRequestTest, EngineResetDropsPendingEndsAndRestoresTheDefaultTransport) {
    transport->Enqueue(Reply::Answer(200).AfterFrames(3));
    WebRequest request(WebVerb::Get, "http://backend.test/");
    SendRecorded(request);
    Engine::Testing::ResetEngine();
    EXPECT_EQ(transport->CancelledCount(), 1);
    EXPECT_NE(DefaultWebTransport(), transport);
    loop.Frames(5);
    EXPECT_TRUE(ends.empty());
}

// Keeps every done and ignores Cancel, as a transport whose transfer was already ending does:
// the test hands the end back whenever it likes.
class LateTransport final : public IWebTransport {
public:
    // Never calls `done` itself. The size after the push serves as the id, so ids start at 1.
    uint64_t Start(WebTransfer, Done done) override {
        dones.push_back(std::move(done));
        return dones.size();
    }
    // Only counts the call. The stored callback stays usable, which lets a test deliver an end
    // after its cancellation.
    void Cancel(uint64_t) override { ++cancels; }
    std::vector<Done> dones;
    int cancels = 0;
};

// The transport is told to cancel but still calls back, from another thread and after the reset.
// The old request must be cut off from that late end, and the late end must not leak into the new
// context.
TEST_F(WebRequestTest, EndHandedBackAfterTheContextEndedReachesNothing) {
    auto late = std::make_shared<LateTransport>();
    WebRequest old(WebVerb::Get, "http://backend.test/old", late);
    SendRecorded(old);
    Engine::Testing::ResetEngine();
    EXPECT_EQ(late->cancels, 1);
    EXPECT_TRUE(old.IsDisposed());
    // A worker of the old context finishes late.
    std::thread worker([&] { late->dones.at(0)(WebResult::Answer(200, "late")); });
    // Joining first puts the late end before the new request, so the order does not depend on
    // thread timing.
    worker.join();
    auto fresh = std::make_shared<ScriptedWebTransport>();
    fresh->Enqueue(Reply::Answer(200, "new"));
    // The transport is passed explicitly because the reset took the fixture's transport away as
    // the default.
    WebRequest next(WebVerb::Get, "http://backend.test/new", fresh);
    SendRecorded(next);
    loop.Frames(3);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].Body, "new");
}

// A handle from the ended context can equal one given out in the new context. If the old transport
// removed its hook by number alone, it would take away someone else's hook, and fewer than 64
// ticks would be counted.
TEST_F(WebRequestTest, ScriptedTransportOfAnEndedContextLeavesTheNewContextsHooksAlone) {
    auto old = std::make_unique<ScriptedWebTransport>();
    Engine::Testing::ResetEngine();
    // Enough hooks that one of them gets the handle the old transport had in its context.
    int ticks = 0;
    for (int i = 0; i < 64; ++i) PlayerLoop::AddHook(LoopPhase::UpdateTick, [&] { ++ticks; });
    old.reset();
    loop.Step();
    EXPECT_EQ(ticks, 64);
}

// Both parameters are references, so the caller must keep the request and the log alive until the
// task ends. A disposed request surfaces here as an OperationCanceledException, which is caught,
// so the task itself completes normally.
Task<void> AwaitRequest(WebRequest& request, std::vector<std::string>& log) {
    log.push_back("sent");
    try {
        const WebResult result = co_await request.Send();
        log.push_back("resumed " + result.Body);
    } catch (const OperationCanceledException&) {
        log.push_back("cancelled");
    }
}

// The reply is ready at the send, yet the coroutine has to suspend and resume from the loop,
// following the same timing as a callback.
TEST_F(WebRequestTest, AwaitedRequestResumesItsCoroutineAtTheNextTick) {
    transport->Enqueue(Reply::Answer(200, "ok"));
    WebRequest request(WebVerb::Get, "http://backend.test/");
    std::vector<std::string> log;
    Task<void> task = AwaitRequest(request, log);
    EXPECT_EQ(log, (std::vector<std::string>{"sent"}));  // started at once, suspended at the await
    loop.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"sent", "resumed ok"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// The reply is due after five frames and the request is disposed after one, so the await can only
// end through the cancellation. It arrives with the next step, so Dispose never runs the waiting
// code inside its own call.
TEST_F(WebRequestTest, DisposingAnAwaitedRequestCancelsTheAwaitAtTheNextTick) {
    transport->Enqueue(Reply::Answer(200, "late").AfterFrames(5));
    WebRequest request(WebVerb::Get, "http://backend.test/");
    std::vector<std::string> log;
    Task<void> task = AwaitRequest(request, log);
    loop.Step();
    request.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"sent"}));  // not inside Dispose
    loop.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"sent", "cancelled"}));
    // These frames pass the moment the reply was due. A third log entry would mean the coroutine
    // had been resumed twice.
    loop.Frames(5);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(task.IsCompleted());
}

// Moving hands the transfer in flight to the new object. The source then reads as disposed, but
// its transfer is not cancelled: the end still arrives on time, once, and marks the new object as
// done.
TEST_F(WebRequestTest, MovedRequestKeepsItsTransfer) {
    transport->Enqueue(Reply::Answer(200).AfterFrames(2));
    WebRequest first(WebVerb::Get, "http://backend.test/");
    SendRecorded(first);
    WebRequest moved = std::move(first);
    EXPECT_TRUE(first.IsDisposed());
    loop.Frames(2);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_TRUE(moved.IsDone());
}

}  // namespace
}  // namespace Engine
