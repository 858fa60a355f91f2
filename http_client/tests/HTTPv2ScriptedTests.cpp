// HTTPv2 over the scripted transport: what each front door sends, the token wait, retries and
// the connection state, refusals, and requests whose account changed under them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ClientTestSupport.h"
#include "backend/datamodel/DataModel.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/core/Time.h"
#include "engine/net/ScriptedWebTransport.h"
#include "http_client/HTTPv2.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace Boltwick::Backend::HTTP {
namespace {

using namespace Testing;
using Engine::ScriptedWebTransport;
using Engine::WebVerb;
using Reply = ScriptedWebTransport::Reply;
namespace DM = DataModel;

// Drives the client without a network: a scripted transport records each transfer and replies from
// a queue or a responder, while the test steps frames by hand. This makes the moment of a send
// exact, so tests can tell a request sent inside the call from one sent at the next tick, and can
// change the token between two attempts. Most checks are tables whose rows share one client, so a
// row clears the recorded transfers, states or log it is about to count. The token, the settings
// and the connection state belong to the client as a whole and carry over from row to row.
constexpr const char* Base = "https://backend.test/";

// Fixture that puts a scripted transport in place of the real one and logs in with a token. The
// members are ready before the constructor body runs, so the base URL is already set when the body
// first calls the client.
class ScriptedClient : public ::testing::Test {
protected:
    ScriptedClient() {
        Engine::SetDefaultWebTransport(transport);
        HTTPv2::SetToken("Token abc");
    }
    // The default transport is global, so it is taken back here; otherwise the next test would
    // start with this one's replies and recorded transfers.
    ~ScriptedClient() override { Engine::SetDefaultWebTransport(nullptr); }

