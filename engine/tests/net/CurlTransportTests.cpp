// Web requests over libcurl against servers on the loopback interface.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/core/PlayerLoop.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/tasks/Task.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace Engine {
namespace {

using namespace NetTest;

// A handler that holds its answer until the test lets go (or a few seconds pass).
class Gate {
public:
    // The predicate makes an Open that came before the wait count too. After five seconds it
    // returns anyway, so a server thread can't hang for good.
    void Wait() {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(5), [&] { return open_; });
    }
    // The gate doesn't close again, so later waits pass at once.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        // Several handlers may be waiting, so all are woken.
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Passes transfers on to another transport and notes, on that transport's thread, when one has
// handed its end over.
class EndWatch final : public IWebTransport {
public:
    explicit EndWatch(std::shared_ptr<IWebTransport> inner) : inner_(std::move(inner)) {}
    uint64_t Start(WebTransfer transfer, Done done) override {
        // The wrapper captures this, so the watch must outlive the transfers started through it.
        return inner_->Start(std::move(transfer), [this, done = std::move(done)](WebResult result) {
            done(std::move(result));
            // Set after done has returned: whoever reads true knows that the result has already
            // been handed over.
            ended_ = true;
        });
    }
    // Start returns the inner transport's own id, so it can be passed on as it is.
    void Cancel(uint64_t id) override { inner_->Cancel(id); }
    // Waits without stepping a frame, for at most wallSeconds.
    bool WaitForEnd(double wallSeconds = 5) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        // Polls instead of stepping the loop, because the point is to let the transfer finish
        // while no frame runs.
        while (!ended_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ended_;
    }

private:
    std::shared_ptr<IWebTransport> inner_;
    // Written on the transport's thread and read on the test's thread.
    std::atomic<bool> ended_{false};
};

// A local server with one route per kind of answer, and a transport to reach it. The route
// handlers run on the server's threads, so what they share with the test is locked or held by the
// gate.
class LoopbackHttpTest : public ::testing::Test {
protected:
    LoopbackHttpTest() {
        auto& http = server.Http();
        http.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The whole request is kept, so the test can check headers and body as the server
                // got them.
                std::lock_guard lock(seenMutex);
                seen = req;
            }
            res.set_content(req.body, "application/octet-stream");
        });
        http.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            // Looks like gzip and says so: it must still arrive as these bytes.
            res.set_header("Content-Encoding", "gzip");
            // The length is given because the bytes contain a zero: 4 + 7 + 1 = 12.
            res.set_content(std::string("\x1F\x8B\x08\0garbage\xFF", 12), "application/octet-stream");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"no such ghost\"}", "application/json");
        });
        http.Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Gar\xE7on caf\xE9", "text/plain; charset=ISO-8859-1");
        });
        // The same kind of byte as in /latin1, but with no charset named.
        http.Get("/unnamed", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("caf\xE9", "text/plain");
        });
        http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            gate.Wait();
            res.set_content("late", "text/plain");
        });
        // Counts down: /hop/3 leads through /hop/2, /hop/1 and /hop/0 to /latin1, which makes four
        // redirects.
        http.Get(R"(/hop/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            res.set_redirect(left > 0 ? server.Url("/hop/" + std::to_string(left - 1))
                                      : server.Url("/latin1"));
        });
        http.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Start();
    }
    // Lets a handler still waiting in /slow go before the members, and with them the server, are
    // destroyed.
    ~LoopbackHttpTest() override { gate.Open(); }

    // Sends and steps the loop until the end arrives.
    WebResult Run(WebRequest& request) {
        // Sent without a callback; the end is read from the request itself.
        request.Send({});
        EXPECT_TRUE(StepUntilDone(loop, request)) << request.Url();
        return request.Result();
    }

    Testing::SteppedLoop loop;
    Testing::LogCapture logs;
    // The gate, the mutex and the kept request are declared before the server, so they outlive the
    // handlers that use them.
    Gate gate;
    std::mutex seenMutex;
    httplib::Request seen;
    LoopbackServer server;
    // Declared after the server so its connections close before the server stops.
    std::shared_ptr<CurlTransport> transport = std::make_shared<CurlTransport>();
};

