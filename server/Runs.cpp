/*
 * Writes each run as a small row in runs and its trajectory in run_data, joined by uuid, so that
 * rankings never read the bulky data. The ranking queries reduce a player's runs to one best
 * value, taking MAX for drift and MIN for the other modes. Lists with a limit are sorted best
 * first in SQL, so the limit drops the worst, and drift lists are then reversed into ascending
 * order.
 */
#include "server/Runs.h"

#include <algorithm>

#include "engine/base/Guid.h"

namespace Boltwick::Server::Runs {

namespace DM = Backend::DataModel;

namespace {

// This number is compared with the stored mode column, so changing the enum's value would change
// how existing rows are ranked.
constexpr std::int32_t DriftMode = static_cast<std::int32_t>(DM::Mode::Drift);

// In drift more points are better; in the timed modes less time is.
bool HigherIsBetter(std::int32_t mode) {
    return mode == DriftMode;
}

}  // namespace

// Makes two inserts and opens no transaction of its own: without the caller's, a failure in the
// second would leave a run with no trajectory.
std::string Save(Connection& c, std::int64_t user, const DM::Ghost::Out& run, std::int32_t carId,
                 std::int64_t now) {
    const auto uuid = Engine::NewGuidString();
    {
        // The block ends this statement before the next one starts. Two car values are stored:
        // carId, which the lists return, and run.car, kept as car_instance.
        auto st = c.Prepare(
            "INSERT INTO runs (uuid, user_id, location, mode, track, car_id, car_instance, value, "
            "created_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        st.Bind(1, uuid)
            .Bind(2, user)
            .Bind(3, static_cast<int>(run.location))
            .Bind(4, static_cast<int>(run.mode))
            .Bind(5, run.track)
            .Bind(6, carId)
            .Bind(7, run.car)
            .Bind(8, run.value)
            .Bind(9, now)
            .Run();
    }
    auto st = c.Prepare("INSERT INTO run_data (uuid, data) VALUES (?1, ?2)");
    st.Bind(1, uuid).Bind(2, run.data).Run();
    return uuid;
}

// Grouping by user gives one row per player. Equal bests are ordered by created_at, which SQLite
// takes from the row holding the best, so the earlier result ranks first when the limit is
// applied. If a player reached the same best twice, either run may supply the uuid and car.
std::vector<DM::Ghost> Ghosts(Connection& c, const TrackKey& key, std::int64_t caller) {
    // With one MIN() or MAX() aggregate SQLite takes the other columns from the row that has it.
    auto st =
        HigherIsBetter(key.mode)
            ? c.Prepare(
                  "SELECT r.uuid, r.car_id, u.username, MAX(r.value) AS best FROM runs r JOIN users u ON "
                  "u.id = r.user_id WHERE r.location = ?1 AND r.mode = ?2 AND r.track = ?3 AND r.user_id <> ?5 "
                  "GROUP BY r.user_id "
                  "ORDER BY best DESC, r.created_at LIMIT ?4")
            : c.Prepare(
                  "SELECT r.uuid, r.car_id, u.username, MIN(r.value) AS best FROM runs r JOIN users u ON "
                  "u.id = r.user_id WHERE r.location = ?1 AND r.mode = ?2 AND r.track = ?3 AND r.user_id <> ?5 "
                  "GROUP BY r.user_id "
                  "ORDER BY best ASC, r.created_at LIMIT ?4");
    // Parameters are bound by number, not by their place in the text, where ?5 comes before ?4.
    st.Bind(1, key.location).Bind(2, key.mode).Bind(3, key.track).Bind(4, GhostsPerTrack).Bind(5, caller);
    std::vector<DM::Ghost> ghosts;
    while (st.Step()) {
        DM::Ghost g;
        g.uuid = st.Text(0);
        g.car = static_cast<std::int32_t>(st.Int(1));
        g.username = st.Text(2);
        g.value = static_cast<std::int32_t>(st.Int(3));
        ghosts.push_back(std::move(g));
    }
    // Sorting drift ascending in SQL would make the limit keep the weakest players. With bests of
    // 500, 700 and 900 and room for two, the query gives 900, 700 and this turns them into 700,
    // 900. Ties are turned round as well.
    if (HigherIsBetter(key.mode)) std::reverse(ghosts.begin(), ghosts.end());
    return ghosts;
}

// An unknown uuid gives nullopt, while a stored empty text gives an empty string.
std::optional<std::string> PackedTrajectory(Connection& c, const std::string& uuid) {
    auto st = c.Prepare("SELECT data FROM run_data WHERE uuid = ?1");
    st.Bind(1, uuid);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

// The time filter applies before grouping, so a player is ranked by the best run inside the
// window, not by an all-time best. In a timed mode, a 50 from before since and a 60 after it list
// the player with 60. A player with no run in the window is absent.
std::vector<DM::LeaderboardEntry> Leaderboard(Connection& c, const TrackKey& key, std::int64_t since) {
    auto st = HigherIsBetter(key.mode)
                  ? c.Prepare(
                        "SELECT MAX(r.value) AS best, u.username, r.car_id FROM runs r JOIN users u ON u.id "
                        "= r.user_id "
                        "WHERE r.location = ?1 AND r.mode = ?2 AND r.track = ?3 AND r.created_at >= ?4 "
                        "GROUP BY r.user_id ORDER BY best DESC, r.created_at LIMIT ?5")
                  : c.Prepare(
                        "SELECT MIN(r.value) AS best, u.username, r.car_id FROM runs r JOIN users u ON u.id "
                        "= r.user_id "
                        "WHERE r.location = ?1 AND r.mode = ?2 AND r.track = ?3 AND r.created_at >= ?4 "
                        "GROUP BY r.user_id ORDER BY best ASC, r.created_at LIMIT ?5");
    st.Bind(1, key.location).Bind(2, key.mode).Bind(3, key.track).Bind(4, since).Bind(5, LeaderboardRows);
    std::vector<DM::LeaderboardEntry> rows;
    while (st.Step())
        rows.push_back(
            {static_cast<std::int32_t>(st.Int(0)), st.Text(1), static_cast<std::int32_t>(st.Int(2))});
    // As in Ghosts, this has to follow the query's limit.
    if (HigherIsBetter(key.mode)) std::reverse(rows.begin(), rows.end());
    return rows;
}

// One half covers the modes where less is better, the other drift. They share no mode, so UNION
// ALL cannot repeat a track, and the final ORDER BY sorts both halves together by location, mode
// and track.
std::vector<DM::Leaderboard::Best> Bests(Connection& c, std::int64_t user) {
    auto st = c.Prepare(
        "SELECT location, mode, track, MIN(value) FROM runs WHERE user_id = ?1 AND mode <> ?2 "
        "GROUP BY location, mode, track "
        "UNION ALL "
        "SELECT location, mode, track, MAX(value) FROM runs WHERE user_id = ?1 AND mode = ?2 "
        "GROUP BY location, mode, track "
        "ORDER BY 1, 2, 3");
    st.Bind(1, user).Bind(2, DriftMode);
    std::vector<DM::Leaderboard::Best> bests;
    while (st.Step()) {
        DM::Leaderboard::Best b;
        b.location = static_cast<DM::Location>(st.Int(0));
        b.mode = static_cast<DM::Mode>(st.Int(1));
        b.track = static_cast<std::int32_t>(st.Int(2));
        b.value = static_cast<std::int32_t>(st.Int(3));
        bests.push_back(b);
    }
    return bests;
}

// Once Save has run on the same connection the new run is counted, so the previous best must be
// asked for before saving.
std::optional<std::int32_t> Best(Connection& c, std::int64_t user, const TrackKey& key) {
    auto st = HigherIsBetter(key.mode) ? c.Prepare(
                                             "SELECT MAX(value) FROM runs WHERE user_id = ?1 AND location = "
                                             "?2 AND mode = ?3 AND track = ?4")
                                       : c.Prepare(
                                             "SELECT MIN(value) FROM runs WHERE user_id = ?1 AND location = "
                                             "?2 AND mode = ?3 AND track = ?4");
    st.Bind(1, user).Bind(2, key.location).Bind(3, key.mode).Bind(4, key.track);
    // An aggregate without GROUP BY yields a row even when no run matches, with NULL in it, so the
    // NULL test is what detects a track never raced.
    if (!st.Step() || st.IsNull(0)) return std::nullopt;
    return static_cast<std::int32_t>(st.Int(0));
}

}  // namespace Boltwick::Server::Runs
