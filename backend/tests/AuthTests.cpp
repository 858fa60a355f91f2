// The account service on a scripted transport: what each operation sends, the flags, header and
// stored token it leaves, the flag waits, what the server will not do on demand (a refused logout,
// answers without a usable token, refreshes that end after the account changed), and the take-over
// of a token from the preferences, with the credential store's write failing.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "AuthTestSupport.h"
#include "backend/Auth.h"
#include "engine/base/Application.h"
#include "engine/base/JsonFwd.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebTransport.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "http_client/HTTPv2.h"
#include "testing/EngineContext.h"
#include "testing/FaultyFileSystem.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace Boltwick::Backend {
namespace {

using namespace Testing;
using HTTP::ApiException;
using HTTP::HTTPv2;
using Reply = Engine::ScriptedWebTransport::Reply;
using Op = Engine::Testing::FaultyFileSystem::Op;

// Drops the result, so that an operation with an answer, such as GetUser, fits the Task<void>
// callbacks of the row tables. The task is taken by value and moved into the await, so the
// coroutine owns it for as long as it runs.
template <class T>
Engine::Task<void> Ignore(Engine::Task<T> task) {
    co_await std::move(task);
}

// The token is pasted into the JSON without escaping, so it must hold no quote or backslash.
// Granted("tok-reg", 201) answers 201 with {"token":"tok-reg"}; registrations pass 201, the other
// operations keep 200.
Reply Granted(const std::string& token, std::int32_t status = 200) {
    return Reply::Answer(status, R"({"token":")" + token + R"("})");
}
// Stands for the server turning down a stored token; the refresh tests use it with the default
// 401.
Reply Refused(std::int32_t status = 401) {
    return Reply::Answer(status, R"({"non_field_errors":["Invalid token."]})");
}

// The client on a scripted transport whose replies are chosen by "VERB route".
class AuthScripted : public ::testing::Test {
protected:
    static constexpr const char* Base = "https://backend.test/";

    // The members are already built when this body runs, so the base URL is set and the transport
    // exists. The responder captures this fixture, whose script map it reads at each request.
    AuthScripted() {
        Engine::SetDefaultWebTransport(transport);
        transport->SetResponder([this](const Engine::WebTransfer& t) { return Next(t); });
    }
    // Takes the scripted transport out of its global place before the members its responder uses
    // are destroyed.
    ~AuthScripted() override { Engine::SetDefaultWebTransport(nullptr); }

    // Ends the "process" and starts another on the same data folder; requests are no longer
    // scripted.
    void Restart() {
        // The old capture goes before the engine is reset and a new one is made afterwards, so log
        // then holds only the lines of the new run.
        log.reset();
        Engine::Testing::ResetEngine();
        log = std::make_unique<Engine::Testing::LogCapture>();
    }

    // Replies for "VERB route", used in order; the last one answers every later request.
    void Script(const std::string& verbRoute, std::vector<Reply> replies) {
        // Replaces the whole queue of that route, including replies not used yet. A test can
        // therefore script a route again halfway, as those calling SignedInAs do with "POST
        // auth/token/".
        script[verbRoute] = std::deque<Reply>(replies.begin(), replies.end());
    }
    // The one place where a transfer becomes a "VERB route" string; Next, Sent and BodiesOf all go
    // through it, so scripted and expected names are compared in the same form.
    static std::string Key(const Engine::WebTransfer& t) {
        return std::string(Engine::WebVerbName(t.Verb)) + " " + t.Url.substr(std::strlen(Base));
    }
    // "VERB route" of every transfer so far.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& t : transport->Transfers()) out.push_back(Key(t));
        return out;
    }
    // The bodies sent on one "VERB route", in order.
    std::vector<std::optional<std::string>> BodiesOf(const std::string& verbRoute) const {
        // A transfer without a body gives a nullopt entry, so the size of the result is also the
        // number of requests on that route. Several waits below count requests this way.
        std::vector<std::optional<std::string>> out;
        for (const auto& t : transport->Transfers())
            if (Key(t) == verbRoute) out.push_back(t.Upload);
        return out;
    }
    // Tells only that the task ended within the given frames, whether it succeeded or failed.
    // Callers check the outcome separately, with IsCompletedSuccessfully or FailureAs.
    template <class T>
    bool Finish(const Engine::Task<T>& task, int frames = 300) {
        return loop.RunUntil([&] { return task.IsCompleted(); }, frames);
    }

