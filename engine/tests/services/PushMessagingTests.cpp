// The push-messaging stand-in: reports from the phone's own thread arrive on the main loop, a
// failing start throws and leaves the handlers hearing, the dependency check answers with the
// status a test chose, and the token never reaches a log.
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/base/Log.h"
#include "engine/services/PushMessagingClient.h"
#include "engine/services/PushMessagingStandIn.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace Engine {
namespace {

using namespace Services;
using ServicesTest::CallLines;

TEST(PushMessaging, TokensAndMessagesFromThePhonesThreadArriveOnTheMainLoopInOrder) {
    Testing::SteppedLoop loop;
    std::vector<std::string> heard;
    // Gathers the answer over all the calls: once one handler has run off the main thread the flag
    // stays false, whatever the later calls report.
    bool allOnMain = true;
    PushMessagingClient::TokenReceived().Add([&](const std::string& token) {
        allOnMain = allOnMain && IsMainThread();
        heard.push_back("token " + token);
    });
    PushMessagingClient::MessageReceived().Add([&](const PushMessage& m) {
        allOnMain = allOnMain && IsMainThread();
        std::string text = "message " + m.From + " " + m.MessageId;
        for (const auto& [key, value] : m.Data) text += " " + key + "=" + value;
        heard.push_back(text);
    });
    // Raises the three events from a second thread. The handlers touch heard and allOnMain without
    // a lock, which works because they run inside the step on the test's own thread.
    std::thread phone([] {
        PushMessagingStandIn::RaiseToken("first");
        PushMessagingStandIn::RaiseMessage({"garage", "m-1", {{"kind", "sale"}, {"car", "7"}}});
        PushMessagingStandIn::RaiseToken("first");
    });
    // Joining first means all three events are waiting before the loop steps, so one step must
    // deliver them all. A thread object destroyed while still joinable would end the program.
    phone.join();
    EXPECT_TRUE(heard.empty()) << "nothing before the main loop runs";
    loop.Step();
    EXPECT_TRUE(allOnMain);
    // The pairs of the message keep the order in which they were given, kind before car, with no
    // sorting by key.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"token first", "message garage m-1 kind=sale car=7", "token first"}))
        << "every token is reported, also an unchanged one";
    // Index 1 is the second of the three events. The record holds the number of pairs and leaves
    // their contents out.
    EXPECT_EQ(CallLines("push").at(1), "push message_received from=\"garage\" id=\"m-1\" pairs=2");
}

TEST(PushMessaging, AFailingStartThrowsItsTextAndTokensStillArrive) {
    Testing::SteppedLoop loop;
    std::vector<std::string> tokens;
    // The handler is added before the failing start, to show that the failure does not drop
    // handlers already there.
    PushMessagingClient::TokenReceived().Add([&](const std::string& token) { tokens.push_back(token); });
    PushMessagingStandIn::SetInitializeFailure("play services missing");
    try {
        PushMessagingClient::Initialize();
        // Without this line an Initialize that returned quietly would skip the catch block and the
        // test would go on as if it had thrown.
        ADD_FAILURE() << "Initialize did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "play services missing");
    }
    PushMessagingStandIn::RaiseToken("after the failure");
    loop.Step();
    EXPECT_EQ(tokens, (std::vector<std::string>{"after the failure"}));

    // An empty value takes the failure away, and the second Initialize in the same run then
    // succeeds, so one failed start does not block a retry.
    PushMessagingStandIn::SetInitializeFailure(std::nullopt);
    EXPECT_NO_THROW(PushMessagingClient::Initialize());
    // The failed attempt is recorded as well, before the token and the successful start, which
    // makes it the front line checked next.
    EXPECT_EQ(ServicesTest::CallNames("push"),
              (std::vector<std::string>{"initialize", "token_received", "initialize"}));
    EXPECT_EQ(CallLines("push").front(), "push initialize failed=\"play services missing\"");
}

TEST(PushMessaging, TheDependencyCheckAnswersTheChosenStatusAtTheNextTick) {
    const DependencyStatus statuses[] = {DependencyStatus::Available, DependencyStatus::UnavailableMissing,
                                         DependencyStatus::UnavailableUpdateRequired};
    Testing::SteppedLoop loop;
    for (DependencyStatus status : statuses) {
        SCOPED_TRACE(DependencyStatusName(status));
        // Has to be set before the check is started, as each pass expects the status chosen for it
        // and not that of the pass before.
        PushMessagingStandIn::SetDependencyStatus(status);
        Task<DependencyStatus> check = PushMessagingClient::CheckAndFixDependencies();
        EXPECT_FALSE(check.IsCompleted()) << "never inside the call";
        loop.Step();
        // An assertion that stops the test here, so that Result is read from a finished task and
        // never from a pending one.
        ASSERT_TRUE(check.IsCompleted());
        EXPECT_EQ(check.Result(), status);
        EXPECT_EQ(CallLines("push").back(),
                  std::string("push check_dependencies status=") + DependencyStatusName(status));
    }
}

TEST(PushMessaging, TheTokenReachesItsHandlerAndNeitherLog) {
    Testing::TempDataFolder data;
    Testing::LogCapture log;
    Testing::SteppedLoop loop;
    // The marker sits in the middle of the token, and the searches look for the marker alone. They
    // would therefore also catch a shortened token that still contains it.
    const std::string secret = "fcm-7f3a9c-SECRET-token";
    std::string received;
    PushMessagingClient::TokenReceived().Add([&](const std::string& token) { received = token; });
    std::thread phone([&] { PushMessagingStandIn::RaiseToken(secret); });
    phone.join();
    PushMessagingStandIn::RaiseMessage({"s", "m", {{"k", "v"}}});
    PushMessagingClient::Initialize();
    loop.Step();

    // Shows that the handler got the whole token, so its absence from the logs cannot be explained
    // by an event that never arrived.
    EXPECT_EQ(received, secret);
    const std::string file = ServicesTest::LogFileText(data);
    // Guards the search after it: an empty log file would pass that one without proving anything.
    EXPECT_NE(file.find("push token_received"), std::string::npos) << "the arrival is recorded";
    EXPECT_EQ(file.find("SECRET"), std::string::npos) << file;
    // The call lines and the captured messages are searched too, since text could reach one of
    // them and not the file.
    for (const auto& line : CallLines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    for (const auto& m : log.Messages()) EXPECT_EQ(m.Text.find("SECRET"), std::string::npos) << m.Text;
}

}  // namespace
}  // namespace Engine
