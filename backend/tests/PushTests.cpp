// The push token's way to the backend: every token notification posts one request through a
// forwarding fault server to the real server, also from the phone's own thread and also when the
// token repeats; it waits for the account's token; a failing push-messaging start is printed and
// leaves the sender posting; no route, no request. And the push-messaging wrapper's log lines:
// messages with their data, the dependency check's status, never the token.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PushTestSupport.h"
#include "backend/Push.h"
#include "backend/PushMessaging.h"
#include "engine/base/Log.h"
#include "engine/services/PushMessagingStandIn.h"
#include "engine/services/Services.h"
#include "testing/EngineContext.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {
namespace {

using Engine::Services::DependencyStatus;
using Engine::Services::PushMessage;
using Engine::Services::PushMessagingStandIn;
using Engine::Services::ServiceLog;
using HTTP::HTTPv2;

// A text distinctive enough that finding it in a log means the token was written there.
constexpr const char* Secret = "dev1ce-t0ken-5ecret";

// Gives an empty string when the file cannot be opened, so callers have to check for that
// themselves.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PushToken : public Testing::ForwardedBackend {
protected:
    // Runs after the base class has pointed the client at the proxy and before the test body,
    // which can still change the route ahead of start-up. The setting has no leading slash, while
    // the path the proxy sees, compared in Posts(), has one.
    PushToken() { Engine::Application::SetSetting(Push::RouteSetting, "api/push_token/"); }

    // The push-token posts that went out, in order.
    std::vector<Engine::Testing::FaultServer::Received> Posts() const {
        std::vector<Engine::Testing::FaultServer::Received> posts;
        for (const auto& r : proxy.Requests())
            if (r.Path == "/api/push_token/") posts.push_back(r);
        return posts;
    }
    // Waits for at least this many posts; tests that need an exact number settle and count
    // afterwards. A post is counted when it reaches the proxy, possibly before its answer is back,
    // so the client must also be Online.
    bool PostsArrived(std::size_t count) {
        return loop.StepUntil([&] { return Posts().size() >= count && HTTPv2::state() == HTTPv2::State::Online; }, 10);
    }

    // Every line logged so far and the services log, which must never hold the token.
    void ExpectTokenInNeitherLog() {
        // Looks in three places: the captured engine log, the service calls held in memory and the
        // services log on disk.
        for (const auto& m : log.Messages()) EXPECT_EQ(m.Text.find(Secret), std::string::npos) << m.Text;
        for (const auto& c : ServiceLog::Calls()) EXPECT_EQ(c.Line().find(Secret), std::string::npos) << c.Line();
        const std::string file = ReadFile(folder.File(ServiceLog::kFileName));
        // Without this check a missing or empty file would pass the search below.
        EXPECT_FALSE(file.empty());
        EXPECT_EQ(file.find(Secret), std::string::npos);
    }
};

TEST_F(PushToken, EveryNotificationPostsTheTokenOnceItCanBeSentAndTheServerTakesIt) {
    // The hook must be registered before the first scene loads, since loading it is what runs the
    // hooks.
    Push::RegisterStartupHook();
    Testing::RunStartupHooks();
    // The phone issues the token on a thread of its own before the account has one.
    std::thread phone([] { PushMessagingStandIn::RaiseToken(Secret); });
    // Joined before the loop moves on, so the notification has certainly been raised when the wait
    // for "no posts" begins.
    phone.join();
    Settle();
    EXPECT_TRUE(Posts().empty()) << "an authenticated request waits for the account's token";

    // Registration uses a client connected straight to the backend, so it does not appear among
    // the proxy's requests.
    const std::string token = RegisterAccount();
    HTTPv2::SetToken(token);
    ASSERT_TRUE(PostsArrived(1));
    // The same token again is sent again.
    PushMessagingStandIn::RaiseToken(Secret);
    ASSERT_TRUE(PostsArrived(2));
    // Leaves time for an unwanted third post to show up before the exact count is taken.
    Settle();

    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u) << "one request per notification";
    for (const auto& p : posts) {
        EXPECT_EQ(p.Method, "POST");
        EXPECT_EQ(p.Body, std::string(R"({"token":")") + Secret + R"("})");
        EXPECT_EQ(p.Header("Authorization"), token);
    }
    EXPECT_EQ(HTTPv2::state(), HTTPv2::State::Online);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0) << "the server accepted both";
    // The arrival of a token is logged, once per notification, but ExpectTokenInNeitherLog then
    // makes sure that its value is not.
    EXPECT_EQ(log.Count(Engine::LogType::Log, "Received Registration Token: "), 2);
    ExpectTokenInNeitherLog();
}

