// Uploaded runs over real HTTP: ghosts listed by track, their packed trajectories served as
// static files, the weekly and all-time leaderboards and the player's best results.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/DateTime.h"
#include "engine/base/Guid.h"
#include "server/tests/ServerTestSupport.h"

namespace Boltwick::Server::Tests {
namespace {

using Json = Engine::Json::Value;

// Builds players who can race at once and uploads runs for them, so that a test reads as a list of
// results followed by what the routes answer. Runs are told apart by location, mode and track
// together.
class Runs : public ServerTest {
protected:
    // The car is the id returned by the purchase, which uploads must send. Ghost lists and
    // leaderboards answer with the catalogue id instead, so the two must not be compared.
    struct Racer {
        std::string token;
        int car = 0;
    };

    // An upload needs a car the player owns and the lists show a username, so both are set up
    // here. The name also forms the e-mail address, so it should be used once per test.
    Racer NewRacer(const std::string& name, int carId = 1) {
        Racer r;
        r.token = Register(name + "@example.org");
        r.car = Buy(r.token, "car_id", carId);
        EXPECT_EQ(Patch("/auth/user/", Engine::Json::DumpCompact(Json{{"username", name}}), r.token).status,
                  200);
        return r;
    }

    // Uploads a run; returns the answered uuid.
    std::string Upload(const Racer& r, int location, int mode, int track, int value,
                       const std::string& trajectory = "{}") {
        // The trajectory is packed before it goes into the JSON, so callers pass plain text. The
        // car is the racer's own, not a catalogue id.
        const Json run{{"location", location}, {"mode", mode},   {"track", track},
                       {"car", r.car},         {"value", value}, {"data", Pack(trajectory)}};
        const auto a = Post("/api/ghosts/", Engine::Json::DumpCompact(run), r.token);
        EXPECT_EQ(a.status, 201) << a.body;
        // A refused upload yields an empty string instead of reading a uuid that the error body
        // lacks. Tests that depend on the uuid should check it.
        return a.status == 201 ? a.Json()["uuid"].get<std::string>() : std::string();
    }

    // Keeps the order of the rows, so comparing the result with a literal list checks the ranking
    // as well as the values.
    std::vector<int> Values(const Json& rows) {
        std::vector<int> v;
        for (const auto& row : rows) v.push_back(row["value"].get<int>());
        return v;
    }
};

TEST_F(Runs, GhostsOfATrackCarryTheirTrajectoryUnderStatic) {
    const auto ann = NewRacer("ann", 7);
    const auto bob = NewRacer("bob");
    const auto uuid = Upload(ann, 1, 2, 3, 61000, R"({"p":[1,2,3]})");
    // A uuid in text form has 32 digits and 4 hyphens. Stopping here keeps a failed upload, which
    // gives an empty string, from confusing the checks below.
    ASSERT_EQ(uuid.size(), 36u);
    Upload(ann, 1, 2, 4, 50000);  // another track

    const auto list = Get("/api/ghosts/?location=1&mode=2&track=3", bob.token);
    ASSERT_EQ(list.status, 200);
    const auto ghosts = list.Json();
    ASSERT_TRUE(ghosts.is_array());
    // One row and not two: ann's run on track 4 shares location and mode but must not be listed
    // for track 3.
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts[0]["uuid"], uuid);
    EXPECT_EQ(ghosts[0]["car"], 7) << "the catalogue car of the run";
    EXPECT_EQ(ghosts[0]["username"], "ann");
    EXPECT_EQ(ghosts[0]["value"], 61000);