TEST_F(LoopbackHttpTest, PostRoundTripCarriesTheHeadersAndTheExactBytes) {
    // 18 characters of JSON, then a zero and three bytes that are not text. Code that treats the
    // body as a C string would cut it at the zero.
    const std::string body("{\"soft_money\":120}\0\xFF\x1F\x8B", 22);
    WebRequest request(WebVerb::Post, server.Url("/echo"), transport);
    request.SetUploadBytes(body);
    request.SetRequestHeader("Content-Type", "application/json");
    request.SetRequestHeader("Authorization", "Token abc");
    request.SetRequestHeader("Accept-Language", "ru");
    const WebResult result = Run(request);
    ASSERT_TRUE(result.IsSuccess()) << result.Error;
    EXPECT_EQ(result.Status, 200);
    // The echo returns what the server received, so this covers both directions.
    EXPECT_EQ(result.Body, body);
    // The handler writes the kept request on a server thread.
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(seen.get_header_value("Authorization"), "Token abc");
    EXPECT_EQ(seen.get_header_value("Accept-Language"), "ru");
    // Nothing of libcurl's own beyond what the protocol needs.
    for (const char* name : {"Accept", "Accept-Encoding", "Expect", "User-Agent"})
        EXPECT_FALSE(seen.has_header(name)) << name;
}

TEST_F(LoopbackHttpTest, GetRoundTripKeepsACompressedLookingBodyAsReceived) {
    WebRequest request(WebVerb::Get, server.Url("/binary"), transport);
    // A header the caller sets is sent, but must not switch on decoding of the answer.
    request.SetRequestHeader("Accept-Encoding", "gzip");
    const WebResult result = Run(request);
    ASSERT_TRUE(result.IsSuccess()) << result.Error;
    EXPECT_EQ(result.Body, std::string("\x1F\x8B\x08\0garbage\xFF", 12));
}

TEST_F(LoopbackHttpTest, NotFoundIsAnHttpErrorCarryingItsBody) {
    WebRequest request(WebVerb::Get, server.Url("/missing"), transport);
    const WebResult result = Run(request);
    // An answer with an error status keeps its status and body, unlike a request with no answer,
    // whose status is 0.
    EXPECT_TRUE(result.IsHttpError());
    EXPECT_EQ(result.Status, 404);
    EXPECT_EQ(result.Text(), "{\"error\":\"no such ghost\"}");
}

TEST_F(LoopbackHttpTest, MissingAnswersAreNoAnswer) {
    // Three ways to get no answer. The .invalid domain is reserved and does not resolve.
    struct Case {
        std::string url;
        int timeout;
        const char* what;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 0, "connection refused"},
        {server.Url("/slow"), 1, "time-out while the server holds its answer"},
        {"http://no-such-host.invalid/", 5, "name that does not resolve"},
    };
    for (const auto& c : cases) {
        WebRequest request(WebVerb::Get, c.url, transport);
        request.SetTimeout(c.timeout);
        const auto start = std::chrono::steady_clock::now();
        const WebResult result = Run(request);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(result.IsNoAnswer()) << c.what;
        EXPECT_EQ(result.Status, 0) << c.what;
        EXPECT_FALSE(result.Error.empty()) << c.what;
        // Leaves 1.5 s of slack, so /slow must end within 2.5 s. The gate would hold it for 5 s,
        // so a time-out that did not work would show here.
        EXPECT_LT(seconds, c.timeout + 1.5) << c.what;
    }
}

TEST_F(LoopbackHttpTest, AnswerIsDecodedInTheCharsetItNames) {
    struct Case {
        const char* path;
        // Expected as UTF-8: the latin1 byte E7 becomes C3 A7 and E9 becomes C3 A9. Read as UTF-8,
        // a lone E9 is invalid and turns into the replacement character, EF BF BD.
        std::string text;
    } cases[] = {
        {"/latin1", "Gar\xC3\xA7on caf\xC3\xA9"},  // ISO-8859-1 named: decoded from latin1
        {"/unnamed", "caf\xEF\xBF\xBD"},           // none named: UTF-8, the bad byte replaced
    };
    for (const auto& c : cases) {
        WebRequest request(WebVerb::Get, server.Url(c.path), transport);
        const WebResult result = Run(request);
        EXPECT_EQ(result.Text(), c.text) << c.path;
    }
}