    // Refers to the transport's live list: it grows with each send and is empty again after
    // ClearTransfers.
    const std::vector<Engine::WebTransfer>& Sent() const { return transport->Transfers(); }
    template <class T>
    bool Finish(const Engine::Task<T>& task, int maxFrames = 600) {
        // The limit counts frames, not seconds, so a request that never ends fails the test after
        // 600 steps however fast the machine is.
        return loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
    }
    void Queue(int times, const Reply& reply) {
        for (int i = 0; i < times; ++i) transport->Enqueue(reply);
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    std::shared_ptr<ScriptedWebTransport> transport = std::make_shared<ScriptedWebTransport>();
    // Before anything touches the client: it reads the base URL at first use.
    bool configured = [] {
        // Must stay an initializer placed before the recorder, which is the first member to call
        // the client.
        Engine::Application::SetSetting(HTTPv2::UrlSetting, Base);
        return true;
    }();
    StateRecorder states;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// Keeps the order of the transfer, so comparing two lists checks the order of the headers as well
// as their values.
Headers HeadersOf(const Engine::WebTransfer& transfer) {
    Headers out;
    for (const auto& h : transfer.Headers) out.emplace_back(h.Name, h.Value);
    return out;
}

// ---- what each front door sends ----

constexpr const char* AnyKey = "<a new version 4 GUID>";

// One row per way to start a request, with all that the transport should see of it. In token,
// nullopt means nobody is logged in, which differs from an empty token; in upload, nullopt means
// no body at all.
struct FrontDoorCase {
    const char* what;
    std::optional<std::string> token;
    Engine::SystemLanguage language;
    // Starts the request and drops its task, since the row is about what is sent and not about the
    // result.
    std::function<void()> start;
    WebVerb verb;
    // Relative to the base URL, which the check puts in front.
    std::string url;
    std::optional<std::string> upload;
    Headers headers;
};

TEST_F(ScriptedClient, EachFrontDoorSendsItsVerbBodyAndHeadersInOrder) {
    using L = Engine::SystemLanguage;
    const std::string tok = "Token abc";
    const FrontDoorCase cases[] = {
        {"GET: authorized, gzip accepted", tok, L::English, [] { HTTPv2::GET<DM::Profile>("api/profile/").Forget(); },
         WebVerb::Get, "api/profile/", std::nullopt,
         {{"Authorization", tok}, {"Accept-Encoding", "gzip"}, {"Accept-Language", "en"}}},
        {"GET on a Russian device asks for ru", tok, L::Russian,
         [] { HTTPv2::GET<DM::Array<DM::Ghost>>("api/ghosts/?location=1&mode=0&track=2").Forget(); }, WebVerb::Get,
         "api/ghosts/?location=1&mode=0&track=2", std::nullopt,
         {{"Authorization", tok}, {"Accept-Encoding", "gzip"}, {"Accept-Language", "ru"}}},
        {"POST with a pair: JSON body, no gzip, an idempotency key last", tok, L::French,
         [] { HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{"car_id", 3}).Forget(); }, WebVerb::Post,
         "api/purchase/", R"({"car_id":3})",
         {{"Content-Type", "application/json"}, {"Authorization", tok}, {"Accept-Language", "en"}, {"Idempotency-Key", AnyKey}}},
        {"POST without a body: no upload and no Content-Type", tok, L::English,
         [] { HTTPv2::POST<DM::Void>("auth/logout/").Forget(); }, WebVerb::Post, "auth/logout/", std::nullopt,
         {{"Authorization", tok}, {"Accept-Language", "en"}, {"Idempotency-Key", AnyKey}}},
        {"unauthenticated POST still carries an existing token", tok, L::English,
         [] { HTTPv2::POST<DM::Auth::Token>("auth/login/", DM::Auth::Login{"a@b.c", "pw"}, true).Forget(); },
         WebVerb::Post, "auth/login/", R"({"email":"a@b.c","password":"pw"})",
         {{"Content-Type", "application/json"}, {"Authorization", tok}, {"Accept-Language", "en"}, {"Idempotency-Key", AnyKey}}},
        {"unauthenticated POST without a token has no Authorization", std::nullopt, L::English,
         [] { HTTPv2::POST<DM::Auth::Token>("auth/token/", DM::Auth::Token{"t1"}, true).Forget(); }, WebVerb::Post,
         "auth/token/", R"({"token":"t1"})",
         {{"Content-Type", "application/json"}, {"Accept-Language", "en"}, {"Idempotency-Key", AnyKey}}},
        {"PATCH: JSON body, gzip accepted, no idempotency key", tok, L::English,
         [] { HTTPv2::PATCH<DM::Void>("api/profile/", std::pair{"soft_money", 120}).Forget(); }, WebVerb::Patch,
         "api/profile/", R"({"soft_money":120})",
         {{"Content-Type", "application/json"}, {"Authorization", tok}, {"Accept-Encoding", "gzip"}, {"Accept-Language", "en"}}},
        {"DELETE: as PATCH", tok, L::English,
         [] { HTTPv2::DELETE<DM::Void>("api/purchase/", std::pair{"car", 7}).Forget(); }, WebVerb::Delete,
         "api/purchase/", R"({"car":7})",
         {{"Content-Type", "application/json"}, {"Authorization", tok}, {"Accept-Encoding", "gzip"}, {"Accept-Language", "en"}}},
        {"GET_STATIC: under static/, no gzip, token when there is one", tok, L::English,
         [] { HTTPv2::GET_STATIC("ghosts/1f2e").Forget(); }, WebVerb::Get, "static/ghosts/1f2e", std::nullopt,
         {{"Authorization", tok}, {"Accept-Language", "en"}}},
        {"GET_STATIC does not wait for a token", std::nullopt, L::English,
         [] { HTTPv2::GET_STATIC("ghosts/1f2e").Forget(); }, WebVerb::Get, "static/ghosts/1f2e", std::nullopt,
         {{"Accept-Language", "en"}}},
        {"an empty token is a token, but no header", std::string(), L::English,
         [] { HTTPv2::GET<DM::Profile>("api/profile/").Forget(); }, WebVerb::Get, "api/profile/", std::nullopt,
         {{"Accept-Encoding", "gzip"}, {"Accept-Language", "en"}}},
    };
    // The purchase POST reads an integer, and an empty answer has none, so those URLs get "5". The
    // other rows ask for records, Void or text, which accept an empty body.
    transport->SetResponder([](const Engine::WebTransfer& t) {
        return Reply::Answer(200, t.Url.find("purchase") != std::string::npos ? "5" : "");
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport->ClearTransfers();
        HTTPv2::SetToken(c.token);
        // Russian gives "ru"; the English and French rows both give "en", so French shows the
        // fallback.
        Engine::Application::SetDeviceLanguage(c.language);
        c.start();
        // Requests that wait for a token leave at a tick, the others inside the call; a few frames
        // cover both.
        ASSERT_TRUE(loop.RunUntil([&] { return !Sent().empty(); }, 3));
        ASSERT_EQ(Sent().size(), 1u);
        const auto& sent = Sent()[0];
        EXPECT_EQ(sent.Verb, c.verb);
        EXPECT_EQ(sent.Url, Base + c.url);
        EXPECT_EQ(sent.Upload, c.upload);
        EXPECT_EQ(sent.TimeoutSeconds, 5);
        Headers headers = HeadersOf(sent);
        // The key differs on each run, so it is checked by itself and then replaced by the
        // placeholder, after which the whole header list can be compared at once.
        for (auto& [name, value] : headers)
            if (name == "Idempotency-Key") {
                const auto guid = Engine::Guid::Parse(value);
                // Parsing and printing must give back the same text, which also fixes the way the
                // key is written, not just that it can be read.
                EXPECT_TRUE(guid && guid->ToString() == value) << value;
                value = AnyKey;
            }
        EXPECT_EQ(headers, c.headers);
        // Lets the answer arrive and the dropped task end before the next row swaps the token and
        // clears the transfers.
        loop.Frames(2);
    }
}

// The key marks one purchase, so a server can recognize a repeat whose first answer was lost. It
// must therefore stay the same over the retries of one call and change with the next call.
TEST_F(ScriptedClient, PostKeepsOneIdempotencyKeyOverItsAttempts) {
    // No pause between attempts, so the retries take few frames.
    HTTPv2::SetRetryDelay(0);
    // Two lost answers and a 503 are retried and the fourth attempt gets 41, so the first call
    // makes transfers 0 to 3 and the second call makes transfer 4.
    Queue(2, Reply::NoAnswer());
    transport->Enqueue(Reply::Answer(503));
    transport->Enqueue(Reply::Answer(201, "41"));
    transport->Enqueue(Reply::Answer(201, "42"));
    auto first = HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{"car_id", 3});
    ASSERT_TRUE(Finish(first));
    EXPECT_EQ(first.Result(), 41);
    auto second = HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{"car_id", 3});
    ASSERT_TRUE(Finish(second));

