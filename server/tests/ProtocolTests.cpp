// What every route shares, over real HTTP: the token check, gzip, status codes, bounded bodies,
// malformed input, replayed purchases, the catalogue and the time service.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/base/DateTime.h"
#include "server/tests/ServerTestSupport.h"

namespace Boltwick::Server::Tests {
namespace {

using Json = Engine::Json::Value;

// Adds a single helper to the shared server fixture, so that tests driven by a table can name
// their verb as text. The parameterised suite further down derives from this class for the same
// reason.
class Protocol : public ServerTest {
protected:
    // Picks the verb helper by name. A GET drops the body, and any text other than GET, POST or
    // PATCH is sent as a DELETE, so a new verb in a table needs its own branch here first.
    Answer Send(const std::string& verb, const std::string& path, const std::string& body,
                const std::string& token, httplib::Headers extra = {}) {
        if (verb == "GET") return Get(path, token, std::move(extra));
        if (verb == "POST") return Post(path, body, token, std::move(extra));
        if (verb == "PATCH") return Patch(path, body, token, std::move(extra));
        return Delete(path, body, token, std::move(extra));
    }
};

// One row of the token check. The path carries its query string where the route takes one, and the
// body stays empty where the request has none to send.
struct AuthenticatedRoute {
    const char* verb;
    const char* path;
    const char* body;
};

// Every route that needs a token.
const AuthenticatedRoute AuthenticatedRoutes[] = {
    {"GET", "/api/data/", ""},
    {"GET", "/api/userdata/cars/", ""},
    {"GET", "/api/userdata/parts/", ""},
    {"GET", "/api/userdata/garage/", ""},
    {"GET", "/api/userdata/employers/", ""},
    {"GET", "/api/userdata/equipments/", ""},
    {"GET", "/api/userdata/videos/", ""},
    {"PATCH", "/api/userdata/car/", R"({"id":1,"data":{"drive_type":1}})"},
    {"GET", "/api/profile/", ""},
    {"GET", "/api/profile/exp/", ""},
    {"PATCH", "/api/profile/", R"({"exp":1})"},
    {"POST", "/api/purchase/", R"({"car_id":1})"},
    {"DELETE", "/api/purchase/", R"({"car":1})"},
    {"POST", "/api/tune/", R"({"car":1,"part":2})"},
    {"DELETE", "/api/tune/", R"({"car":1,"part":2})"},
    {"GET", "/api/ghosts/?location=1&mode=1&track=1", ""},
    {"POST", "/api/ghosts/", R"({"location":1,"mode":1,"track":1,"car":1,"value":1,"data":""})"},
    {"GET", "/api/leaderboards/?location=1&mode=1&track=1&all_time=True", ""},
    {"GET", "/api/leaderboards/best/", ""},
    {"GET", "/api/remote_config/http/", ""},
    {"POST", "/api/push_token/", R"({"token":"t"})"},
    {"POST", "/auth/logout/", ""},
    {"GET", "/auth/user/", ""},
    {"PATCH", "/auth/user/", R"({"username":"x"})"},
};

// Crosses 24 routes with five kinds of caller, 120 requests in all. A new route that needs a token
// is covered as soon as it has a row in the table.
TEST_F(Protocol, EveryAuthenticatedRouteRefusesAMissingBadOrEndedToken) {
    // Logging in after registering ends the token that registration gave out. The last caller
    // relies on this order: without the login the token would still be good and its requests would
    // not answer 401.
    const auto ended = Register("ended@example.org");
    Login("ended@example.org");
    const std::pair<const char*, httplib::Headers> callers[] = {
        {"no header", {}},
        {"garbage", {{"Authorization", "Token nonsense"}}},
        {"other scheme", {{"Authorization", "Bearer " + ended}}},
        {"unknown token", {{"Authorization", "Token " + std::string(64, '0')}}},
        {"superseded token", {{"Authorization", "Token " + ended}}},
    };
    for (const auto& route : AuthenticatedRoutes) {
        for (const auto& [who, headers] : callers) {
            // The token argument stays empty because the credentials under test travel in the
            // extra headers. Passing a token here as well would blur which of the two the server
            // judged.
            const auto a = Send(route.verb, route.path, route.body, "", headers);
            EXPECT_EQ(a.status, 401) << route.verb << " " << route.path << " with " << who;
            EXPECT_TRUE(a.Json().contains("non_field_errors")) << a.body;
        }
    }
}

// One player fetches the same answers with and without an Accept-Encoding header, then provokes a
// 400, a 401 and a 404 while still accepting gzip. Successful answers must come packed and those
// three refusals plain.
TEST_F(Protocol, GzipIsUsedWhenAcceptedAndNeverForRefusals) {
    const auto token = Register("a@example.org");
    const httplib::Headers gzip{{"Accept-Encoding", "gzip"}};
    const auto plain = Get("/api/data/", token);
    const auto packed = Get("/api/data/", token, gzip);
    ASSERT_EQ(packed.status, 200);
    EXPECT_FALSE(plain.gzipped);
    EXPECT_TRUE(packed.gzipped);
    // The helper hands back the unpacked body, so equal text shows that packing changes the
    // transport and not the content.
    EXPECT_EQ(packed.body, plain.body);
    EXPECT_TRUE(Get("/api/profile/exp/", token, gzip).gzipped) << "bare integers too";
    EXPECT_EQ(Get("/api/profile/exp/", token, gzip).body, "0");
    EXPECT_TRUE(Patch("/api/profile/", R"({"exp":4})", token, gzip).gzipped);
    // In HTTP a quality of 0 means "not acceptable", so a server that merely searched the header
    // for the word gzip would fail here.
    EXPECT_FALSE(Get("/api/data/", token, {{"Accept-Encoding", "gzip;q=0"}}).gzipped);
    EXPECT_FALSE(Get("/api/data/", token, {{"Accept-Encoding", "br"}}).gzipped) << "only gzip is offered";

    const auto refusal = Patch("/api/profile/", R"({"exp":-4})", token, gzip);
    EXPECT_EQ(refusal.status, 400);
    EXPECT_FALSE(refusal.gzipped);
    EXPECT_TRUE(refusal.Json().contains("exp"));
    const auto unauthorised = Get("/api/data/", "", gzip);
    EXPECT_EQ(unauthorised.status, 401);
    EXPECT_FALSE(unauthorised.gzipped);
    const auto missing = Get("/api/nothing/", token, gzip);
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.gzipped);
}

// Both sides are compared as parsed JSON, so spacing and the order of object members may differ
// between the file and the answer, while values and the order of arrays may not.
TEST_F(Protocol, CatalogueRouteAnswersTheAuthoredCatalogue) {
    const auto token = Register("a@example.org");
    const auto a = Get("/api/data/", token);
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(a.Header("Content-Type"), "application/json; charset=utf-8");
    std::ifstream in(Testing::InProcessServer::CataloguePath());
    EXPECT_EQ(nlohmann::json::parse(a.body), nlohmann::json::parse(in));
}

// Asks as a newly registered player, for whom lists such as cars and parts are still empty. An
// empty list has to be [] and not null, an object or a 404.
TEST_F(Protocol, ListRoutesAnswerTopLevelArrays) {
    const auto token = Register("a@example.org");
    for (const char* path : {"/api/userdata/cars/", "/api/userdata/parts/", "/api/userdata/employers/",
                             "/api/userdata/equipments/", "/api/userdata/videos/", "/api/leaderboards/best/",
                             "/api/ghosts/?location=1&mode=1&track=1",
                             "/api/leaderboards/?location=1&mode=1&track=1&all_time=False"}) {
        const auto a = Get(path, token);
        EXPECT_EQ(a.status, 200) << path;
        EXPECT_TRUE(a.Json().is_array()) << path << " -> " << a.body;
    }
    // The garage is the exception among the user data routes here: it answers one object.
    EXPECT_TRUE(Get("/api/userdata/garage/", token).Json().is_object());
}

TEST_F(Protocol, UnknownPathsAndVerbsAreRefused) {
    const auto token = Register("a@example.org");
    const auto notFound = Get("/api/userdata/boats/", token);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_TRUE(notFound.Json().contains("non_field_errors"));
    // From here on the path exists and the verb does not fit it, which is a 405, whereas the
    // unknown path above was a 404.
    EXPECT_EQ(Get("/api/purchase/", token).status, 405);
    EXPECT_EQ(Delete("/api/profile/", "{}", token).status, 405);
    // Goes straight to the client because the fixture's helpers used here cover no PUT. No token
    // is passed, yet the answer is 405 and not 401, so the verb is judged before the token.
    EXPECT_EQ(Read(client_->Put("/api/profile/", "{}", "application/json")).status, 405);
    EXPECT_EQ(Get("/api/data", token).status, 404) << "routes end in a slash";
}

// A request that must be refused, with the status it must get. The body is a std::string because
// some rows build theirs at start-up, while the other texts are literals. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct BadBody {
    const char* name;
    const char* verb;
    const char* path;
    std::string body;
    int status;
};