    // The trajectory file needs no token and unpacks to what was recorded.
    const auto file = Get("/static/ghosts/" + uuid);
    ASSERT_EQ(file.status, 200);
    // The file holds the Base64 text, not raw bytes, so it is decoded first and then unpacked with
    // LZMA, the reverse of what the upload helper did.
    const auto unpacked = Engine::Compression::LzmaDecode(Engine::Compression::Base64Decode(file.body));
    EXPECT_EQ(Engine::Compression::ToString(unpacked), R"({"p":[1,2,3]})");
    EXPECT_EQ(Get("/api/ghosts/?location=2&mode=2&track=3", bob.token).body, "[]");
    EXPECT_EQ(Get("/api/ghosts/?location=0&mode=0&track=0", bob.token).body, "[]") << "no track chosen";
}

// Three players look at the same track, where ann has two runs, bob one and cid none. What each
// sees differs, because the caller is left out and every other player counts once.
TEST_F(Runs, AGhostListLeavesTheCallersOwnRunsOut) {
    const auto ann = NewRacer("ann");
    const auto bob = NewRacer("bob");
    const auto cid = NewRacer("cid");
    const auto annRun = Upload(ann, 1, 2, 3, 61000);
    Upload(ann, 1, 2, 3, 59000);  // ann's best
    const auto bobRun = Upload(bob, 1, 2, 3, 64000);
    const auto uuids = [&](const Racer& r) {
        std::vector<std::string> out;
        for (const auto& g : Get("/api/ghosts/?location=1&mode=2&track=3", r.token).Json())
            out.push_back(g["uuid"].get<std::string>());
        return out;
    };
    // Comparing whole lists checks the number of ghosts and whose they are in one go.
    EXPECT_EQ(uuids(ann), (std::vector<std::string>{bobRun})) << "ann's two runs are not her ghosts";
    const auto forBob = uuids(bob);
    ASSERT_EQ(forBob.size(), 1u);
    // With one ghost per player, ann's 59000 must win over her earlier 61000, since a lower value
    // is better in this mode.
    EXPECT_NE(forBob[0], annRun) << "the best of ann's runs, not her first";
    EXPECT_EQ(uuids(cid).size(), 2u) << "one ghost per other player";
    // The leaderboard still ranks everybody, the caller included.
    EXPECT_EQ(Values(Get("/api/leaderboards/?location=1&mode=2&track=3&all_time=True", ann.token).Json()),
              (std::vector<int>{59000, 64000}));
}

// Asks for trajectory files by names that are not exactly a stored uuid, and then by an unknown
// and a real one. The last request shows that the route itself works, so the 404s are not due to a
// broken path.
TEST_F(Runs, GhostUuidsThatAreNotOursNeverReachTheStore) {
    const auto ann = NewRacer("ann");
    const auto uuid = Upload(ann, 1, 1, 1, 1000);
    // The names cover plain and percent-encoded parent folders, a path that would lead back to the
    // real file if it were resolved, one character too few, one too many, upper case, nothing at
    // all and an encoded null byte.
    const std::string tricks[] = {
        "../boltwick.sqlite3",
        "..%2Fboltwick.sqlite3",
        "%2e%2e/%2e%2e/etc/passwd",
        uuid + "/../" + uuid,
        uuid.substr(0, 35),
        "00000000-0000-0000-0000-000000000000x",
        [&] {
            auto upper = uuid;
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char can hold.
            for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }(),
        "",
        uuid + "%00",
    };
    for (const auto& trick : tricks) {
        const auto a = Get("/static/ghosts/" + trick);
        EXPECT_EQ(a.status, 404) << trick;
        // An SQLite database begins with the text "SQLite format 3", so finding that word would
        // mean the database itself had been served.
        EXPECT_EQ(a.body.find("SQLite"), std::string::npos) << trick;
    }
    EXPECT_EQ(Get("/static/ghosts/" + Engine::Guid::NewGuid().ToString()).status, 404)
        << "well-formed but unknown";
    EXPECT_EQ(Get("/static/ghosts/" + uuid).status, 200);
}

// Sends six uploads with one fault each and expects the error under the name of the faulty field.
// Afterwards another player's empty list shows that no refused run was kept for that track.
TEST_F(Runs, UploadRefusals) {
    const auto ann = NewRacer("ann");
    const auto good = Pack("{}");
    const auto car = std::to_string(ann.car);
    // The real car id and a valid packed body are spliced in wherever they are not the fault.
    // "QUJD" is valid Base64 but decodes to just three bytes, so it fails in unpacking and not in
    // decoding. An unknown car and a missing one are both reported under "car".
    const std::pair<std::string, const char*> cases[] = {
        {R"({"location":1,"mode":2,"track":1,"car":)" + car + R"(,"value":1,"data":"not base64!"})", "data"},
        {R"({"location":1,"mode":2,"track":1,"car":)" + car + R"(,"value":1,"data":"QUJD"})",
         "data"},  // too short for the header
        {R"({"location":9,"mode":2,"track":1,"car":)" + car + R"(,"value":1,"data":")" + good + "\"}",
         "location"},
        {R"({"location":1,"mode":2,"track":1,"car":)" + car + R"(,"value":-5,"data":")" + good + "\"}",
         "value"},
        {R"({"location":1,"mode":2,"track":1,"car":999,"value":1,"data":")" + good + "\"}", "car"},
        {R"({"location":1,"mode":2,"track":1,"value":1,"data":")" + good + "\"}", "car"},
    };
    for (const auto& [body, field] : cases) {
        const auto a = Post("/api/ghosts/", body, ann.token);
        EXPECT_EQ(a.status, 400) << body;
        EXPECT_TRUE(a.Json().contains(field)) << body << " -> " << a.body;
    }
    // Asked by another player, since the uploader's own runs are never listed to it.
    EXPECT_EQ(Get("/api/ghosts/?location=1&mode=2&track=1", NewRacer("bob").token).body, "[]");
    // A query without a track is an error, unlike the query with zeros in the test above, which
    // gets an empty list.
    EXPECT_EQ(Get("/api/ghosts/?location=1&mode=2", ann.token).status, 400);
    EXPECT_EQ(Get("/api/ghosts/?location=x&mode=2&track=1", ann.token).status, 400);
}

