// The remote HTTP settings: the real server's settings (server options) applied at start once the
// account has a token, and a table of answers from a scripted server: good, zero, negative and
// missing values, refusals and answers that are no settings record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PushTestSupport.h"
#include "backend/RemoteConfig.h"
#include "engine/base/Log.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {
namespace {

using Engine::Testing::FaultServer;
using HTTP::HTTPv2;

// The three client settings as one value, so a test can compare them together. The floats are
// compared exactly, which works here because the expected numbers are the same literals that the
// server is given.
struct Settings {
    std::int32_t attempts;
    std::int32_t timeout;
    float retryDelay;
    bool operator==(const Settings&) const = default;
};

// Reads the client's static state afresh at each call, so it can serve as a loop condition.
Settings Current() { return {HTTPv2::attempts(), HTTPv2::timeout(), HTTPv2::retryDelay()}; }

// GoogleTest finds this by argument lookup and uses it for failed comparisons instead of printing
// raw bytes.
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{attempts " << s.attempts << ", timeout " << s.timeout << ", retry delay " << s.retryDelay << "}";
}

// What the client holds before a remote answer is applied; the first test below checks this while
// its request is still waiting.
const Settings Defaults{5, 5, 0.5f};

class RemoteConfigOnServer : public Testing::ForwardedBackend {
protected:
    // Static because it is called for the base class's argument, before this object is
    // constructed. All three values differ from the defaults, so a setting that was not applied
    // cannot go unnoticed.
    static Options ServerSettings() {
        Options options = Server::Testing::InProcessServer::DefaultOptions();
        options.httpAttempts = 3;
        options.httpTimeoutSeconds = 10;
        options.httpRetryDelaySeconds = 1.5f;
        return options;
    }
    RemoteConfigOnServer() : ForwardedBackend(ServerSettings()) {}
};

TEST_F(RemoteConfigOnServer, TheServersSettingsApplyOnceTheAccountHasAToken) {
    RemoteConfig::RegisterStartupHook();
    Testing::RunStartupHooks();
    Settle();
    EXPECT_EQ(proxy.RequestCount(), 0) << "no token yet: the request waits";
    EXPECT_EQ(Current(), Defaults);

    const std::string token = RegisterAccount();
    HTTPv2::SetToken(token);
    // Ends once all three values have arrived; a partly applied answer would run into the ten
    // second limit and print the current settings.
    ASSERT_TRUE(loop.StepUntil([] { return Current() == Settings{3, 10, 1.5f}; }, 10)) << ::testing::PrintToString(Current());
    const auto sent = proxy.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Method, "GET");
    EXPECT_EQ(sent[0].Path, "/api/remote_config/http/");
    EXPECT_EQ(sent[0].Header("Authorization"), token);
    EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Exception), 0);
}

// One scripted answer and the state it must leave behind.
struct Answer {
    const char* name;
    std::int32_t status;
    const char* body;
    Settings after;
    // The task machinery's one line for a failure nobody handles.
    bool failureLogged;
};

// Shows a parameter by its name in the test output.
void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

class RemoteConfigAnswer : public ::testing::TestWithParam<Answer> {
protected:
    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    // Scripted by the test, with no real backend behind it, so it can also give answers that are
    // not a settings record.
    FaultServer server;
};

TEST_P(RemoteConfigAnswer, EachValueThatPassesItsTestIsApplied) {
    const Answer& a = GetParam();
    // Queued before start-up, because the hook sends its request as soon as it can. The token is
    // also set beforehand, or the request would wait.
    server.Enqueue(FaultServer::Reply::Answer(a.status, a.body));
    Engine::Application::SetSetting(HTTPv2::UrlSetting, server.Url("/"));
    HTTPv2::SetToken("Token abc");
    RemoteConfig::RegisterStartupHook();
    Testing::RunStartupHooks();
    ASSERT_TRUE(loop.StepUntil([&] { return server.RequestCount() == 1; }, 10));
    // The request is counted on arrival; the extra time lets its answer come back and be applied,
    // or fail and be logged.
    loop.StepUntil([] { return false; }, 0.3);

    EXPECT_EQ(Current(), a.after);
    EXPECT_EQ(server.RequestCount(), 1) << "asked once";
    // Refusals with status 403 or 500 leave no such line, while a successful answer that cannot be
    // read leaves exactly one.
    EXPECT_EQ(log.Count(Engine::LogType::Exception, "unhandled task failure"), a.failureLogged ? 1 : 0);
}

// Values are judged one by one: -4, 7 and -2.5 leave the attempts at 5, set the timeout to 7 and
// leave the delay at 0.5. A wrong type is different, since it fails the reading of the whole
// record: with "3" as text, the valid timeout of 10 is not applied either. The names become part
// of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigAnswer,
    ::testing::Values(
        Answer{"AllThree", 200, R"({"attempts":3,"timeout":10,"retry_delay":1.5})", {3, 10, 1.5f}, false},
        Answer{"ZeroAndNegativeChangeNothing", 200, R"({"attempts":0,"timeout":-1,"retry_delay":0.0})", Defaults,
               false},
        Answer{"OnlyTheAttempts", 200, R"({"attempts":2})", {2, 5, 0.5f}, false},
        Answer{"EachValueOnItsOwn", 200, R"({"attempts":-4,"timeout":7,"retry_delay":-2.5})", {5, 7, 0.5f}, false},
        Answer{"TheSmallestValuesThatPass", 200, R"({"attempts":1,"timeout":1,"retry_delay":0.01})",
               {1, 1, 0.01f}, false},
        Answer{"AnEmptyObject", 200, "{}", Defaults, false},
        Answer{"ARefusal", 403, R"({"detail":"Forbidden"})", Defaults, false},
        Answer{"AServerError", 500, "", Defaults, false},
        // The client reads a top-level array as a record holding it: no member of the settings.
        Answer{"AnArray", 200, "[3,10,1.5]", Defaults, false},
        Answer{"AString", 200, R"("attempts=3")", Defaults, true},
        Answer{"ATextForANumber", 200, R"({"attempts":"3","timeout":10})", Defaults, true},
        Answer{"NoJson", 200, "attempts=3", Defaults, true}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Boltwick::Backend