    ASSERT_EQ(Sent().size(), 5u);
    const auto keyOf = [](const Engine::WebTransfer& t) {
        for (const auto& h : t.Headers)
            if (h.Name == "Idempotency-Key") return h.Value;
        // Empty stands for a missing header; the check on the first key below keeps four missing
        // keys from passing as equal.
        return std::string();
    };
    const std::string key = keyOf(Sent()[0]);
    ASSERT_FALSE(key.empty());
    for (int i = 1; i < 4; ++i) EXPECT_EQ(keyOf(Sent()[i]), key) << "attempt " << i + 1;
    // The second call has the same path and body, so the key cannot be derived from the content.
    EXPECT_NE(keyOf(Sent()[4]), key);
    // The body is made once and sent again as is.
    for (const auto& t : Sent()) EXPECT_EQ(t.Upload, std::optional<std::string>(R"({"car_id":3})"));
}

// ---- bodies ----

struct BodyCase {
    // The body is made by a function, so each row builds its own when its request starts. An
    // upload of nullopt expects no body and no Content-Type.
    const char* what;
    std::function<RequestBody()> body;
    std::optional<std::string> upload;
};

TEST_F(ScriptedClient, EachBodyKindIsSentAsItsJsonBytes) {
    // German writes decimals with a comma; the row with 0.5 shows that the JSON keeps its point
    // all the same.
    Engine::Application::SetDeviceLanguage(Engine::SystemLanguage::German);
    const BodyCase cases[] = {
        {"null: nothing at all", [] { return RequestBody(nullptr); }, std::nullopt},
        {"a pair with an int", [] { return RequestBody(std::pair{"soft_money", 120}); }, R"({"soft_money":120})"},
        {"a pair with text, quotes escaped", [] { return RequestBody(std::pair{"username", std::string("a\"b")}); },
         R"({"username":"a\"b"})"},
        {"a pair with a float, point on a comma device", [] { return RequestBody(std::pair{"ratio", 0.5f}); },
         R"({"ratio":0.5})"},
        {"a pair with a bool", [] { return RequestBody(std::pair{"flag", false}); }, R"({"flag":false})"},
        {"a record by the wire mapper, compact",
         [] { return RequestBody(DM::Profile::MenuUpdate{1, 2, 3, 4, 5, 6}); },
         R"({"subscribers_from_cars":1,"subscribers_from_racing":2,"subscribers_bonus":3,"tuning_speed_bonus":4,"revenue_per_day":5,"revenue_bonus":6})"},
        {"text: sent unchanged", [] { return RequestBody(std::string(R"({"a": [1, 2]})")); }, R"({"a": [1, 2]})"},
        {"text that is not UTF-8 is repaired", [] { return RequestBody(std::string("{\"n\":\"\xFF\"}")); },
         "{\"n\":\"\xEF\xBF\xBD\"}"},
    };
    transport->SetResponder([](const Engine::WebTransfer&) { return Reply::Answer(200); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport->ClearTransfers();
        HTTPv2::PATCH<DM::Void>("api/profile/", c.body()).Forget();
        ASSERT_TRUE(loop.RunUntil([&] { return !Sent().empty(); }, 3));
        EXPECT_EQ(Sent()[0].Upload, c.upload);
        // Content-Type comes first when there is a body. Without one another header takes that
        // place, so looking at the first header is enough.
        const bool typed = !Sent()[0].Headers.empty() && Sent()[0].Headers[0].Name == "Content-Type";
        EXPECT_EQ(typed, c.upload.has_value());
    }
}

// ---- the token wait ----

TEST_F(ScriptedClient, AuthenticatedRequestWaitsForTheTokenAndThenCarriesIt) {
    transport->SetResponder([](const Engine::WebTransfer&) { return Reply::Answer(200, R"({"soft_money":7})"); });
    // Takes away the token set by the fixture, so that the request below has something to wait
    // for.
    HTTPv2::SetToken(std::nullopt);
    auto profile = HTTPv2::GET<DM::Profile>("api/profile/");
    loop.Frames(10);
    EXPECT_TRUE(Sent().empty()) << "sent before there was a token";

    HTTPv2::SetToken("Token fresh");
    EXPECT_TRUE(Sent().empty()) << "the wait resumes at a tick, never inside SetToken";
    // A single frame must be enough: the waiting request sees the new token at the first tick
    // after it was set.
    loop.Step();
    ASSERT_EQ(Sent().size(), 1u);
    // A GET has no Content-Type, so Authorization is the first header here.
    EXPECT_EQ(Sent()[0].Headers[0].Value, "Token fresh");
    ASSERT_TRUE(Finish(profile));
    EXPECT_EQ(profile.Result().soft_money, 7);

    // Even with a token the request goes out at the next tick, not inside the call.
    auto again = HTTPv2::GET<DM::Profile>("api/profile/");
    EXPECT_EQ(Sent().size(), 1u);
    loop.Step();
    EXPECT_EQ(Sent().size(), 2u);
    ASSERT_TRUE(Finish(again));

    // After a logout a new request waits again.
    HTTPv2::SetToken(std::nullopt);
    auto afterLogout = HTTPv2::GET<DM::Profile>("api/profile/");
    loop.Frames(5);
    // Still the two transfers from before the logout, so the new request is held back.
    EXPECT_EQ(Sent().size(), 2u);
    HTTPv2::SetToken("Token next");
    ASSERT_TRUE(Finish(afterLogout));
    // A request made while there was no token takes the first one that comes. One made under a
    // token is bound to it, as the tests on account changes show.
    EXPECT_EQ(Sent().back().Headers[0].Value, "Token next");
}

// Login and registration have no token to wait for, so they must not pass through the wait; the
// transfer is there before any frame is stepped.
TEST_F(ScriptedClient, UnauthenticatedRequestIsSentInsideTheCall) {
    HTTPv2::SetToken(std::nullopt);
    // Queued before the call, because the transport is reached within it.
    transport->Enqueue(Reply::Answer(201, R"({"token":"t"})"));
    auto token = HTTPv2::POST<DM::Auth::Token>("auth/registration/", DM::Auth::Registration{}, true);
    EXPECT_EQ(Sent().size(), 1u);
    ASSERT_TRUE(Finish(token));
    EXPECT_EQ(token.Result().token, "t");
}

// ---- retries and the connection state ----

struct RetryCase {
    // Attempts is the number of network failures reported as Retry before Offline; states lists
    // only the changes, so repeated failures of one kind add a single entry.
    const char* what;
    std::int32_t attempts;
    std::vector<Reply> replies;  // then 200
    std::vector<S> states;
};

// Checks which failures count towards Offline. Only missing answers do: with 2 attempts, failures
// 1 and 2 report Retry, the third reports Offline, the fourth changes nothing, and the 200 brings
// Online. Gateway answers and 503s leave the count alone, so a lone failure after ten of them is
// still the first and gives Retry.
TEST_F(ScriptedClient, RetriedFailuresEndInTheAnswerAndNotifyOnlyOnChange) {
    const auto no = Reply::NoAnswer();
    const auto a = [](int status) { return Reply::Answer(status); };
    const RetryCase cases[] = {
        {"503 three times, then 200", 5, {a(503), a(503), a(503)}, {S::Retry, S::Online}},
        {"502 and 504 report Down", 5, {a(502), a(504), a(502)}, {S::Down, S::Online}},
        {"502, 503, 504 switch between Down and Retry", 5, {a(502), a(503), a(504)}, {S::Down, S::Retry, S::Down, S::Online}},
        {"gateway answers do not count: one failure after ten 502s is Retry", 1,
         {a(502), a(502), a(502), a(502), a(502), a(502), a(502), a(502), a(502), a(502), no}, {S::Down, S::Retry, S::Online}},
        {"ten 503s then a failure stays Retry", 5,
         {a(503), a(503), a(503), a(503), a(503), a(503), a(503), a(503), a(503), a(503), no}, {S::Retry, S::Online}},
        {"failures beyond attempts are Offline", 2, {no, no, no, no}, {S::Retry, S::Offline, S::Online}},
        {"with 0 attempts the first failure is Offline", 0, {no}, {S::Offline, S::Online}},
    };
    HTTPv2::SetRetryDelay(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HTTPv2::SetAttempts(c.attempts);
        // Each row ends Online, so the next one starts from there and its first failure is a
        // change that gets recorded.
        states.Clear();
        transport->ClearTransfers();

        for (const auto& r : c.replies) transport->Enqueue(r);
        // The level in this last answer proves that the result comes from it and not from an
        // earlier reply.
        transport->Enqueue(Reply::Answer(200, R"({"level":3})"));
        auto task = HTTPv2::GET<DM::Profile>("api/profile/");
        ASSERT_TRUE(Finish(task));
        EXPECT_EQ(task.Result().level, 3);
        // One transfer for each failure and one for the final answer, so nothing was skipped or
        // sent twice.
        EXPECT_EQ(Sent().size(), c.replies.size() + 1);
        EXPECT_EQ(states.Seen(), c.states);
        EXPECT_EQ(HTTPv2::state(), S::Online);
    }
}

TEST_F(ScriptedClient, RetryPausesTheDelayInUnscaledTimeAndReadsTheTimeOutAnew) {
    std::vector<double> sentAt;
    transport->SetResponder([&](const Engine::WebTransfer&) {
        // The responder runs as a transfer is sent, so this notes the moment of each attempt in
        // the clock that ignores the time scale.
        sentAt.push_back(Engine::Time::UnscaledTimeSinceStart());
        // The list has already grown by this attempt: sizes 1 and 2 get no answer, and the third
        // attempt gets the 200.
        return sentAt.size() < 3 ? Reply::NoAnswer() : Reply::Answer(200);
    });
    // A paused game keeps retrying.
    Engine::Time::SetTimeScale(0);
    auto task = HTTPv2::GET<DM::Void>("api/profile/");
    // Frames of 0.125 s are exact in binary, and four of them make up the 0.5 s pause.
    loop.Step(0.125f);
    ASSERT_EQ(sentAt.size(), 1u);
    // The delay of this request was fixed when it started; the time-out is read per attempt.
    HTTPv2::SetRetryDelay(5);
    HTTPv2::SetTimeout(9);
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 100, 0.125f));
    ASSERT_EQ(sentAt.size(), 3u);
    for (int i = 1; i < 3; ++i) {
        // The failure arrives a frame after the send, then 0.5 s pass.
        EXPECT_GE(sentAt[i] - sentAt[i - 1], 0.5 + 0.125 - 1e-9);
        // The gap may be one frame longer than the least, as the pause ends only on a frame: 0.625
        // s to 0.75 s, with a little room for rounding in the sums.
        EXPECT_LE(sentAt[i] - sentAt[i - 1], 0.5 + 2 * 0.125 + 1e-9);
    }
    EXPECT_EQ(Sent()[0].TimeoutSeconds, 5);
    EXPECT_EQ(Sent()[1].TimeoutSeconds, 9);
}

