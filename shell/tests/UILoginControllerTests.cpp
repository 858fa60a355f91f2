// The login scene's sign-in, booted as the binary boots against the real backend: the first run
// registers one anonymous account and opens the menu once, a second run keeps the account, a
// token the backend refuses gives one new account and one menu load, and a registration that
// ends after the scene did changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backend/Auth.h"
#include "engine/base/Guid.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/AccountEvents.h"
#include "shell/tests/LoginTestSupport.h"

namespace LoginTesting {
namespace {

using Boltwick::Backend::Auth;

// A generated GUID text: 36 characters, lowercase hexadecimal in groups of 8, 4, 4, 4 and 12.
bool IsGuidText(const std::string& text) {
    if (text.size() != 36 || !Engine::Guid::Parse(text)) return false;
    for (char c : text)
        if (c >= 'A' && c <= 'F') return false;
    return true;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SignIn : public BootedGame {};

TEST_F(SignIn, TheFirstRunRegistersOneGeneratedAccountAndOpensTheMenuOnce) {
    Boot();
    ASSERT_TRUE(WaitForMenu()) << ::testing::PrintToString(Lines());
    // Nothing more comes of it later.
    loop.Frames(10 * 60);

    EXPECT_EQ(Count("loaded", 0), 1);
    EXPECT_EQ(Count("start", kLogin), 1) << "the first scene opens the login scene";
    EXPECT_EQ(Count("loaded", kLogin), 1);
    EXPECT_EQ(Count("start", kMenu), 1);
    EXPECT_EQ(Count("loaded", kMenu), 1);

    const auto registrations = RequestsTo("/auth/registration/");
    ASSERT_EQ(registrations.size(), 1u);
    const auto body = nlohmann::json::parse(registrations[0].Body);
    const std::string email = body.at("email");
    const std::string password = body.at("password1");
    const std::string suffix = std::string("@") + kMailDomain;
    ASSERT_GT(email.size(), suffix.size());
    EXPECT_EQ(email.substr(email.size() - suffix.size()), suffix);
    EXPECT_TRUE(IsGuidText(email.substr(0, email.size() - suffix.size()))) << email;
    EXPECT_TRUE(IsGuidText(password));
    EXPECT_NE(password, email.substr(0, 36));
    EXPECT_EQ(body.at("password2"), password);

    EXPECT_TRUE(IsAutoregistrated());
    EXPECT_EQ(Auth::authenticated(), true);
    EXPECT_FALSE(StoredToken().empty());
    EXPECT_TRUE(log->Contains("[UILoginController] a new anonymous account is registered"));
    // The password is sent once and kept nowhere else.
    for (const auto& line : log->Messages())
        EXPECT_EQ(line.Text.find(password), std::string::npos) << line.Text;
    EXPECT_EQ(ReadFile(folder.File("log.txt")).find(password), std::string::npos);
    EXPECT_EQ(Engine::Preferences::GetString(Auth::TOKEN_KEY), "")
        << "the token lives in the credential store";
}

TEST_F(SignIn, ASecondRunOnTheSameDataKeepsTheAccount) {
    Boot();
    ASSERT_TRUE(WaitForMenu());
    const std::string token = StoredToken();
    ASSERT_FALSE(token.empty());
    const auto refreshesBefore = RequestsTo("/auth/token/").size();

    Restart();
    Boot();
    ASSERT_TRUE(WaitForMenu()) << ::testing::PrintToString(Lines());
    EXPECT_EQ(Registrations(), 1) << "no new account";
    EXPECT_EQ(RequestsTo("/auth/token/").size(), refreshesBefore + 1) << "the stored token is confirmed once";
    EXPECT_EQ(StoredToken(), token);
    EXPECT_EQ(Count("loaded", kMenu), 1);
    EXPECT_TRUE(IsAutoregistrated()) << "kept as it was";
    EXPECT_TRUE(log->Contains("[UILoginController] the stored account is confirmed"));
}

TEST_F(SignIn, ATokenRefusedAtStartGivesOneNewAccountAndOneMenuLoad) {
    const std::string email = Engine::NewGuidString() + "@elsewhere.test";
    const std::string password = Engine::NewGuidString();
    const std::string token = RegisterElsewhere(email, password);
    ASSERT_FALSE(token.empty());
    // An earlier run of this device signed in to it; then it was signed in to on another device.
    ASSERT_TRUE(Engine::CredentialStore::Set(Auth::TOKEN_KEY, token));
    ASSERT_FALSE(LoginElsewhere(email, password).empty());
    Engine::Preferences::SetInt(Boltwick::Login::LoginSettings::IsAutoregistratedKey, 0);
    Engine::Preferences::SetInt("first_launch", 7);

    Boot();
    ASSERT_TRUE(WaitForMenu()) << ::testing::PrintToString(Lines());
    loop.Frames(10 * 60);

    EXPECT_EQ(RequestsTo("/auth/token/").size(), 2u) << "the refused token, then the new one";
    EXPECT_EQ(Registrations(), 1);
    EXPECT_EQ(Count("start", kLogin), 1) << "the login scene is not loaded again";
    EXPECT_EQ(Count("start", kMenu), 1);
    EXPECT_EQ(Count("loaded", kMenu), 1);
    EXPECT_NE(StoredToken(), token);
    EXPECT_EQ(Auth::authenticated(), true);
    // The menu's analytics marks the new account's first launch again; the old value is gone.
    EXPECT_NE(Engine::Preferences::GetInt("first_launch", 0), 7) << "the refused account's progress is wiped";
    EXPECT_TRUE(IsAutoregistrated()) << "written after the wipe";
}

TEST_F(SignIn, ARefusedAutomaticRegistrationEndsTheSignInWithALogLineWithoutTheCredentials) {
    // The first request is the registration: nothing else goes out before a token exists.
    proxy.Enqueue(FaultServer::Reply::Answer(400, R"({"email":["Enter a valid email address."]})"));
    Boot();
    ASSERT_TRUE(loop.StepUntil(
        [&] { return log->Contains("[UILoginController] the automatic registration failed"); }, 20));
    loop.Frames(12 * 60);

    ASSERT_EQ(Registrations(), 1) << "not tried again in this visit";
    const auto body = nlohmann::json::parse(RequestsTo("/auth/registration/")[0].Body);
    const std::string email = body.at("email");
    const std::string password = body.at("password1");
    for (const auto& line : log->Messages()) {
        EXPECT_EQ(line.Text.find(password), std::string::npos) << line.Text;
        EXPECT_EQ(line.Text.find(email), std::string::npos) << line.Text;
    }
    EXPECT_EQ(Count("start", kMenu), 0);
    EXPECT_EQ(ActiveScene(), kLogin) << "the login scene stays as it is";
    EXPECT_FALSE(Auth::hasToken());
}

// Counts the account events that reach the scene it is registered in.
class LoggedinCounter : public Halcyra::Managers::SystemBase,
                        public Halcyra::IListen<Boltwick::Login::LoggedinEvent> {
public:
    inline static int heard = 0;
    void Activate() override {
        Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<Boltwick::Login::LoggedinEvent>(this);
    }
    void handleCallback(Boltwick::Login::LoggedinEvent) override { ++heard; }
};

TEST_F(SignIn, ARegistrationThatEndsAfterItsSceneEndedChangesNothing) {
    // Nothing else goes out before a token exists: the first request is the registration.
    proxy.Enqueue(HeldForward(1.5));
    FrameworkTesting::StarterScene next;
    next.Name = "Showroom";
    next.Systems = [](Halcyra::Core& core) { core.Add<LoggedinCounter>(); };
    Boot();
    next.Register(10);
    LoggedinCounter::heard = 0;

    ASSERT_TRUE(loop.StepUntil([&] { return Count("loaded", kLogin) == 1 && Registrations() == 1; }, 20));
    // The player's scene moves on while the answer is on its way.
    Engine::SceneManager::LoadScene(10);
    ASSERT_TRUE(loop.StepUntil([] { return Auth::registered().has_value(); }, 20)) << "the registration ends";
    loop.Frames(12 * 60);

    EXPECT_EQ(LoggedinCounter::heard, 0) << "no event into the next scene";
    EXPECT_EQ(Count("start", kMenu), 0) << "no menu load";
    EXPECT_FALSE(Engine::Preferences::HasKey(Boltwick::Login::LoginSettings::IsAutoregistratedKey));
    EXPECT_EQ(ActiveScene(), 10);
}

}  // namespace
}  // namespace LoginTesting
