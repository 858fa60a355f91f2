// Leaderboards: the query each read sends, rows named after the catalogue's cars, the bests map,
// and the answers that fail a read, over a scripted transport; then the real server after the
// runs of two players.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "backend/Ghosts.h"
#include "backend/Leaderboards.h"
#include "engine/base/Json.h"

namespace Boltwick::Backend {
namespace {

using namespace Testing;
using Entry = Leaderboards::Entry;
using L = DM::Location;
using M = DM::Mode;

// The catalogue route is scripted in the constructor, before a test body runs, so a test only has
// to script the leaderboard route it reads.
class LeaderboardsScripted : public ScriptedBackend {
protected:
    LeaderboardsScripted() {
        // The ids have gaps on purpose for the tests: id 5 is the second car in the list, so a
        // name looked up by position instead of by id would come out wrong. Ids 0 and 99, used
        // further down, are not in this list.
        Answer("api/data/", R"({"cars":[{"id":1,"name":"Rook R6"},{"id":5,"name":"Busik"},{"id":7,"name":"Sprinta"}]})");
    }
    // Drives the loop until the task has ended and hands the same task back, so callers can read
    // Result() or the failure at once.
    template <class T>
    Engine::Task<T> Run(Engine::Task<T> task) {
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a task.
        EXPECT_TRUE(Finish(task));
        return task;
    }
};

TEST_F(LeaderboardsScripted, RowsKeepTheAnswersOrderAndNameEachCarFromTheCatalogue) {
    const struct {
        bool allTime;
        const char* route;
    } cases[] = {
        {true, "api/leaderboards/?location=1&mode=2&track=3&all_time=True"},
        {false, "api/leaderboards/?location=1&mode=2&track=3&all_time=False"},
    };
    for (const auto& c : cases) {
        // Cars 5, 1, 5: two rows share one catalogue entry, and the usernames are not in
        // alphabetical order, so a re-sort by name would show.
        Answer(c.route, R"([{"value":60000,"username":"bob","car":5},{"value":65000,"username":"ann","car":1},)"
                        R"({"value":70000,"username":"cid","car":5}])");
        // The recorded routes pile up over both passes, so this marks where the present read
        // starts. The first read sends two requests, the leaderboard and then the catalogue, so
        // the second pass starts at index 2 and adds one.
        const std::size_t before = Routes().size();
        auto task = Run(Leaderboards::GetLeaderboardEntries(L::City, M::Sprint, c.allTime, 3));
        EXPECT_EQ(task.Result(), (std::vector<Entry>{{"bob", 60000, "Busik"}, {"ann", 65000, "Rook R6"},
                                                     {"cid", 70000, "Busik"}}));
        // Fatal, because the next line indexes the list at this position.
        ASSERT_GT(Routes().size(), before);
        EXPECT_EQ(Routes()[before], c.route);
    }
    // Kept in one variable so that begin and end belong to the same list.
    const auto routes = Routes();
    EXPECT_EQ(std::count(routes.begin(), routes.end(), "api/data/"), 1) << "one catalogue for both reads";
}

TEST_F(LeaderboardsScripted, AnEntriesAnswerThatCannotBeNamedFailsTheWholeRead) {
    constexpr const char* Route = "api/leaderboards/?location=3&mode=3&track=2&all_time=False";
    // The empty answer succeeds with no rows. It also fixes the order of requests: the leaderboard
    // goes first, the catalogue second.
    Answer(Route, "[]");
    EXPECT_TRUE(Run(Leaderboards::GetLeaderboardEntries(L::CrimsonRing, M::Drift, false, 2)).Result().empty());
    EXPECT_EQ(Routes(), (std::vector<std::string>{Route, "api/data/"})) << "empty rows still wait for the cars";

    const struct {
        std::string body;
        // Separates two kinds of failure: the answer was read but a car id is not in the
        // catalogue, or the answer does not have the shape of a list of rows.
        bool outOfRange;  // else a reading error
        const char* proves;
    } cases[] = {
        {R"([{"value":1,"username":"ann","car":7},{"value":2,"username":"bob","car":99}])", true,
         "a car the catalogue lacks: no row is dropped"},
        {R"([{"value":1,"username":"ann","car":0}])", true, "car 0"},
        {"{}", false, "an object without the array"},
        {R"({"array":null})", false, "a null array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proves);
        // Scripting the route again replaces its previous answer, so each pass reads its own body.
        Answer(Route, c.body);
        auto task = Run(Leaderboards::GetLeaderboardEntries(L::CrimsonRing, M::Drift, false, 2));
        if (c.outOfRange)
            FailureAs<std::out_of_range>(task);
        else
            FailureAs<Engine::Json::Error>(task);
    }
}

TEST_F(LeaderboardsScripted, BestsMapEachTrackToItsValue) {
    const struct {
        std::string body;
        // Holds the whole expected map, keyed by location, mode and track together. The answers
        // "{}" and a null array give an empty map here, while the same two answers make the
        // entries read fail.
        std::optional<Leaderboards::Bests> bests;  // nullopt: the read fails
        const char* proves;
    } cases[] = {
        {R"([{"location":1,"mode":3,"track":2,"value":1500}])", Leaderboards::Bests{{{L::City, M::Drift, 2}, 1500}},
         "the documented example"},
        {R"([{"location":1,"mode":2,"track":1,"value":65000},{"location":3,"mode":3,"track":1,"value":2500},)"
         R"({"location":9,"mode":0,"track":1,"value":5}])",
         Leaderboards::Bests{{{L::City, M::Sprint, 1}, 65000},
                             {{L::CrimsonRing, M::Drift, 1}, 2500},
                             {{static_cast<L>(9), M::None, 1}, 5}},
         "an unnamed location is kept as its number"},
        {"[]", Leaderboards::Bests{}, "an empty array"},
        {"{}", Leaderboards::Bests{}, "no array at all"},
        {R"({"array":null})", Leaderboards::Bests{}, "a null array"},
        {R"([{"location":1,"mode":2,"track":1,"value":1},{"location":1,"mode":2,"track":1,"value":2}])",
         std::nullopt, "one track twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proves);
        Answer("api/leaderboards/best/", c.body);
        auto task = Run(Leaderboards::GetBests());
        // The failing case lists City, Sprint, track 1 with the values 1 and 2. Neither value
        // wins: the repeated key ends the read with invalid_argument.
        if (c.bests)
            EXPECT_EQ(task.Result(), *c.bests);
        else
            FailureAs<std::invalid_argument>(task);
    }
    const auto routes = Routes();
    EXPECT_EQ(std::count(routes.begin(), routes.end(), "api/data/"), 0) << "bests need no catalogue";
}

TEST_F(LeaderboardsScripted, OneBestIsABareInteger) {
    // The body is a plain JSON number, with no object or array around it.
    Answer("api/leaderboards/best/?location=2&mode=1&track=4", "47000");
    EXPECT_EQ(Run(Leaderboards::GetBest(L::Coalbrook, M::Ring, 4)).Result(), 47000);
    // Same route, now refused: the caller gets the exception with its status, not a zero that
    // could pass for a best.
    Answer("api/leaderboards/best/?location=2&mode=1&track=4", Reply::Answer(404, R"({"non_field_errors":["No."]})"));
    EXPECT_EQ(FailureAs<HTTP::ApiException>(Run(Leaderboards::GetBest(L::Coalbrook, M::Ring, 4)))->status, 404);
}

// ---- the real server ----

class LeaderboardsOnServer : public ServerBackend {};

TEST_F(LeaderboardsOnServer, RowsAndBestsAfterTheRunsOfTwoPlayers) {
    const auto ann = Register("ann", 1);
    // Ann's second sprint is slower, 70000 after 65000. The expectations below still show 65000,
    // and one row for her, so a later and worse run neither replaces the best nor adds a row.
    Await(Ghosts::Save(L::City, M::Sprint, 3, ann.car, 65000, "{}"));
    Await(Ghosts::Save(L::City, M::Sprint, 3, ann.car, 70000, "{}"));
    Await(Ghosts::Save(L::CrimsonRing, M::Drift, 2, ann.car, 1500, "{}"));
    // From here on bob is the player, until Use(ann) below switches back.
    const auto bob = Register("bob", 5);
    Await(Ghosts::Save(L::City, M::Sprint, 3, bob.car, 60000, "{}"));

    // Names are taken from the server's own catalogue, so the expected rows hold whatever cars 1
    // and 5 are called there.
    const auto cars = Await(HTTPv2::GET<DM::Data>("api/data/")).cars;
    const auto name = [&](int id) {
        for (const auto& c : cars)
            if (c.id == id) return c.name;
        // Reached when the id is not in the catalogue; the placeholder then shows up in the failed
        // comparison.
        return std::string("?");
    };
    // Drops the requests made by the set-up, so that index 0 below is the leaderboard read. The
    // recorder's routes start with the verb, unlike those of the scripted tests.
    recorder->Clear();
    EXPECT_EQ(Await(Leaderboards::GetLeaderboardEntries(L::City, M::Sprint, true, 3)),
              (std::vector<Entry>{{"bob", 60000, name(5)}, {"ann", 65000, name(1)}}));
    EXPECT_EQ(recorder->Routes().at(0), "GET api/leaderboards/?location=1&mode=2&track=3&all_time=True");
    EXPECT_EQ(Await(Leaderboards::GetLeaderboardEntries(L::City, M::Sprint, false, 3)).size(), 2u)
        << "this period's runs are this week's";

    // Bests belong to the current player. Bob's 60000 leads the City sprint, yet ann's map must
    // hold her own 65000 for it.
    Use(ann);
    EXPECT_EQ(Await(Leaderboards::GetBests()),
              (Leaderboards::Bests{{{L::City, M::Sprint, 3}, 65000}, {{L::CrimsonRing, M::Drift, 2}, 1500}}));
    EXPECT_EQ(Await(Leaderboards::GetBest(L::CrimsonRing, M::Drift, 2)), 1500);
}

}  // namespace
}  // namespace Boltwick::Backend