TEST_F(LoopbackHttpTest, RedirectsAreFollowedAFewTimesOnly) {
    WebRequest followed(WebVerb::Get, server.Url("/hop/3"), transport);
    const WebResult ok = Run(followed);
    EXPECT_TRUE(ok.IsSuccess()) << ok.Error;
    // The text of /latin1, so all four redirects were followed.
    EXPECT_EQ(ok.Text(), "Gar\xC3\xA7on caf\xC3\xA9");

    WebRequest endless(WebVerb::Get, server.Url("/loop"), transport);
    const WebResult loopResult = Run(endless);
    // Running into the redirect limit counts as no answer, not as an answer with a redirect
    // status.
    EXPECT_TRUE(loopResult.IsNoAnswer());
    // The first letter is left out so that either case matches.
    EXPECT_NE(loopResult.Error.find("edirect"), std::string::npos) << loopResult.Error;
}

TEST_F(LoopbackHttpTest, EndArrivesInAnUpdateTickOnTheMainThreadNotWhenTheTransferFinishes) {
    std::vector<std::string> order;
    // These two hooks mark their phases in each frame, so the place of "end" between them shows
    // when the callback ran.
    const int input = PlayerLoop::AddHook(LoopPhase::Input, [&] { order.push_back("input"); });
    const int tween = PlayerLoop::AddHook(LoopPhase::Tween, [&] { order.push_back("tween"); });
    // Tells the test that the transfer has finished without a frame being stepped.
    const auto watch = std::make_shared<EndWatch>(transport);
    WebRequest request(WebVerb::Get, server.Url("/latin1"), watch);
    std::thread::id thread;
    request.Send([&](const WebResult&) {
        order.push_back("end");
        thread = std::this_thread::get_id();
    });
    // The transfer is over and its end handed to the request, yet nothing arrives without a frame.
    EXPECT_TRUE(watch->WaitForEnd());
    // The result is already handed over, but the request takes it up only when a frame runs.
    EXPECT_FALSE(request.IsDone());
    EXPECT_TRUE(StepUntilDone(loop, request));
    // The hooks hold a reference to the local vector. They go before the assertion below, which
    // returns from the test when it fails.
    PlayerLoop::RemoveHook(input);
    PlayerLoop::RemoveHook(tween);
    ASSERT_GE(order.size(), 3u);
    // Read from the back, because earlier frames may have added further "input" and "tween" pairs.
    // The last frame must read input, end, tween.
    EXPECT_EQ(order[order.size() - 2], "end");
    EXPECT_EQ(order[order.size() - 3], "input");
    EXPECT_EQ(order.back(), "tween");
    EXPECT_EQ(thread, std::this_thread::get_id());
}

// The url is taken by value so that it lives in the coroutine's frame across the wait. The thread
// id is a reference, so the caller's variable must outlive the task.
Task<WebResult> FetchOnDefault(std::string url, std::thread::id& resumedOn) {
    // No transport is given, so the default one is used. The request is a local of the coroutine
    // and stays alive while the coroutine is suspended.
    WebRequest request(WebVerb::Get, std::move(url));
    WebResult result = co_await request.Send();
    // Runs after the resume, so it notes the thread that continued the coroutine.
    resumedOn = std::this_thread::get_id();
    co_return result;
}

