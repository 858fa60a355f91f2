// HTTPv2 over libcurl against the fault-injecting loopback server: refused connections,
// time-outs, gateway errors, cut connections and the answers' bytes as they arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "backend/datamodel/DataModel.h"
#include "engine/compression/Compression.h"
#include "engine/base/Application.h"
#include "http_client/HTTPv2.h"
#include "testing/FaultServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace Boltwick::Backend::HTTP {
namespace {

using namespace Testing;
using Engine::Testing::FaultServer;
using Reply = FaultServer::Reply;
namespace DM = DataModel;

// Sends real requests through the client to a server in this process and checks what each one
// yields after faults, refusals and odd answers. A test queues replies on the server, starts a
// request, then steps the engine loop until the task ends, because transfers finish on another
// thread while their results are taken up in frames. Member order matters: the server exists
// before its address is put in the settings, and the address is set before the state recorder or
// the constructor body touches the client. A test then compares the task's result with the
// server's request count, the recorded states and the captured log.
class LoopbackClient : public ::testing::Test {
protected:
    LoopbackClient() {
        HTTPv2::SetToken("Token abc");
        // A short pause keeps tests with several retries fast; the default of half a second would
        // be waited out in real time.
        HTTPv2::SetRetryDelay(0.05f);
    }

