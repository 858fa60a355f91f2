// The account service against the real backend in this process, across restarts of the "process"
// (an engine reset on the same data folder and server): first start, registration, a second start,
// a token refused after a login elsewhere, login, logout, the user record and the user name, the
// refusals; and afterwards no token or password in the preferences or the log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ApiTestSupport.h"
#include "AuthTestSupport.h"
#include "backend/Auth.h"
#include "backend/datamodel/Wire.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/net/WebTransport.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "testing/EngineContext.h"

namespace Boltwick::Backend {
namespace {

using namespace Testing;
using HTTP::ApiException;

const AccountState SignedOut{std::nullopt, std::nullopt, std::nullopt, ""};

// One device against the real server; Restart() ends the "process" and starts a new one on the
// same data folder and server. Every log line of every run is kept.
class AuthServer : public ServerBackend {
protected:
    AuthServer() { HTTPv2::SetToken(std::nullopt); }

    void Restart() {
        for (const auto& m : capture->Messages()) lines.push_back(m.Text);
        Engine::SetDefaultWebTransport(nullptr);
        recorder.reset();
        later.reset();
        Engine::Testing::ResetEngine();
        later = std::make_unique<Engine::Testing::LogCapture>();
        capture = later.get();
        Engine::Application::SetSetting(HTTPv2::UrlSetting, backend.BaseUrl());
        HTTPv2::SetRetryDelay(0.05f);
        recorder = std::make_shared<RecordingTransport>(backend.BaseUrl(), Engine::DefaultWebTransport());
        Engine::SetDefaultWebTransport(recorder);
    }

    // Frames that would carry any request started now, and its answer from loopback.
    void Settle() {
        loop.StepUntil([] { return false; }, 0.3);
    }

    // What another device does with the same account: a plain client of the server.
    void LoginElsewhere(const std::string& email, const std::string& password) {
        const auto response = backend.Client()->Post(
            "/auth/login/", DM::ToJson(DM::Auth::Login{email, password}), "application/json");
        ASSERT_TRUE(response);
        ASSERT_EQ(response->status, 200);
    }
    void RegisterElsewhere(const std::string& email) {
        const auto password = Engine::NewGuidString();
        const auto response = backend.Client()->Post(
            "/auth/registration/", DM::ToJson(DM::Auth::Registration{email, email, password, password}),
            "application/json");
        ASSERT_TRUE(response);
        ASSERT_EQ(response->status, 201);
    }

    // Every line logged so far, in every run.
    std::vector<std::string> AllLines() const {
        std::vector<std::string> all = lines;
        for (const auto& m : capture->Messages()) all.push_back(m.Text);
        return all;
    }

    const std::string email = Engine::NewGuidString() + "@mail.test";
    const std::string password = Engine::NewGuidString();

private:
    // The first run's lines go to the base's capture, later runs' to one of their own.
    std::unique_ptr<Engine::Testing::LogCapture> later;
    Engine::Testing::LogCapture* capture = &log;
    std::vector<std::string> lines;
};

TEST_F(AuthServer, AnAccountFromTheFirstStartToTheLogout) {
    // A first start with nothing stored: no request, and the waits stay pending.
    Auth::Initialize();
    const auto firstAuthenticated = Auth::GetAuthenticatedState();
    const auto firstRegistered = Auth::GetRegistrationState();
    Settle();
    EXPECT_TRUE(recorder->Routes().empty());
    EXPECT_FALSE(firstAuthenticated.IsCompleted() || firstRegistered.IsCompleted());
    EXPECT_FALSE(Auth::hasToken());
    EXPECT_EQ(AccountState::Now(), (AccountState{std::nullopt, std::nullopt, std::nullopt, std::nullopt}));

    // The registration, which the pending waits were waiting for.
    Await(Auth::Registration(email, password));
    const std::string registered = Engine::CredentialStore::Get(Auth::TOKEN_KEY).value_or("");
    ASSERT_FALSE(registered.empty());
    EXPECT_EQ(AccountState::Now(), (AccountState{true, true, "Token " + registered, registered}));
    EXPECT_EQ(recorder->Routes(), (std::vector<std::string>{"POST auth/registration/", "POST auth/token/"}));
    EXPECT_TRUE(Await(firstRegistered));
    EXPECT_TRUE(Await(firstAuthenticated));

    // A second start: the stored token is accepted.
    Restart();
    EXPECT_EQ(AccountState::Now(), (AccountState{std::nullopt, std::nullopt, std::nullopt, registered}));
    Auth::Initialize();
    EXPECT_EQ(Auth::registered(), false) << "at once";
    EXPECT_FALSE(Await(Auth::GetRegistrationState()));
    EXPECT_TRUE(Await(Auth::GetAuthenticatedState()));
    EXPECT_EQ(AccountState::Now(), (AccountState{false, true, "Token " + registered, registered}));

    // The account logs in on another device, which ends this device's session.
    LoginElsewhere(email, password);
    Restart();
    Auth::Initialize();
    EXPECT_FALSE(Await(Auth::GetAuthenticatedState()));
    EXPECT_EQ(AccountState::Now(), (AccountState{false, false, std::nullopt, registered}))
        << "the refused token stays stored, and no header is set";

    // A login on this device.
    Await(Auth::Login(email, password));
    const std::string loggedIn = Engine::CredentialStore::Get(Auth::TOKEN_KEY).value_or("");
    EXPECT_NE(loggedIn, registered);
    EXPECT_EQ(AccountState::Now(), (AccountState{false, true, "Token " + loggedIn, loggedIn}));
    EXPECT_EQ(Await(Auth::GetUser()).email, email);

    // The logout.
    Await(Auth::Logout());
    EXPECT_EQ(AccountState::Now(), SignedOut);
    EXPECT_FALSE(Auth::hasToken());
    const auto afterLogout = Auth::GetRegistrationState();
    Settle();
    EXPECT_FALSE(afterLogout.IsCompleted());
    const auto stale = backend.Client()->Get("/auth/user/", {{"Authorization", "Token " + loggedIn}});
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 401) << "the server dropped the session";