// Some rows fail in the parser and others only when fields are read. The nested row is 200
// balanced brackets, so depth and not syntax is the trouble; 1e400 lies beyond the largest double,
// about 1.8e308; and the bytes ff and fe cannot occur in UTF-8. The row with "one" is sound JSON
// holding text where a number belongs.
const BadBody BadBodyCases[] = {
    {"MalformedJson", "POST", "/api/purchase/", "{\"car_id\":", 400},
    {"NotJsonAtAll", "PATCH", "/api/profile/", "soft_money=5", 400},
    {"ArrayNotObject", "POST", "/api/tune/", "[1,2]", 400},
    {"EmptyBody", "POST", "/api/ghosts/", "", 400},
    {"DeepNesting", "PATCH", "/api/profile/", std::string(200, '[') + std::string(200, ']'), 400},
    {"WrongTypeInRecord", "POST", "/api/tune/", R"({"car":"one","part":2})", 400},
    {"HugeNumber", "POST", "/api/purchase/", R"({"car_id":1e400})", 400},
    {"InvalidUtf8", "PATCH", "/auth/user/", "{\"username\":\"\xff\xfe\"}", 400},
    {"LoginNotObject", "POST", "/auth/login/", "\"me\"", 400},
    {"TokenWrongType", "POST", "/auth/token/", R"({"token":[1]})", 400},
};