    // Steps frames in real time (the transfers run on libcurl's thread) until done holds.
    bool StepUntil(const std::function<bool()>& done, double wallSeconds = 15) {
        // The limit is wall time and not a number of frames, since a frame here takes no fixed
        // share of a transfer that runs in real time. The condition is tested before the clock, so
        // one that already holds returns true without a step.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            loop.Step();
            // Gives the transfer thread time to progress, so that the loop does not spin through
            // frames while nothing has arrived.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    template <class T>
    bool Finish(const Engine::Task<T>& task, double wallSeconds = 15) {
        // True means only that the task ended, be it with a value or a failure; callers check
        // which.
        return StepUntil([&] { return task.IsCompleted(); }, wallSeconds);
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    FaultServer server;
    // A member initializer and not a line of the constructor body, so that it runs after the
    // server is made and before the recorder below subscribes to the client.
    bool configured = [this] {
        Engine::Application::SetSetting(HTTPv2::UrlSetting, server.Url("/"));
        return true;
    }();
    StateRecorder states;
};

constexpr const char* ProfileJson = R"({"id":9,"level":3,"soft_money":120})";

TEST_F(LoopbackClient, RefusedConnectionIsRetriedUntilTheServerListensAgain) {
    // Stopped only now, after the fixture has stored its address, so the client connects to a
    // place where nothing listens.
    server.Stop();
    auto task = HTTPv2::GET<DM::Profile>("api/profile/");
    ASSERT_TRUE(StepUntil([] { return HTTPv2::state() == S::Retry; }));
    loop.Frames(20);
    EXPECT_FALSE(task.IsCompleted()) << "network trouble never fails a request";

    // Queued before the server listens again, so the first retry to get through finds its answer
    // waiting.
    server.Enqueue(Reply::Answer(200, ProfileJson));
    server.Start();
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(task.Result().soft_money, 120);
    // The number of failed attempts depends on timing: past five of them Offline comes between
    // Retry and Online. So only the least number of changes and the last one are fixed.
    ASSERT_GE(states.Seen().size(), 2u);
    EXPECT_EQ(states.Seen().back(), S::Online);
}

TEST_F(LoopbackClient, AttemptThatTimesOutIsANetworkFailure) {
    HTTPv2::SetTimeout(1);
    // The hold of 4 outlasts the 1 second time-out, so the first attempt has to be ended by the
    // client; the second gets its answer at once.
    server.Enqueue(Reply::Hold(4, 200, ProfileJson));
    server.Enqueue(Reply::Answer(200, ProfileJson));
    const auto start = std::chrono::steady_clock::now();
    auto task = HTTPv2::GET<DM::Profile>("api/profile/");
    ASSERT_TRUE(Finish(task));
    // A time-out of 1 s, a pause of 0.05 s and a quick second answer stay well under 3 s, while
    // waiting for the held answer would not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "the time-out did not end the attempt";
    EXPECT_EQ(task.Result().level, 3);
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(states.Seen(), (std::vector<S>{S::Retry, S::Online}));
}

TEST_F(LoopbackClient, GatewayErrorsAreRetriedUntilTheAnswerComes) {
    server.Enqueue(Reply::Answer(502, "<html>Bad Gateway</html>", "text/html"));
    server.Enqueue(Reply::Answer(503));
    server.Enqueue(Reply::Answer(504, "<html>Gateway Timeout</html>", "text/html"));
    server.Enqueue(Reply::Answer(200, ProfileJson));
    auto task = HTTPv2::GET<DM::Profile>("api/profile/");
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(task.Result().id, 9);
    EXPECT_EQ(server.RequestCount(), 4);
    // 502 and 504 report Down and 503 reports Retry, so this order of replies makes each answer a
    // change of state.
    EXPECT_EQ(states.Seen(), (std::vector<S>{S::Down, S::Retry, S::Down, S::Online}));
}

TEST_F(LoopbackClient, SixNetworkFailuresReportRetryFiveTimesThenOfflineAndRecover) {
    // The replies below are counted for this default: failures 1 to 5 stay within the attempts,
    // and the sixth goes beyond them.
    ASSERT_EQ(HTTPv2::attempts(), 5);
    server.Enqueue(6, Reply::CutConnection());
    server.Enqueue(Reply::Answer(200, ProfileJson));
    // Which attempt each notification came after.
    std::vector<std::pair<S, int>> changes;
    // Pairing the state with the requests received so far shows when a change was reported, which
    // the fixture's recorder cannot tell.
    const auto handle = HTTPv2::stateChanged().Add([&] { changes.emplace_back(HTTPv2::state(), server.RequestCount()); });
    auto task = HTTPv2::GET<DM::Profile>("api/profile/");
    ASSERT_TRUE(Finish(task));
    HTTPv2::stateChanged().Remove(handle);
    EXPECT_EQ(task.Result().soft_money, 120);
    EXPECT_EQ(server.RequestCount(), 7);
    // Failures 2 to 5 leave the state at Retry and notify nobody, so the next entry after request
    // 1 is Offline at request 6.
    const std::vector<std::pair<S, int>> expected = {{S::Retry, 1}, {S::Offline, 6}, {S::Online, 7}};
    EXPECT_EQ(changes, expected);
}

// ---- the answer's bytes ----

enum class Ends { WithValue, JsonError, GzipError };

// One row of the decoding table. The request turns its typed result into text, so that records,
// arrays, integers and plain text share one comparison; value is looked at only when the row ends
// with a value.
struct AnswerCase {
    const char* what;
    Reply reply;
    // Makes the request and turns its result into text to compare.
    std::function<Engine::Task<std::string>()> request;
    Ends ends;
    std::string value;
};

// A decoding error thrown at the co_await leaves this coroutine as its own failure, so the test
// can read the client's exception from the wrapping task. Level 3 with 120 soft money gives
// "3/120".
Engine::Task<std::string> ProfileLevel() {
    const auto p = co_await HTTPv2::GET<DM::Profile>("api/profile/");
    co_return std::to_string(p.level) + "/" + std::to_string(p.soft_money);
}
// Gives the count, then each uuid after a space: "0" for an empty array, "1 u1" for a single
// ghost.
Engine::Task<std::string> GhostCount() {
    const auto ghosts = co_await HTTPv2::GET<DM::Array<DM::Ghost>>("api/ghosts/?location=1&mode=1&track=1");
    std::string s = std::to_string(ghosts.array.size());
    for (const auto& g : ghosts.array) s += " " + g.uuid;
    co_return s;
}
Engine::Task<std::string> Number() {
    co_return std::to_string(co_await HTTPv2::GET<std::int32_t>("api/profile/soft_money/"));
}
// Void carries nothing to compare, so the fixed text only proves that the await came back without
// throwing.
Engine::Task<std::string> Nothing() {
    (void)co_await HTTPv2::DELETE<DM::Void>("api/purchase/", std::pair{"car", 4});
    co_return "void";
}
Engine::Task<std::string> StaticText() {
    co_return co_await HTTPv2::GET_STATIC("ghosts/7d1a");
}

std::string Gzipped(std::string_view text) {
    return Engine::Compression::ToString(Engine::Compression::GzipDeflate(Engine::Compression::AsBytes(text)));
}

// More zeros than any answer may unpack to, in about 64 KiB of gzip.
const std::string& GzipBomb() {
    // Built at first use and kept, so the large text is made and packed once.
    static const std::string bomb = [] {
        // One byte past the cap is the smallest size that must be refused.
        const std::string zeros(Engine::Compression::DefaultOutputCap + 1, '0');
        return Gzipped(zeros);
    }();
    return bomb;
}

TEST_F(LoopbackClient, AnswersAreDecodedFromTheBytesThatArrive) {
    // Half of this valid body serves as the truncated case: it still begins like gzip but breaks
    // off before its end.
    const std::string packed = Gzipped(ProfileJson);
    const AnswerCase cases[] = {
        {"a gzip body is unpacked before parsing", Reply::Gzip(200, ProfileJson), ProfileLevel, Ends::WithValue, "3/120"},
        {"gzip is found by its bytes, also where none was asked for", Reply::Gzip(200, "ghost text"), StaticText,
         Ends::WithValue, "ghost text"},
        {"a truncated gzip body is a decoding error", Reply::RawGzip(200, packed.substr(0, packed.size() / 2)),
         ProfileLevel, Ends::GzipError, ""},
        {"a gzip body unpacking past the cap is a decoding error", Reply::RawGzip(200, GzipBomb()), ProfileLevel,
         Ends::GzipError, ""},
        {"malformed JSON is a decoding error", Reply::Answer(200, R"({"level":3,"token":"s3cret")"), ProfileLevel,
         Ends::JsonError, ""},
        {"a member of the wrong type is a decoding error", Reply::Answer(200, R"({"level":"three"})"), ProfileLevel,
         Ends::JsonError, ""},
        {"an empty answer is the record at its defaults", Reply::Answer(200), ProfileLevel, Ends::WithValue, "0/0"},
        {"an empty answer for Void", Reply::Answer(204), Nothing, Ends::WithValue, "void"},
        {"an empty answer for text is empty text", Reply::Answer(200), StaticText, Ends::WithValue, ""},
        {"an empty answer has no integer", Reply::Answer(200), Number, Ends::JsonError, ""},
        {"[] is an empty Array", Reply::Answer(200, "[]"), GhostCount, Ends::WithValue, "0"},
        {"a top-level array of one object", Reply::Answer(200, R"([{"uuid":"u1","value":5}])"), GhostCount,
         Ends::WithValue, "1 u1"},
        {"a bare integer", Reply::Answer(201, "1234", "text/plain"), Number, Ends::WithValue, "1234"},
        {"a gzip-packed integer", Reply::Gzip(200, "-7"), Number, Ends::WithValue, "-7"},
        {"a one-byte answer is read as UTF-8", Reply::Answer(200, "\x1f", "text/plain"), StaticText, Ends::WithValue,
         "\x1f"},
        {"a one-byte integer", Reply::Answer(200, "7", "text/plain"), Number, Ends::WithValue, "7"},
        {"an integer with trailing text is a decoding error", Reply::Answer(200, "12abc", "text/plain"), Number,
         Ends::JsonError, ""},
        {"an integer beyond 32 bits is a decoding error", Reply::Answer(200, "2147483648", "text/plain"), Number,
         Ends::JsonError, ""},
        {"text results are wrapped too when they look like an array", Reply::Answer(200, "[1,2]", "text/plain"),
         StaticText, Ends::WithValue, R"({"array":[1,2]})"},
        {"bad UTF-8 arrives repaired", Reply::Answer(200, "ok\xFF", "text/plain"), StaticText, Ends::WithValue,
         "ok\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so that the count of one error line below belongs to this answer
        // alone.
        log.Clear();
        server.Enqueue(c.reply);
        auto task = c.request();
        ASSERT_TRUE(Finish(task));
        // The state follows the HTTP status and not the decoding, so this holds for the rows that
        // end in an error too.
        EXPECT_EQ(HTTPv2::state(), S::Online) << "an answer below 400 is Online, readable or not";
        switch (c.ends) {
            case Ends::WithValue:
                ASSERT_TRUE(task.IsCompletedSuccessfully()) << (task.Exception() ? "failed" : "");
                EXPECT_EQ(task.Result(), c.value);
                break;
            case Ends::JsonError: {
                const auto error = FailureAs<Engine::Json::Error>(task);
                ASSERT_TRUE(error);
                // The exception's text may be logged or shown by whoever catches it, so it must
                // not quote the answer any more than the log does.
                EXPECT_EQ(std::string(error->what()).find("s3cret"), std::string::npos);
                EXPECT_EQ(log.Count(Engine::LogType::Error, "cannot be read"), 1);
                EXPECT_FALSE(log.Contains("s3cret")) << "the answer must not reach the log";
                break;
            }
            case Ends::GzipError:
                EXPECT_TRUE(FailureAs<Engine::Compression::CompressionError>(task));
                EXPECT_EQ(log.Count(Engine::LogType::Error, "cannot be read"), 1);
                break;
        }
    }
    // Each row queues one reply and makes one request, so the totals match only if no row was sent
    // twice.
    EXPECT_EQ(server.RequestCount(), static_cast<int>(std::size(cases))) << "a decoding error is never retried";
}

TEST_F(LoopbackClient, RefusalBodyIsTheTextAsSent) {
    server.Enqueue(Reply::Answer(400, R"({"username":["This name is taken."]})"));
    // The caller asks for Void, yet the refusal's body is kept whole for the exception; forms need
    // it to show the field errors.
    auto task = HTTPv2::PATCH<DM::Void>("auth/user/", std::pair{"username", "Bob"});
    ASSERT_TRUE(Finish(task));
    const auto error = FailureAs<ApiException>(task);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 400);
    EXPECT_EQ(error->body, R"({"username":["This name is taken."]})");
    // Also guards the index below, which needs one recorded request.
    ASSERT_EQ(server.RequestCount(), 1);
    const auto sent = server.Requests()[0];
    EXPECT_EQ(sent.Method, "PATCH");
    // The base address ends in a slash and the request path has none in front, so joining them
    // gives exactly one.
    EXPECT_EQ(sent.Path, "/auth/user/");
    EXPECT_EQ(sent.Body, R"({"username":"Bob"})");
    EXPECT_EQ(sent.Header("Content-Type"), "application/json");
    EXPECT_EQ(sent.Header("Authorization"), "Token abc");
    EXPECT_EQ(sent.Header("Accept-Encoding"), "gzip");
    EXPECT_FALSE(sent.HasHeader("Idempotency-Key"));
}

}  // namespace
}  // namespace Boltwick::Backend::HTTP