// ---- refusals ----

struct RefusalCase {
    // The expected body is separate from the reply because the client converts it to UTF-8: the
    // byte E9 in ISO-8859-1 becomes C3 A9.
    const char* what;
    bool unauthenticated;
    Reply reply;
    std::string body;
    S state;  // after the refusal; the state before was Online
};

// A 401 says something about the session only if the request relied on it, so the authenticated
// one alone reports AnotherSession. Even a 500 counts as a refusal and ends the request, unlike
// 502, 503 and 504.
TEST_F(ScriptedClient, RefusalFailsAtOnceWithTheBodyAndOnlyAnAuthenticated401ChangesTheState) {
    const RefusalCase cases[] = {
        {"authenticated 401: another session", false, Reply::Answer(401, R"({"detail":"Invalid token."})"),
         R"({"detail":"Invalid token."})", S::AnotherSession},
        {"unauthenticated 401 leaves the state", true, Reply::Answer(401, "no"), "no", S::Online},
        {"400 with field errors", false, Reply::Answer(400, R"({"email":["taken"]})"), R"({"email":["taken"]})", S::Online},
        {"404", false, Reply::Answer(404, "Not found."), "Not found.", S::Online},
        {"500 is not retried", false, Reply::Answer(500, "boom"), "boom", S::Online},
        {"the body in the charset it names", false, Reply::Answer(400, "caf\xE9", "text/plain; charset=ISO-8859-1"),
         "caf\xC3\xA9", S::Online},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        transport->Enqueue(Reply::Answer(200));
        // Brings the state to Online, also after the row that left it at AnotherSession. It is an
        // authenticated request, so it shows too that the 401 did not remove the token.
        auto ok = HTTPv2::GET<DM::Void>("api/profile/");
        ASSERT_TRUE(Finish(ok));
        transport->ClearTransfers();
        // Cleared after the request above, whose change to Online would otherwise be counted.
        states.Clear();

        transport->Enqueue(c.reply);
        auto task = HTTPv2::POST<DM::Void>("api/thing/", std::pair{"id", 1}, c.unauthenticated);
        ASSERT_TRUE(Finish(task));
        const auto error = FailureAs<ApiException>(task);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->body, c.body);
        EXPECT_EQ(error->status, c.reply.Result.Status);
        EXPECT_EQ(Sent().size(), 1u) << "a refusal is never retried";
        EXPECT_EQ(HTTPv2::state(), c.state);
        // A state that stays Online must not be announced again; the one row that changes it is
        // announced once.
        EXPECT_EQ(states.Seen().size(), c.state == S::Online ? 0u : 1u);
    }
}