TEST_F(PushToken, AFailingPushMessagingStartIsPrintedAndTheSenderStillPosts) {
    // Set before start-up, because the hook is what initialises push messaging.
    PushMessagingStandIn::SetInitializeFailure("push messaging is not available on this device");
    HTTPv2::SetToken(RegisterAccount());
    Push::RegisterStartupHook();
    ::testing::internal::CaptureStdout();
    // Standard output is captured around start-up alone, as that is when the failure is printed.
    Testing::RunStartupHooks();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("push messaging is not available on this device"), std::string::npos) << printed;
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0) << "handled, not passed on";

    // The start failed, yet a token raised afterwards must still reach the sender: its
    // subscription may not depend on a successful initialisation.
    PushMessagingStandIn::RaiseToken(Secret);
    ASSERT_TRUE(PostsArrived(1));
    EXPECT_EQ(Posts()[0].Body, std::string(R"({"token":")") + Secret + R"("})");
    ExpectTokenInNeitherLog();
}

TEST_F(PushToken, WithoutTheRouteSettingNothingIsSentAndAnErrorSaysSo) {
    // Overrides the route set by the fixture's constructor, ahead of the hooks that use it. The
    // account has its token, so the missing route is the one thing that holds the request back.
    Engine::Application::SetSetting(Push::RouteSetting, "");
    HTTPv2::SetToken(RegisterAccount());
    Push::RegisterStartupHook();
    Testing::RunStartupHooks();
    PushMessagingStandIn::RaiseToken(Secret);
    Settle();
    // Counts requests of any kind at the proxy, not just push posts, so a post sent to a wrong
    // path would be noticed as well.
    EXPECT_EQ(proxy.RequestCount(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error, "push_token_route"), 1);
    ExpectTokenInNeitherLog();
}

// Needs no server: these tests look at log lines alone.
class PushMessagingLog : public ::testing::Test {
protected:
    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
};

TEST_F(PushMessagingLog, AMessageIsLoggedWithItsSenderIdAndEveryDataPair) {
    PushMessaging::Initialize();
    // Two pairs must give "kind garage" and "level 3", each ended by a line break, within one log
    // entry. The second message has no data and still gets its entry, with nothing after the
    // label.
    PushMessagingStandIn::RaiseMessage(PushMessage{"1234567", "m-1", {{"kind", "garage"}, {"level", "3"}}});
    PushMessagingStandIn::RaiseMessage(PushMessage{"1234567", "m-2", {}});
    loop.Frames(2);
    std::vector<std::string> lines;
    // Other kinds of log entry are left out, so the comparison below covers the plain lines and
    // their order.
    for (const auto& m : log.Messages())
        if (m.Type == Engine::LogType::Log) lines.push_back(m.Text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Received a new message from: 1234567", "Message ID: m-1",
                                               "Message Data: kind garage\nlevel 3\n",
                                               "Received a new message from: 1234567", "Message ID: m-2",
                                               "Message Data: "}));
}

TEST_F(PushMessagingLog, TheDependencyCheckLogsAnErrorForAnyStatusButAvailable) {
    const struct {
        DependencyStatus status;
        int errors;
    } cases[] = {{DependencyStatus::Available, 0},
                 {DependencyStatus::UnavailableMissing, 1},
                 {DependencyStatus::UnavailableUpdateRequired, 1}};
    for (const auto& c : cases) {
        const char* name = Engine::Services::DependencyStatusName(c.status);
        SCOPED_TRACE(name);
        // Each status starts from a reset engine and a log capture of its own, so the error of one
        // pass is not counted in the next.
        Engine::Testing::ResetEngine();
        Engine::Testing::LogCapture capture;
        // The status must be in place before Initialize asks for it.
        PushMessagingStandIn::SetDependencyStatus(c.status);
        PushMessaging::Initialize();
        EXPECT_EQ(capture.Count(Engine::LogType::Error), 0) << "the answer comes at a later tick";
        loop.Frames(3);
        EXPECT_EQ(capture.Count(Engine::LogType::Error), c.errors);
        // Same count, now for errors containing the status name: with the line above it shows that
        // the one error names the status, and that Available logs none.
        EXPECT_EQ(capture.Count(Engine::LogType::Error, name), c.errors);
    }
}

}  // namespace
}  // namespace Boltwick::Backend