TEST_F(LoopbackHttpTest, AwaitOnTheDefaultLibcurlTransportResumesOnTheMainThread) {
    std::thread::id resumedOn;
    Task<WebResult> task = FetchOnDefault(server.Url("/latin1"), resumedOn);
    // Stepping the loop is what lets the coroutine go on. It is an assertion because the result
    // below needs a finished task.
    ASSERT_TRUE(loop.StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(task.Result().IsSuccess()) << task.Result().Error;
}

// Uses a server that keeps the raw request text, so that order and extra headers can be seen.
TEST(LoopbackRaw, HeadersGoOutInTheOrderGivenWithNothingAdded) {
    struct Case {
        WebVerb verb;
        // Empty means that no upload is set at all, which is a different case from an upload of
        // zero bytes.
        std::optional<std::string> upload;
        const char* requestLine;
        // Compared as a whole list, so a missing, extra or moved header fails.
        std::vector<std::string> headers;
    } cases[] = {
        // GET: only Host before the given headers.
        {WebVerb::Get,
         std::nullopt,
         "GET /r HTTP/1.1",
         {"Host", "X-First", "Authorization", "Accept-Language"}},
        // POST with bytes: the body's length, nothing else.
        {WebVerb::Post,
         std::string("a\0b", 3),
         "POST /r HTTP/1.1",
         {"Host", "X-First", "Authorization", "Accept-Language", "Content-Length"}},
        // POST without bytes still says it has none.
        {WebVerb::Post,
         std::nullopt,
         "POST /r HTTP/1.1",
         {"Host", "X-First", "Authorization", "Accept-Language", "Content-Length"}},
        {WebVerb::Patch,
         std::string("{}"),
         "PATCH /r HTTP/1.1",
         {"Host", "X-First", "Authorization", "Accept-Language", "Content-Length"}},
        {WebVerb::Delete,
         std::string("{}"),
         "DELETE /r HTTP/1.1",
         {"Host", "X-First", "Authorization", "Accept-Language", "Content-Length"}},
        // DELETE without bytes has no body at all.
        {WebVerb::Delete,
         std::nullopt,
         "DELETE /r HTTP/1.1",
         {"Host", "X-First", "Authorization", "Accept-Language"}},
    };
    Testing::SteppedLoop loop;
    RawServer server;
    // The body holds a zero byte, and "Connection: close" keeps the client from reusing the
    // connection for the next case.
    static constexpr char kResponse[] =
        "HTTP/1.1 201 Created\r\nContent-Length: 3\r\nConnection: close\r\n\r\nx\0y";
    // The size of the array minus its terminator keeps the zero inside the body, where a plain C
    // string would stop.
    server.SetResponse(std::string(kResponse, sizeof kResponse - 1));
    auto transport = std::make_shared<CurlTransport>();
    for (const auto& c : cases) {
        WebRequest request(c.verb, server.Url("/r"), transport);
        if (c.upload) request.SetUploadBytes(*c.upload);
        request.SetRequestHeader("X-First", "1");
        request.SetRequestHeader("Authorization", "Token t");
        request.SetRequestHeader("Accept-Language", "en");
        request.Send({});
        ASSERT_TRUE(StepUntilDone(loop, request));
        EXPECT_EQ(request.Result().Status, 201) << request.Result().Error;
        EXPECT_EQ(request.Result().Body, std::string("x\0y", 3));
        // The latest request is this case's, as each one is finished before the next is sent.
        const std::string raw = server.Requests().back();
        EXPECT_EQ(RequestLine(raw), c.requestLine);
        EXPECT_EQ(HeaderNames(raw), c.headers) << c.requestLine;
        // A case without an upload must send an empty body.
        EXPECT_EQ(BodyOf(raw), c.upload.value_or("")) << c.requestLine;
    }
}

TEST(LoopbackRaw, DisposingARunningRequestClosesItsConnection) {
    Testing::SteppedLoop loop;
    RawServer server;
    // The server takes the request but holds back its answer, so the transfer stays open.
    server.SetHold(true);
    auto transport = std::make_shared<CurlTransport>();
    bool called = false;
    WebRequest request(WebVerb::Get, server.Url("/held"), transport);
    request.Send([&](const WebResult&) { called = true; });
    // Wait until the request has reached the server; disposing earlier would not test a running
    // transfer.
    ASSERT_TRUE(loop.StepUntil([&] { return server.SawRequest(); }));
    request.Dispose();
    ASSERT_TRUE(loop.StepUntil([&] { return server.SawClientClose(); }, 5));
    // Gives a late callback a few frames in which to show up.
    loop.Frames(5);
    EXPECT_FALSE(called);
}

TEST(LoopbackRaw, EndOfTheContextEndsATransferOnTheDefaultTransport) {
    Testing::SteppedLoop loop;
    RawServer server;
    server.SetHold(true);
    bool called = false;
    // Without a transport of its own, the request depends on the default one, which belongs to the
    // engine context.
    WebRequest request(WebVerb::Get, server.Url("/held"));
    request.Send([&](const WebResult&) { called = true; });
    ASSERT_TRUE(loop.StepUntil([&] { return server.SawRequest(); }));
    Testing::ResetEngine();
    // The request object outlives the reset, which has to dispose of it. The connection must then
    // close without the callback running.
    EXPECT_TRUE(request.IsDisposed());
    ASSERT_TRUE(loop.StepUntil([&] { return server.SawClientClose(); }, 5));
    loop.Frames(5);
    EXPECT_FALSE(called);
}

TEST(LoopbackRaw, ShutDownTransportEndsItsTransfersAndAnswersLaterOnesAtOnce) {
    RawServer server;
    server.SetHold(true);
    auto transport = std::make_shared<CurlTransport>();
    // Atomic because a done could come on the transport's own thread.
    std::atomic<int> ends{0};
    WebTransfer held;
    held.Url = server.Url("/held");
    // Goes straight to the transport, with no WebRequest or loop, which is why the wait below
    // polls by hand. The transfer is passed by copy because it is used again after the shutdown.
    transport->Start(held, [&](WebResult) { ++ends; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.SawRequest() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server.SawRequest());
    transport->Shutdown();
    EXPECT_EQ(ends.load(), 0);  // the running transfer ended without its done
    // Tells "not called" from "called with a result".
    std::optional<WebResult> late;
    transport->Start(held, [&](WebResult r) { late = std::move(r); });
    ASSERT_TRUE(late.has_value());  // inside Start: no worker is left to run it
    EXPECT_EQ(late->Outcome, WebOutcome::NoAnswer);
    transport->Shutdown();  // a second one changes nothing
}

// TLS: a certificate made for "localhost" only, trusted through the transport's settings.
class LoopbackHttpsTest : public ::testing::Test {
protected:
    // Sets up two redirect chains that end in plain http: one straight from the secure server, one
    // that starts on the plain server and goes through the secure one. The target addresses are
    // made when a request comes in, by which time both servers are running.
    LoopbackHttpsTest() {
        secure.Http().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure", "text/plain");
        });
        secure.Http().Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(plain.Url("/landed"));
        });
        plain.Http().Get("/landed", [this](const httplib::Request&, httplib::Response& res) {
            // Shows that a request really reached the plain server, whatever the client reports.
            landed = true;
            res.set_content("in the clear", "text/plain");
        });
        plain.Http().Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(secure.Url("/to-http"));
        });
        secure.Start();
        plain.Start();
    }

    WebResult Run(const std::string& url, const std::shared_ptr<IWebTransport>& via) {
        WebRequest request(WebVerb::Get, url, via);
        request.SetTimeout(5);
        request.Send({});
        EXPECT_TRUE(StepUntilDone(loop, request)) << url;
        return request.Result();
    }

    Testing::SteppedLoop loop;
    // Must come before the secure server and the trusting transport, which are both built from it.
    TestCertificate certificate = TestCertificate::MakeForLocalhost();
    std::atomic<bool> landed{false};
    LoopbackServer secure{certificate};
    LoopbackServer plain;
    // Gets the test certificate as trusted.
    std::shared_ptr<CurlTransport> trusting =
        std::make_shared<CurlTransport>(CurlTransportSettings{5, 1 << 20, certificate.CertificatePem});
    // Default settings, so the test certificate is unknown to it.
    std::shared_ptr<CurlTransport> systemRoots = std::make_shared<CurlTransport>();
};