// ---- the account changing under a request ----

struct SessionCase {
    // The tokens at the first attempt and during its retry pause. If ends is true the request must
    // stop there; otherwise it is sent a second time.
    const char* what;
    bool unauthenticated;
    std::optional<std::string> before;
    std::optional<std::string> during;  // set while the first failure's retry pause runs
    bool ends;
};

// A purchase repeated under another token would be made for the wrong account, so a retry first
// compares the current token with the one it started with. What counts is the value and not the
// call: setting the same token again lets the retry go on. Unauthenticated requests are held to
// this too, since they carry a token when there is one.
TEST_F(ScriptedClient, RetryAfterTheAccountChangedEndsInsteadOfSendingUnderAnotherToken) {
    const SessionCase cases[] = {
        {"another account logged in", false, "Token A", "Token B", true},
        {"logged out: no retry without the token", false, "Token A", std::nullopt, true},
        {"the same token confirmed again", false, "Token A", "Token A", false},
        {"an account appeared under an unauthenticated request", true, std::nullopt, "Token A", true},
        {"unauthenticated, token unchanged", true, "Token A", "Token A", false},
    };
    // Long enough to leave frames in which the token can be changed between the failure and the
    // second attempt.
    HTTPv2::SetRetryDelay(0.1f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Online first, so that the failure below is seen as a change to Retry.
        transport->Enqueue(Reply::Answer(200));
        // A static request does not wait for a token, so it works even after the row that ended
        // logged out.
        auto online = HTTPv2::GET_STATIC("x");
        ASSERT_TRUE(Finish(online));
        transport->ClearTransfers();
        states.Clear();
        log.Clear();
        HTTPv2::SetToken(c.before);
        transport->Enqueue(Reply::NoAnswer());
        // Queued only where a second attempt is expected, so no unused reply is left for the next
        // row. A 401 is final, so the request ends with that attempt.
        if (!c.ends) transport->Enqueue(Reply::Answer(401, "gone"));
        auto task = HTTPv2::POST<DM::Void>("api/purchase/", std::pair{"car_id", 1}, c.unauthenticated);
        // Retry tells that the first attempt has failed and the pause is running, which is when
        // the token has to change.
        ASSERT_TRUE(loop.RunUntil([&] { return HTTPv2::state() == S::Retry; }, 10));
        HTTPv2::SetToken(c.during);
        ASSERT_TRUE(Finish(task));
        if (c.ends) {
            // The task counts as canceled and still carries an exception that names the reason, so
            // callers can handle it either way.
            EXPECT_TRUE(task.IsCanceled());
            EXPECT_TRUE(FailureAs<SessionChangedException>(task));
            EXPECT_EQ(Sent().size(), 1u) << "resent under another token";
            EXPECT_EQ(log.Count(Engine::LogType::Warning, "the account changed"), 1);
            // Ending for this reason says nothing about the connection, so no state follows Retry.
            EXPECT_EQ(states.Seen(), std::vector<S>{S::Retry});
        } else {
            EXPECT_EQ(Sent().size(), 2u);
            EXPECT_TRUE(FailureAs<ApiException>(task));
        }
        loop.Frames(2);
    }
}