// Joins the Send helper with a table row as parameter. Each row runs as a separate test with a
// fixture of its own, so one failing body does not hide the next.
class BadBodies : public Protocol, public ::testing::WithParamInterface<BadBody> {};

TEST_P(BadBodies, AreRefusedWithAFieldBodyAndTheServerCarriesOn) {
    const auto token = Register("a@example.org");
    const auto& c = GetParam();
    // The rfind call with position 0 asks whether the path starts with /auth/login. That request
    // goes out without a token, and the others carry one so that the body decides the answer and
    // not the token check.
    const auto a =
        Send(c.verb, c.path, c.body, std::string(c.path).rfind("/auth/login", 0) == 0 ? "" : token);
    EXPECT_EQ(a.status, c.status) << a.body;
    const auto j = a.Json();
    // This has to stop the test, since the loop below expects members. Errors are keyed by field
    // name and each holds an array, even when there is just one message.
    ASSERT_TRUE(j.is_object()) << a.body;
    for (auto it = j.begin(); it != j.end(); ++it) EXPECT_TRUE(it->is_array()) << a.body;
    EXPECT_EQ(Get("/api/profile/", token).status, 200) << "still serving";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBodies, ::testing::ValuesIn(BadBodyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts a second server with a 4096 byte bound, leaving the fixture's own server alone. Requests
// therefore go through that server's client instead of the fixture's helpers.
TEST_F(Protocol, OversizedOrUnboundedBodiesAreRefusedBeforeTheyAreRead) {
    auto options = Testing::InProcessServer::DefaultOptions();
    options.maxBodyBytes = 4096;
    Testing::InProcessServer small(options);
    auto client = small.Client();
    // Registers by hand, since the account must exist on the small server. A token from the
    // fixture's server would mean nothing there.
    const auto token = [&] {
        const auto r = client->Post(
            "/auth/registration/",
            R"({"email":"a@example.org","password1":"12345678","password2":"12345678"})", "application/json");
        return Engine::Json::Parse(r->body)["token"].get<std::string>();
    }();
    const httplib::Headers auth{{"Authorization", "Token " + token}};
    // The wrapping adds 12 characters to the 5000, so the body is 5012 bytes against a bound of
    // 4096. It is otherwise valid, which leaves its size as the reason for the refusal.
    const std::string big = "{\"token\":\"" + std::string(5000, 'x') + "\"}";
    const auto tooBig = Read(client->Post("/api/push_token/", auth, big, "application/json"));
    EXPECT_EQ(tooBig.status, 413);
    EXPECT_TRUE(tooBig.Json().contains("non_field_errors"));
    // Chunked bodies have no length to check, and packed bodies could unpack past the bound.
    const auto chunked = Read(client->Post(
        "/api/push_token/", auth,
        [](size_t, httplib::DataSink& sink) {
            // A content provider given without a length makes the client send a chunked body.
            // These two bytes are far below the bound, so the 411 comes from the missing length
            // and not from the size.
            sink.write("{}", 2);
            sink.done();
            return true;
        },
        "application/json"));
    EXPECT_EQ(chunked.status, 411);
    httplib::Headers encoded = auth;
    encoded.emplace("Content-Encoding", "gzip");
    // The body is not really packed. The 415 thus follows from the Content-Encoding header alone,
    // with no attempt to unpack.
    EXPECT_EQ(Read(client->Post("/api/push_token/", encoded, "{}", "application/json")).status, 415);
    // A body within the bound still goes through on a fresh connection.
    auto fresh = small.Client();
    EXPECT_EQ(Read(fresh->Post("/api/push_token/", auth, R"({"token":"ok"})", "application/json")).status,
              201);
}

// Follows one key through a first purchase, a replay, a changed body, another player and a
// malformed key, counting the cars in between to see which requests were really applied.
TEST_F(Protocol, AReplayedPurchaseIsAppliedOnceAndAnsweredAlike) {
    const auto token = Register("a@example.org");
    const httplib::Headers key{{"Idempotency-Key", "3f2504e0-4f89-41d3-9a0c-0305e82c3301"}};
    const auto first = Post("/api/purchase/", R"({"car_id":1})", token, key);
    ASSERT_EQ(first.status, 201);
    const auto replay = Post("/api/purchase/", R"({"car_id":1})", token, key);
    EXPECT_EQ(replay.status, 201);
    EXPECT_EQ(replay.body, first.body);
    // The body and status of a replay match the first answer, so this header is how a client can
    // tell the two apart.
    EXPECT_EQ(replay.Header("Idempotent-Replayed"), "true");
    EXPECT_EQ(Get("/api/userdata/cars/", token).Json().size(), 1u) << "applied once";

    // The key belongs to that request: another body under it is refused, and another key buys again.
    EXPECT_EQ(Post("/api/purchase/", R"({"car_id":2})", token, key).status, 422);
    const auto other = Post("/api/purchase/", R"({"car_id":1})", token, {{"Idempotency-Key", "another-key"}});
    // A purchase answers with the new item's id, so a different body means that a second car was
    // really bought.
    EXPECT_NE(other.body, first.body);
    // Without a key every request counts.
    Post("/api/purchase/", R"({"car_id":1})", token);
    Post("/api/purchase/", R"({"car_id":1})", token);
    // Four cars: the first purchase, the one under another key and the two without a key. The
    // replay and the refused 422 add none.
    EXPECT_EQ(Get("/api/userdata/cars/", token).Json().size(), 4u);
    // Keys are per player.
    const auto friendToken = Register("b@example.org");
    EXPECT_EQ(Post("/api/purchase/", R"({"car_id":1})", friendToken, key).Header("Idempotent-Replayed"), "");
    // A space and an exclamation mark make this key malformed. It is refused outright and not
    // treated as if no key had been sent, which would buy a car the client could not safely retry.
    EXPECT_EQ(Post("/api/purchase/", R"({"car_id":1})", token, {{"Idempotency-Key", "bad key!"}}).status,
              400);
}

TEST_F(Protocol, AStopRightAfterAStartEndsTheServer) {
    // A stop before the listening loop ran used to leave it running and the stop waiting for ever
    // (the test's time-out then fails it).
    for (int i = 0; i < 20; ++i) Restart();
    // Registering and reading once more shows that the last of the twenty restarts left a server
    // that answers, not just one that stopped in time.
    EXPECT_EQ(Get("/api/data/", Register("a@example.org")).status, 200);
}

// The server runs in this process and reads the clock set here, so a day passes without waiting.
// The restart in between means the remembered answer must come from storage and not from memory.
TEST_F(Protocol, AReplayIsRememberedAcrossARestartForADay) {
    Engine::Clock::SetUtcNow(Engine::DateTime(2026, 3, 1, 8, 0, 0, Engine::DateTimeKind::Utc));
    const auto token = Register("a@example.org");
    const httplib::Headers key{{"Idempotency-Key", "k-1"}};
    const auto first = Post("/api/purchase/", R"({"part_id":46})", token, key);
    ASSERT_EQ(first.status, 201);
    Restart();
    Engine::Clock::Advance(Engine::TimeSpan(23, 0, 0));
    EXPECT_EQ(Post("/api/purchase/", R"({"part_id":46})", token, key).body, first.body);
    EXPECT_EQ(Get("/api/userdata/parts/", token).Json().size(), 1u);
    // Now 25 hours after the first purchase but only 2 after the replay. A new id below therefore
    // also shows that a replay does not extend the life of its key.
    Engine::Clock::Advance(Engine::TimeSpan(2, 0, 0));
    const auto late = Post("/api/purchase/", R"({"part_id":46})", token, key);
    EXPECT_EQ(late.status, 201);
    EXPECT_NE(late.body, first.body) << "after a day the key is forgotten";
}

// Eight threads buy ten parts each for the same player, 80 purchases that compete for new ids.
// Distinct ids in the answers and 80 stored parts together rule out both shared ids and lost
// purchases.
TEST_F(Protocol, ConcurrentPurchasesAllGetDistinctIds) {
    const auto token = Register("a@example.org");
    constexpr int Threads = 8;
    constexpr int Each = 10;
    // Sized before a thread starts and not resized afterwards. Each worker appends to its own
    // inner list, so no lock is needed; a single shared list would be a data race.
    std::vector<std::vector<int>> ids(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value because the loop changes it while workers are
        // already running.
        workers.emplace_back([&, t] {
            auto client = Server().Client();
            const httplib::Headers auth{{"Authorization", "Token " + token}};
            for (int i = 0; i < Each; ++i) {
                const auto r = client->Post("/api/purchase/", auth, R"({"part_id":1})", "application/json");
                // A failed request is left out without a message here. It still fails the test,
                // because the count below then falls short of 80.
                if (r && r->status == 201) ids[static_cast<std::size_t>(t)].push_back(std::stoi(r->body));
            }
        });
    }
    // The lists may be read only once every worker has finished.
    for (auto& w : workers) w.join();
    std::set<int> all;
    for (const auto& list : ids)
        for (const int id : list) EXPECT_TRUE(all.insert(id).second) << id;
    EXPECT_EQ(all.size(), static_cast<std::size_t>(Threads * Each));
    EXPECT_EQ(Get("/api/userdata/parts/", token).Json().size(), static_cast<std::size_t>(Threads * Each));
}

TEST_F(Protocol, TimeServiceAnswersUtcInTheGamesForm) {
    Engine::Clock::SetUtcNow(Engine::DateTime(2026, 12, 20, 14, 5, 9, Engine::DateTimeKind::Utc));
    const auto a = Get("/time/");
    ASSERT_EQ(a.status, 200);
    // Day 20 cannot be a month, so the text settles that the month comes first. Hour 14 shows the
    // 24 hour form, and 05:09 shows that minutes and seconds keep their leading zero.
    EXPECT_EQ(a.body, "12/20/2026 14:05:09");
    EXPECT_TRUE(Engine::DateTime::ParseExact(a.body, "MM/dd/yyyy HH:mm:ss").has_value());
}

}  // namespace
}  // namespace Boltwick::Server::Tests