// Mode 2 counts time, so the lowest value is a player's best; mode 3 counts points, so the highest
// is. Both boards are listed from low to high, which puts the best drift result last.
TEST_F(Runs, LeaderboardsRankEachPlayersBestAndAnswerInAscendingOrder) {
    // Three different catalogue cars, so that a row showing the wrong player's car would be
    // noticed.
    const auto ann = NewRacer("ann", 1);
    const auto bob = NewRacer("bob", 8);
    const auto cid = NewRacer("cid", 15);
    Upload(ann, 1, 2, 1, 70000);
    Upload(ann, 1, 2, 1, 65000);  // ann's best
    Upload(bob, 1, 2, 1, 60000);
    Upload(cid, 1, 2, 1, 90000);
    // Drift: more points are better, and the list still ascends.
    Upload(ann, 3, 3, 2, 1500);
    Upload(ann, 3, 3, 2, 2500);
    Upload(bob, 3, 3, 2, 1800);

    const auto sprint = Get("/api/leaderboards/?location=1&mode=2&track=1&all_time=True", ann.token).Json();
    EXPECT_EQ(Values(sprint), (std::vector<int>{60000, 65000, 90000}));
    EXPECT_EQ(sprint[0]["username"], "bob");
    EXPECT_EQ(sprint[0]["car"], 8) << "the catalogue car id";
    const auto drift = Get("/api/leaderboards/?location=3&mode=3&track=2&all_time=True", ann.token).Json();
    // Of ann's 1500 and 2500 the higher one stays. Picking the minimum, as for a sprint, would
    // give 1500 and 1800.
    EXPECT_EQ(Values(drift), (std::vector<int>{1800, 2500}));

    // The player's bests: every track once, the best value of each.
    const auto bests = Get("/api/leaderboards/best/", ann.token).Json();
    // Ann uploaded four runs on two tracks, so two rows are left.
    ASSERT_EQ(bests.size(), 2u);
    std::set<std::tuple<int, int, int>> keys;
    for (const auto& b : bests)
        EXPECT_TRUE(
            keys.emplace(b["location"].get<int>(), b["mode"].get<int>(), b["track"].get<int>()).second);
    // Comparing the compact text checks all four members at once, and an extra member would fail
    // it as well.
    EXPECT_EQ(Engine::Json::DumpCompact(bests[0]), R"({"location":1,"mode":2,"track":1,"value":65000})");
    EXPECT_EQ(Engine::Json::DumpCompact(bests[1]), R"({"location":3,"mode":3,"track":2,"value":2500})");
    // Naming a track turns the answer into a bare number. A track the player has no run on is a
    // 404, not a zero that could pass for a result.
    EXPECT_EQ(Get("/api/leaderboards/best/?location=3&mode=3&track=2", ann.token).body, "2500");
    EXPECT_EQ(Get("/api/leaderboards/best/?location=2&mode=3&track=2", ann.token).status, 404);
    EXPECT_EQ(Get("/api/leaderboards/best/", cid.token).Json().size(), 1u);
}

TEST_F(Runs, TheWeeklyBoardKeepsOnlyThisWeeksRuns) {
    // Wednesday; the week began on Monday 2026-01-05 00:00 UTC.
    Engine::Clock::SetUtcNow(Engine::DateTime(2026, 1, 7, 12, 0, 0, Engine::DateTimeKind::Utc));
    // The players are set up on Wednesday, before the clock is moved back to date their runs.
    const auto ann = NewRacer("ann");
    const auto bob = NewRacer("bob");
    Engine::Clock::SetUtcNow(
        Engine::DateTime(2026, 1, 4, 23, 59, 59, Engine::DateTimeKind::Utc));  // last Sunday
    // One second before the week begins. This is ann's fastest run, so it shows whether the weekly
    // board really ignores it.
    Upload(ann, 2, 1, 5, 40000);
    Engine::Clock::SetUtcNow(
        Engine::DateTime(2026, 1, 5, 0, 0, 0, Engine::DateTimeKind::Utc));  // Monday midnight
    // Exactly on the boundary, which belongs to the new week.
    Upload(bob, 2, 1, 5, 45000);
    Engine::Clock::SetUtcNow(Engine::DateTime(2026, 1, 7, 12, 0, 0, Engine::DateTimeKind::Utc));
    // The clock is back on Wednesday before this upload and the queries, since the current week is
    // worked out from the present time.
    Upload(ann, 2, 1, 5, 47000);

    // Ann's 40000 is too old, so her 47000 counts and puts her behind bob. Taking her all-time
    // best first and filtering by week afterwards would drop her from the board.
    EXPECT_EQ(Values(Get("/api/leaderboards/?location=2&mode=1&track=5&all_time=False", ann.token).Json()),
              (std::vector<int>{45000, 47000}))
        << "ann's best of this week";
    EXPECT_EQ(Values(Get("/api/leaderboards/?location=2&mode=1&track=5", ann.token).Json()),
              (std::vector<int>{45000, 47000}))
        << "weekly when all_time is left out";
    // Without the week's limit ann's 40000 counts again and she moves ahead of bob.
    EXPECT_EQ(Values(Get("/api/leaderboards/?location=2&mode=1&track=5&all_time=True", ann.token).Json()),
              (std::vector<int>{40000, 45000}));
    EXPECT_EQ(Get("/api/leaderboards/?location=2&mode=1&track=5&all_time=maybe", ann.token).status, 400);
}

}  // namespace
}  // namespace Boltwick::Server::Tests