// The request is bound to token A when it is made, though it would leave only at the next tick.
// The logout comes before that tick, and when token B ends the wait the request fails instead of
// going out for the other account.
TEST_F(ScriptedClient, RequestMadeBeforeALogoutIsNotSentUnderTheNextAccount) {
    HTTPv2::SetToken("Token A");
    auto task = HTTPv2::GET<DM::Profile>("api/profile/");
    HTTPv2::SetToken(std::nullopt);
    loop.Frames(3);
    HTTPv2::SetToken("Token B");
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(FailureAs<SessionChangedException>(task));
    // No reply was queued either: the request must end without reaching the transport.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ScriptedClient, A401ToATokenGivenUpMeanwhileIsNoOtherSession) {
    HTTPv2::SetToken("Token A");
    // The answer is held back for some frames, which leaves time to log out while the request is
    // under way.
    transport->Enqueue(Reply::Answer(401, "Invalid token.").AfterFrames(5));
    auto task = HTTPv2::GET<DM::Profile>("api/profile/");
    ASSERT_TRUE(loop.RunUntil([&] { return !Sent().empty(); }, 3));
    // Our own logout ended the session on the server while the request was under way.
    HTTPv2::SetToken(std::nullopt);
    // The logout does not cancel a request already sent; it ends with the answer it gets.
    ASSERT_TRUE(Finish(task));
    const auto error = FailureAs<ApiException>(task);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->body, "Invalid token.");
    // AnotherSession is reported only while the refused token is still the current one. No request
    // has succeeded here, so the state is still the initial None.
    EXPECT_EQ(HTTPv2::state(), S::None);
    EXPECT_TRUE(states.Seen().empty());
}