    // Started with a stored token that the backend accepted: registered false, authenticated
    // true, the header set. Forgets what was sent.
    void SignedInAs(const std::string& token) {
        // Some tests call this once per table row. Without clearing the header, one left by the
        // row before would end the wait below at once, before this refresh was answered.
        HTTPv2::SetToken(std::nullopt);
        // Written straight to the store and before Initialize, which has nothing to refresh
        // without a stored token.
        Engine::CredentialStore::Set(Auth::TOKEN_KEY, token);
        Script("POST auth/token/", {Granted(token)});
        Auth::Initialize();
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(loop.RunUntil([] { return HTTPv2::token().has_value(); }));
        ASSERT_EQ(AccountState::Now(), (AccountState{false, true, "Token " + token, token}));
        // Counts made with BodiesOf after this call start at zero, without the refresh that signed
        // the device in.
        transport->ClearTransfers();
    }

    // Held by pointer so that Restart can end one capture and begin another; the fixture itself
    // lives through the restart.
    std::unique_ptr<Engine::Testing::LogCapture> log = std::make_unique<Engine::Testing::LogCapture>();
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    // Before anything touches the client: it reads the base URL at first use.
    bool configured = [] {
        Engine::Application::SetSetting(HTTPv2::UrlSetting, Base);
        return true;
    }();
    // Shared with the engine's default transport slot; the fixture keeps its own reference to read
    // the transfers and the number in flight.
    std::shared_ptr<Engine::ScriptedWebTransport> transport =
        std::make_shared<Engine::ScriptedWebTransport>();
    std::map<std::string, std::deque<Reply>> script;

private:
    // Chooses the reply for one transfer. A route nobody scripted gets a 404, so an unexpected
    // request shows up as a failed operation instead of hanging.
    Reply Next(const Engine::WebTransfer& t) {
        const auto it = script.find(Key(t));
        if (it == script.end() || it->second.empty()) return Reply::Answer(404, R"({"detail":"Not found."})");
        // Copied before the pop, which destroys the front element. The last reply is never popped:
        // with {ref-1, ref-2} the first request gets ref-1 and every later one ref-2.
        Reply reply = it->second.front();
        if (it->second.size() > 1) it->second.pop_front();
        return reply;
    }
};

// ---- requests ----