TEST_F(LoopbackHttpsTest, TrustedCertificateAnswers) {
    const WebResult result = Run(secure.Url("/hello"), trusting);
    EXPECT_TRUE(result.IsSuccess()) << result.Error;
    EXPECT_EQ(result.Body, "secure");
}

// Each case breaks one check: the first has the right name but an untrusted certificate, the
// second a trusted certificate but an address other than "localhost".
TEST_F(LoopbackHttpsTest, CertificateOrHostNameThatDoesNotVerifyIsNoAnswer) {
    struct Case {
        std::string url;
        std::shared_ptr<CurlTransport> via;
        const char* what;
    } cases[] = {
        {secure.Url("/hello"), systemRoots, "self-signed certificate no system root vouches for"},
        {"https://127.0.0.1:" + std::to_string(secure.Port()) + "/hello", trusting,
         "trusted certificate, but for another host name"},
    };
    for (const auto& c : cases) {
        const WebResult result = Run(c.url, c.via);
        EXPECT_TRUE(result.IsNoAnswer()) << c.what;
        // No status at all, so the failure comes before any HTTP answer is accepted.
        EXPECT_EQ(result.Status, 0) << c.what;
    }
}

TEST_F(LoopbackHttpsTest, RedirectFromHttpsToHttpIsRefused) {
    struct Case {
        std::string url;
        const char* what;
    } cases[] = {
        {secure.Url("/to-http"), "https straight to http"},
        {plain.Url("/to-https"), "http, then https, then back to http"},
    };
    // The second case shows that going up from http to https is no way round the rule: the step
    // back down is still refused.
    for (const auto& c : cases) {
        const WebResult result = Run(c.url, trusting);
        EXPECT_TRUE(result.IsNoAnswer()) << c.what;
        // The flag is not reset between cases, so a landing in the first one fails the second as
        // well.
        EXPECT_FALSE(landed) << c.what;
    }
}

}  // namespace
}  // namespace Engine