    // The next start has nothing to refresh.
    Restart();
    recorder->Clear();
    Auth::Initialize();
    Settle();
    EXPECT_TRUE(recorder->Routes().empty());
    EXPECT_EQ(AccountState::Now(), (AccountState{std::nullopt, std::nullopt, std::nullopt, ""}));

    // The token stays secret.
    ASSERT_TRUE(Engine::Preferences::Flush());
    const std::string prefs = Engine::File::ReadAllText(folder.File("prefs.json")).value_or("");
    for (const auto& secret : {registered, loggedIn, password}) {
        EXPECT_EQ(prefs.find(secret), std::string::npos);
        for (const auto& line : AllLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(AuthServer, TheUserRecordAndTheUserName) {
    Await(Auth::Registration(email, password));
    const auto user = Await(Auth::GetUser());
    EXPECT_GT(user.pk, 0);
    EXPECT_EQ(user.username, email) << "the name starts as the address";
    EXPECT_EQ(user.email, email);

    const std::string quoted = "Ann \"Ace\" " + Engine::NewGuidString().substr(0, 8);
    Await(Auth::SetUsername(quoted));
    EXPECT_EQ(Await(Auth::GetUser()).username, quoted);

    const std::string taken = Engine::NewGuidString() + "@mail.test";
    RegisterElsewhere(taken);
    struct Row {
        const char* name;
        std::string value;
        std::string message;
    } rows[] = {
        {"a control character", "bad\x01name", "Enter a valid username."},
        {"another player's name", taken, "A user with that username already exists."},
        {"too long", std::string(151, 'n'), "Ensure this field has no more than 150 characters."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto task = Auth::SetUsername(row.value);
        ASSERT_TRUE(Finish(task));
        const auto refusal = FailureAs<ApiException>(task);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->status, 400);
        EXPECT_EQ(DM::FromJson<DM::Auth::Error::Username>(refusal->body).username,
                  (std::vector<std::string>{row.message}));
    }
    EXPECT_EQ(Await(Auth::GetUser()).username, quoted) << "a refused name changes nothing";
    EXPECT_EQ(AccountState::Now().authenticated, true);
}

TEST_F(AuthServer, RefusedAccountRequestsLeaveEverythingAsItWas) {
    Await(Auth::Registration(email, password));
    const AccountState before = AccountState::Now();
    const std::string other = Engine::NewGuidString() + "@mail.test";
    struct Row {
        const char* name;
        std::function<Engine::Task<void>()> start;
        std::function<std::vector<std::string>(const std::string&)> messages;
        std::vector<std::string> expected;
    } rows[] = {
        {"a login with a wrong password",
         [&] { return Auth::Login(email, "wrong-password"); },
         [](const std::string& b) { return DM::FromJson<DM::Auth::Error::Login>(b).non_field_errors; },
         {"Unable to log in with provided credentials."}},
        {"a registration with a taken address",
         [&] { return Auth::Registration(email, password); },
         [](const std::string& b) { return DM::FromJson<DM::Auth::Error::Registration>(b).email; },
         {"A user is already registered with this e-mail address."}},
        {"a registration with a short password",
         [&] { return Auth::Registration(other, "short"); },
         [](const std::string& b) { return DM::FromJson<DM::Auth::Error::Registration>(b).password1; },
         {"This password is too short. It must contain at least 8 characters."}},
        {"a re-signup with a wrong password",
         [&] { return Auth::ReSignUp(email, "wrong-password"); },
         [](const std::string& b) { return DM::FromJson<DM::Auth::Error::Login>(b).non_field_errors; },
         {"Unable to log in with provided credentials."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto task = row.start();
        ASSERT_TRUE(Finish(task));
        const auto refusal = FailureAs<ApiException>(task);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(row.messages(refusal->body), row.expected);
        EXPECT_EQ(AccountState::Now(), before);
    }

    // An accepted re-signup of another address stores nothing: this device keeps its account.
    Await(Auth::ReSignUp(other, Engine::NewGuidString()));
    EXPECT_EQ(AccountState::Now(), (AccountState{false, before.authenticated, before.header, before.stored}));
    EXPECT_EQ(Await(Auth::GetUser()).email, email);
}

}  // namespace
}  // namespace Boltwick::Backend