TEST_F(AuthScripted, EveryOperationSendsItsRouteVerbAndBody) {
    Script("POST auth/login/", {Granted("tok-login")});
    Script("POST auth/registration/", {Granted("tok-reg", 201)});
    Script("POST auth/re-signup/", {Granted("tok-re")});
    // Needed although no row names this route: a login and a registration each send a refresh
    // after their own request, and would fail on the 404 for unscripted routes.
    Script("POST auth/token/", {Granted("tok-refreshed")});
    Script("POST auth/logout/", {Reply::Answer(204)});
    Script("GET auth/user/", {Reply::Answer(200, R"({"pk":3,"username":"ann","email":"ann@mail.test"})")});
    Script("PATCH auth/user/", {Reply::Answer(200, R"({"pk":3,"username":"Ann \"Ace\""})")});
    // A body of nullopt means that nothing is uploaded and no JSON content type is sent.
    // waitsForHeader marks the operations that must hold their request back until the client has
    // an authorization header.
    struct Row {
        const char* name;
        std::function<Engine::Task<void>()> start;
        const char* verbRoute;
        std::optional<std::string> body;
        bool waitsForHeader;
    } rows[] = {
        {"login", [] { return Auth::Login("ann@mail.test", "pw \"1\""); }, "POST auth/login/",
         R"({"email":"ann@mail.test","password":"pw \"1\""})", false},
        {"registration sends the address and the password twice",
         [] { return Auth::Registration("ann@mail.test", "pw-1"); }, "POST auth/registration/",
         R"({"email":"ann@mail.test","username":"ann@mail.test","password1":"pw-1","password2":"pw-1"})",
         false},
        {"re-signup", [] { return Auth::ReSignUp("bob@mail.test", "pw-2"); }, "POST auth/re-signup/",
         R"({"email":"bob@mail.test","password":"pw-2"})", false},
        {"logout has no body", [] { return Auth::Logout(); }, "POST auth/logout/", std::nullopt, true},
        {"user record", [] { return Ignore(Auth::GetUser()); }, "GET auth/user/", std::nullopt, true},
        {"a user name with a double quote is escaped", [] { return Auth::SetUsername("Ann \"Ace\""); },
         "PATCH auth/user/", R"({"username":"Ann \"Ace\""})", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before leaves a header behind, with which an authenticated request would go out
        // at once and the waiting could not be seen.
        HTTPv2::SetToken(std::nullopt);
        transport->ClearTransfers();
        const auto task = row.start();
        // Gives a request that does not wait the time to show up, so that the empty list below
        // means it is really being held back.
        loop.Frames(3);
        if (row.waitsForHeader) {
            EXPECT_TRUE(Sent().empty()) << "an authenticated request waits for a header";
            HTTPv2::SetToken("Token tok-1");
        }
        ASSERT_TRUE(Finish(task));
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        ASSERT_FALSE(transport->Transfers().empty());
        // The first transfer is the operation's own; after a login or a registration the refresh
        // follows it in the list.
        const auto& sent = transport->Transfers().front();
        EXPECT_EQ(Key(sent), row.verbRoute);
        EXPECT_EQ(sent.Upload, row.body);
        bool json = false;
        for (const auto& h : sent.Headers)
            json = json || (h.Name == "Content-Type" && h.Value == "application/json");
        // Checked both ways: the content type must be there with a body and must be missing
        // without one.
        EXPECT_EQ(json, row.body.has_value());
    }
}