// ---- settings ----

TEST_F(ScriptedClient, RemoteSettingsOutOfRangeAreRefusedWithAWarning) {
    // Valid values that differ from the defaults 5, 5 and 0.5, so a refused setting that fell back
    // to its default would be noticed.
    HTTPv2::SetAttempts(3);
    HTTPv2::SetTimeout(7);
    HTTPv2::SetRetryDelay(1.5f);
    log.Clear();
    // The limits differ: 0 is accepted for attempts and for the delay, as other tests use it,
    // while a time-out of 0 is refused.
    HTTPv2::SetAttempts(-1);
    HTTPv2::SetTimeout(0);
    HTTPv2::SetTimeout(-5);
    HTTPv2::SetRetryDelay(-0.5f);
    // NaN compares false with every number, so a plain test for less than zero would let it
    // through.
    HTTPv2::SetRetryDelay(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(HTTPv2::attempts(), 3);
    EXPECT_EQ(HTTPv2::timeout(), 7);
    EXPECT_EQ(HTTPv2::retryDelay(), 1.5f);
    // One warning for each of the five refused calls; the three valid ones came before the log was
    // cleared.
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "[HTTP]"), 5);
}

// Made without the fixture, which sets a token and would hide the initial values. The setting
// lacks its final slash, so the client adds it with one warning; paths such as "api/profile/" are
// appended as they are and need it.
TEST(HTTPv2Setup, DefaultsComeBackWithAFreshEngineAndTheUrlGetsItsFinalSlash) {
    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    // Has to come before the first call to the client, which reads the setting then.
    Engine::Application::SetSetting(HTTPv2::UrlSetting, "https://backend.test/v2");
    EXPECT_EQ(HTTPv2::url(), "https://backend.test/v2/");
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "does not end in"), 1);
    EXPECT_EQ(HTTPv2::state(), S::None);
    EXPECT_EQ(HTTPv2::token(), std::nullopt);
    EXPECT_EQ(HTTPv2::attempts(), 5);
    EXPECT_EQ(HTTPv2::timeout(), 5);
    EXPECT_EQ(HTTPv2::retryDelay(), 0.5f);
}

// No setting is made here, so the URL stays empty: the client reports it in the log and returns,
// without throwing at the caller.
TEST(HTTPv2Setup, MissingBaseUrlIsAnErrorLine) {
    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    EXPECT_EQ(HTTPv2::url(), "");
    EXPECT_EQ(log.Count(Engine::LogType::Error, "backend_url is empty"), 1);
}

}  // namespace
}  // namespace Boltwick::Backend::HTTP