TEST_F(AuthScripted, EachOperationLeavesTheFlagsHeaderAndStoreAsItShould) {
    Script("POST auth/registration/", {Granted("tok-reg", 201)});
    Script("POST auth/re-signup/", {Granted("tok-re")});
    Script("POST auth/login/", {Granted("tok-login")});
    // The refresh answers differ from the tokens just granted, so header and store can be told
    // apart: the header follows the refresh answer, the store keeps what the registration or login
    // returned.
    Script("POST auth/token/", {Granted("ref-1"), Granted("ref-2")});
    // The steps build on each other, and their order matters. Registration stores tok-reg and
    // takes its header from ref-1; the re-signup only turns registered to false; the login stores
    // tok-login and uses up ref-2.
    struct Step {
        const char* name;
        std::function<Engine::Task<void>()> start;
        AccountState after;
    } steps[] = {
        {"registration",
         [] { return Auth::Registration("ann@mail.test", "pw-1"); },
         {true, true, "Token ref-1", "tok-reg"}},
        {"a re-signup stores nothing and touches no header",
         [] { return Auth::ReSignUp("bob@mail.test", "pw-2"); },
         {false, true, "Token ref-1", "tok-reg"}},
        {"a login overwrites registered",
         [] { return Auth::Login("ann@mail.test", "pw-1"); },
         {false, true, "Token ref-2", "tok-login"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto task = step.start();
        ASSERT_TRUE(Finish(task));
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(AccountState::Now(), step.after);
    }
    // Each refresh confirms the token just stored, not the one answered before.
    EXPECT_EQ(BodiesOf("POST auth/token/"), (std::vector<std::optional<std::string>>{
                                                R"({"token":"tok-reg"})", R"({"token":"tok-login"})"}));
}

// ---- the flag waits ----

TEST_F(AuthScripted, FlagWaitsEndTogetherAtTheNextTickAndNotWithoutAValue) {
    SignedInAs("tok-1");
    // Both flags already have values here, yet a wait must not be complete when it is returned.
    // Two waits on the same flag check that one does not use up the value for the other.
    const auto a = Auth::GetAuthenticatedState();
    const auto b = Auth::GetAuthenticatedState();
    const auto r = Auth::GetRegistrationState();
    EXPECT_FALSE(a.IsCompleted() || b.IsCompleted() || r.IsCompleted()) << "never at the call";
    loop.Step();
    ASSERT_TRUE(a.IsCompleted() && b.IsCompleted() && r.IsCompleted()) << "all at the next tick";
    EXPECT_TRUE(a.Result());
    EXPECT_TRUE(b.Result());
    EXPECT_FALSE(r.Result());

    Script("POST auth/logout/", {Reply::Answer(204)});
    const auto logout = Auth::Logout();
    ASSERT_TRUE(Finish(logout));
    // The logout has taken both flags back to no value, so waits begun now have nothing to report
    // and must stay pending, here for 120 frames.
    const auto afterLogout = Auth::GetRegistrationState();
    const auto authAfterLogout = Auth::GetAuthenticatedState();
    loop.Frames(120);
    EXPECT_FALSE(afterLogout.IsCompleted() || authAfterLogout.IsCompleted()) << "no value, no end";

    Script("POST auth/registration/", {Granted("tok-2", 201)});
    Script("POST auth/token/", {Granted("tok-2")});
    // The test awaits the older waits rather than this task: they were begun while there was no
    // value and must end with the flags that this registration sets.
    const auto registration = Auth::Registration("ann@mail.test", "pw-1");
    ASSERT_TRUE(Finish(afterLogout));
    EXPECT_TRUE(afterLogout.Result());
    ASSERT_TRUE(Finish(authAfterLogout));
    EXPECT_TRUE(authAfterLogout.Result());
}

// ---- what the server will not do on demand ----

TEST_F(AuthScripted, ARefusedLogoutStillSignsTheDeviceOut) {
    for (const std::int32_t status : {401, 403, 500}) {
        SCOPED_TRACE(status);
        // Needed in each round, because the round before has signed the device out. It also sets
        // the header, without which the logout would not send its request.
        SignedInAs("tok-1");
        Script("POST auth/logout/", {Reply::Answer(status, R"({"detail":"no"})")});
        const auto logout = Auth::Logout();
        ASSERT_TRUE(Finish(logout));
        const auto failure = FailureAs<ApiException>(logout);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->status, status) << "the caller still gets the refusal";
        EXPECT_EQ(AccountState::Now(), (AccountState{std::nullopt, std::nullopt, std::nullopt, ""}));
        EXPECT_FALSE(Auth::hasToken());
    }
}

// In the first four rows the operation's own answer is unusable, so tok-1 stays stored. In the
// last one the login's answer is good and tok-2 is stored before the refresh fails on [1,2]; the
// header then still carries tok-1 while the store holds tok-2.
TEST_F(AuthScripted, AnAnswerWithoutAUsableTokenStoresNothing) {
    struct Row {
        const char* name;
        std::function<Engine::Task<void>()> start;
        std::vector<std::pair<std::string, Reply>> script;
        std::string storedAfter;
    } rows[] = {
        {"a login answered with no JSON",
         [] { return Auth::Login("ann@mail.test", "pw-1"); },
         {{"POST auth/login/", Reply::Answer(200, "<html>tok-secret</html>")}},
         "tok-1"},
        {"a login answered with a number for the token",
         [] { return Auth::Login("ann@mail.test", "pw-1"); },
         {{"POST auth/login/", Reply::Answer(200, R"({"token":12345})")}},
         "tok-1"},
        {"a login answered without a token",
         [] { return Auth::Login("ann@mail.test", "pw-1"); },
         {{"POST auth/login/", Reply::Answer(200, "{}")}},
         "tok-1"},
        {"an empty registration answer",
         [] { return Auth::Registration("ann@mail.test", "pw-1"); },
         {{"POST auth/registration/", Reply::Answer(201, "")}},
         "tok-1"},
        {"a refresh answered with no JSON keeps the header of before",
         [] { return Auth::Login("ann@mail.test", "pw-1"); },
         {{"POST auth/login/", Granted("tok-2")}, {"POST auth/token/", Reply::Answer(200, "[1,2]")}},
         "tok-2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SignedInAs("tok-1");
        // Must follow SignedInAs, which scripts the refresh route itself and would overwrite the
        // last row's reply.
        for (const auto& [verbRoute, reply] : row.script) Script(verbRoute, {reply});
        const auto task = row.start();
        ASSERT_TRUE(Finish(task));
        // All these answers have a success status, so the failure is a JSON error and not the
        // ApiException of a refusal.
        EXPECT_TRUE(FailureAs<Engine::Json::Error>(task).has_value());
        EXPECT_EQ(AccountState::Now(), (AccountState{false, true, "Token tok-1", row.storedAfter}));
    }
    // Only the first row's HTML answer contains this text, and the capture covers all the rows.
    EXPECT_FALSE(log->Contains("tok-secret")) << "the answer is not quoted in the log";
}

// A refresh may only change flags and header while the account it was started for is still the
// current one. Both outcomes of the outdated refresh are tried, since each would damage a
// different part of the new state.
TEST_F(AuthScripted, ARefreshEndingAfterALoginChangesNothing) {
    struct Row {
        const char* name;
        Reply late;
    } rows[] = {
        {"its late acceptance would put the old account's header back", Granted("tok-old")},
        {"its late refusal would mark the new account refused", Refused()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HTTPv2::SetToken(std::nullopt);
        Engine::CredentialStore::Set(Auth::TOKEN_KEY, "tok-old");
        // Replies go out in the order of the requests: Initialize's refresh takes the one held for
        // 30 frames, the login's refresh takes tok-new and overtakes it.
        Script("POST auth/token/", {row.late.AfterFrames(30), Granted("tok-new")});
        Script("POST auth/login/", {Granted("tok-new")});
        Auth::Initialize();
        // The older refresh is now under way but far from its 30 frames, so the login starts in
        // the middle of it.
        loop.Frames(2);
        const auto login = Auth::Login("ann@mail.test", "pw-1");
        ASSERT_TRUE(Finish(login));
        EXPECT_TRUE(login.IsCompletedSuccessfully());
        const AccountState signedIn{false, true, "Token tok-new", "tok-new"};
        EXPECT_EQ(AccountState::Now(), signedIn);
        // The state was right before the late answer too; only once nothing is in flight has the
        // older refresh had its chance to change it.
        ASSERT_TRUE(loop.RunUntil([&] { return transport->InFlight() == 0; }));
        EXPECT_EQ(AccountState::Now(), signedIn) << "the older refresh ended last";
        transport->ClearTransfers();
    }
}

TEST_F(AuthScripted, ARefreshEndingAfterALogoutDoesNotSignTheDeviceInAgain) {
    // Supplies the header that the logout below needs, as the login's own refresh will not have
    // set a new one by then.
    SignedInAs("tok-old");
    Script("POST auth/login/", {Granted("tok-new")});
    Script("POST auth/token/", {Granted("tok-new").AfterFrames(30)});
    Script("POST auth/logout/", {Reply::Answer(204)});
    const auto login = Auth::Login("ann@mail.test", "pw-1");
    // Stops at the moment when tok-new is stored and its refresh is sent but not answered. The
    // count of one relies on SignedInAs having cleared its own refresh from the list.
    ASSERT_TRUE(loop.RunUntil([&] { return BodiesOf("POST auth/token/").size() == 1; }));
    const auto logout = Auth::Logout();
    ASSERT_TRUE(Finish(logout));
    ASSERT_TRUE(Finish(login));
    // The login itself still ends as a success although its refresh came too late to have any
    // effect.
    EXPECT_TRUE(login.IsCompletedSuccessfully());
    EXPECT_EQ(AccountState::Now(), (AccountState{std::nullopt, std::nullopt, std::nullopt, ""}));
}

// Unlike after a login or logout, both refreshes carry the token that is still stored, so neither
// is outdated and both answers count. In the second row tok-b first sets the header and
// authenticated, then the late refusal turns authenticated to false but leaves the header alone.
TEST_F(AuthScripted, TwoRefreshesOfTheSameTokenEndLastWins) {
    struct Row {
        const char* name;
        Reply first;   // answered last
        Reply second;  // answered first
        std::optional<std::string> header;
        bool authenticated;
    } rows[] = {
        {"two acceptances: the later answer's header", Granted("tok-a").AfterFrames(20), Granted("tok-b"),
         "Token tok-a", true},
        {"a refusal ending last", Refused().AfterFrames(20), Granted("tok-b"), "Token tok-b", false},
        {"an acceptance ending last", Granted("tok-a").AfterFrames(20), Refused(), "Token tok-a", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HTTPv2::SetToken(std::nullopt);
        Engine::CredentialStore::Set(Auth::TOKEN_KEY, "tok-1");
        Script("POST auth/token/", {row.first, row.second});
        // Two calls send two refreshes; they are not merged. The first takes the delayed reply and
        // so ends last.
        Auth::Initialize();
        Auth::Initialize();
        // Both conditions are needed: an empty flight list alone would also hold before the
        // requests are sent.
        ASSERT_TRUE(loop.RunUntil(
            [&] { return BodiesOf("POST auth/token/").size() == 2 && transport->InFlight() == 0; }));
        EXPECT_EQ(AccountState::Now(), (AccountState{false, row.authenticated, row.header, "tok-1"}));
        // The wait above counts exactly two requests, so the next row must start from an empty
        // list.
        transport->ClearTransfers();
    }
}

// ---- the token left in the preferences by an earlier installation ----

TEST_F(AuthScripted, ATokenLeftInThePreferencesMovesToTheCredentialStoreOnce) {
    Engine::Preferences::SetString(Auth::TOKEN_KEY, "tok-legacy");
    // Puts the old token on disk first, so that its absence from the file further down shows a
    // real removal.
    ASSERT_TRUE(Engine::Preferences::Flush());
    Script("POST auth/token/", {Granted("tok-legacy")});
    // The take-over and the sending of the refresh both happen inside this call; the checks that
    // follow run before any frame.
    Auth::Initialize();
    EXPECT_EQ(BodiesOf("POST auth/token/"),
              (std::vector<std::optional<std::string>>{R"({"token":"tok-legacy"})"}));
    EXPECT_EQ(Engine::CredentialStore::Get(Auth::TOKEN_KEY), "tok-legacy");
    EXPECT_FALSE(Engine::Preferences::HasKey(Auth::TOKEN_KEY));
    ASSERT_TRUE(loop.RunUntil([] { return Auth::authenticated().has_value(); }));
    EXPECT_EQ(AccountState::Now(), (AccountState{false, true, "Token tok-legacy", "tok-legacy"}));

    // Writes the removal out, since the next check reads the file and not the preferences in
    // memory.
    ASSERT_TRUE(Engine::Preferences::Flush());
    const auto prefs = Engine::File::ReadAllText(folder.File("prefs.json"));
    EXPECT_EQ(prefs.value_or("").find("tok-legacy"), std::string::npos);
    // The new run has only the data folder to go by, which shows that the token was written and
    // that the preferences do not bring it back.
    Restart();
    EXPECT_TRUE(Auth::hasToken()) << "a second start finds it in the store";
    EXPECT_EQ(Engine::CredentialStore::Get(Auth::TOKEN_KEY), "tok-legacy");
    EXPECT_FALSE(Engine::Preferences::HasKey(Auth::TOKEN_KEY));
}

TEST_F(AuthScripted, AFailedTakeOverWriteIsTriedAgainAtTheNextRead) {
    Engine::Preferences::SetString(Auth::TOKEN_KEY, "tok-legacy");
    Engine::Testing::FaultyFileSystem fs;
    Engine::CredentialStore::SetFileSystem(&fs);
    // Only the first rename fails, so the take-over's first write is lost and its second one goes
    // through.
    fs.FailNth({Op::Rename}, 1);
    // This read starts the take-over. It still answers true after the failed write, because the
    // token is then held in memory.
    EXPECT_TRUE(Auth::hasToken());
    EXPECT_EQ(fs.FailuresInjected(), 1);
    EXPECT_TRUE(Engine::Preferences::HasKey(Auth::TOKEN_KEY)) << "kept while only memory holds the token";
    // The same call again is the retry: the write now succeeds, and only then is the key removed
    // from the preferences.
    EXPECT_TRUE(Auth::hasToken());
    EXPECT_FALSE(Engine::Preferences::HasKey(Auth::TOKEN_KEY)) << "gone once the store has written it";
    // The store was given a pointer to a local object, so it is detached before that object goes
    // out of scope.
    Engine::CredentialStore::SetFileSystem(nullptr);
    // Makes the store forget what it holds in memory, so that the next Get has to read the file.
    Engine::CredentialStore::Reset();
    EXPECT_EQ(Engine::CredentialStore::Get(Auth::TOKEN_KEY), "tok-legacy") << "on disk";
}

// One step of the store's atomic write, failed once.
struct WriteStep {
    Op op;
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WriteStep. Failure messages then show the step's name instead of its raw bytes.
void PrintTo(const WriteStep& step, std::ostream* os) {
    *os << step.name;
}

// Adds the failing write step as a parameter to the scripted fixture, so each step runs as a test
// of its own with a fresh data folder.
class AuthTakeOverFault : public AuthScripted, public ::testing::WithParamInterface<WriteStep> {};

TEST_P(AuthTakeOverFault, TheAccountSurvivesAStoreWriteFailingDuringTheTakeOver) {
    Engine::Preferences::SetString(Auth::TOKEN_KEY, "tok-legacy");
    // The preferences hold the only copy that outlives the failed write, so it must be on disk
    // before the run ends.
    ASSERT_TRUE(Engine::Preferences::Flush());
    Engine::Testing::FaultyFileSystem fs;
    Engine::CredentialStore::SetFileSystem(&fs);
    // One failure only: the take-over of this run meets it, and the one after the restart finds
    // every step working.
    fs.FailNth({GetParam().op}, 1);
    EXPECT_TRUE(Auth::hasToken()) << "the first read still answers the token";
    EXPECT_EQ(fs.FailuresInjected(), 1);
    // The key stays whichever step failed. Even at SyncDirectory, which comes after the rename,
    // the write as a whole has not succeeded, and a token in both places is better than one in
    // neither.
    EXPECT_TRUE(Engine::Preferences::HasKey(Auth::TOKEN_KEY));

    // The run ends before any other read: the next one starts from what is on disk.
    Restart();
    // The second run repeats the take-over from the preferences, this time to the end.
    EXPECT_TRUE(Auth::hasToken());
    EXPECT_EQ(Engine::CredentialStore::Get(Auth::TOKEN_KEY), "tok-legacy");
    EXPECT_FALSE(Engine::Preferences::HasKey(Auth::TOKEN_KEY));
    // Without this the removed key could still be in the file, and the last restart would not test
    // a finished take-over.
    ASSERT_TRUE(Engine::Preferences::Flush());
    Restart();
    EXPECT_EQ(Engine::CredentialStore::Get(Auth::TOKEN_KEY), "tok-legacy");
    EXPECT_FALSE(Engine::Preferences::HasKey(Auth::TOKEN_KEY));
}

// One test for each step of the atomic write, from opening the file to syncing its directory; a
// step added to that write needs a value here to be covered.
INSTANTIATE_TEST_SUITE_P(EveryStepOfTheWrite, AuthTakeOverFault,
                         ::testing::Values(WriteStep{Op::Open, "Open"}, WriteStep{Op::Write, "Write"},
                                           WriteStep{Op::Fsync, "Fsync"}, WriteStep{Op::Close, "Close"},
                                           WriteStep{Op::Rename, "Rename"},
                                           WriteStep{Op::SyncDirectory, "SyncDirectory"}),
                         [](const ::testing::TestParamInfo<WriteStep>& info) {
                             // Becomes the last part of the test's name, as in ".../Rename".
                             // GoogleTest requires these names to be unique and made of letters,
                             // digits or underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Boltwick::Backend
