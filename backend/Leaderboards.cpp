/*
 * Turns the backend's answers about track results into rows and lookups. Ranked rows take two
 * awaits in a row: the answer first, then the shared catalogue, whose cars supply names for the
 * car ids in the entries. Best results need no catalogue. No state is kept here between calls.
 */
#include "backend/Leaderboards.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "backend/Data.h"
#include "backend/datamodel/Extensions.h"
#include "backend/datamodel/Leaderboard.h"
#include "engine/base/JsonFwd.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

namespace DM = DataModel;
using HTTP::HTTPv2;

namespace {

// The enums travel as their integer values. The text has no leading "?" or trailing "&", so a
// caller can append further parameters, as all_time is.
std::string TrackQuery(DM::Location location, DM::Mode mode, std::int32_t track) {
    return fmt::format("location={}&mode={}&track={}", static_cast<std::int32_t>(location),
                       static_cast<std::int32_t>(mode), track);
}

}  // namespace

Engine::Task<std::vector<Leaderboards::Entry>> Leaderboards::GetLeaderboardEntries(DM::Location location, DM::Mode mode,
                                                                                  bool allTime, std::int32_t track_num) {
    // Arguments are made before the await: g++ 12 may destroy temporaries of a co_await twice.
    auto request = HTTPv2::GET<DM::Array<DM::LeaderboardEntry>>(
        "api/leaderboards/?" + TrackQuery(location, mode, track_num) + "&all_time=" +
        Extensions::ToPythonBoolKeyword(allTime));
    const auto answer = co_await std::move(request);
    // A missing array is an error here, while a present but empty one passes and yields no rows.
    if (!answer.has_array) throw Engine::Json::Error("", "the leaderboard answer holds no array");

    // Holding the shared array keeps the raw car pointer below valid until the name is copied into
    // the row.
    const Data::Array<Garage::Car> cars = co_await Data::cars();
    std::vector<Entry> rows;
    rows.reserve(answer.array.size());
    for (const auto& entry : answer.array) {
        const Garage::Car* car = nullptr;
        for (const auto& c : *cars)
            if (c->Id() == entry.car) {
                car = c.get();
                break;
            }
        if (!car)
            throw std::out_of_range(fmt::format("[Leaderboards] an entry names the car {}, which the catalogue lacks",
                                                entry.car));
        rows.emplace_back(entry.username, entry.value, car->Name());
    }
    co_return rows;
}

Engine::Task<Leaderboards::Bests> Leaderboards::GetBests() {
    auto request = HTTPv2::GET<DM::Array<DM::Leaderboard::Best>>("api/leaderboards/best/");
    const auto answer = co_await std::move(request);
    Bests bests;
    if (!answer.has_array) co_return bests;
    for (const auto& best : answer.array) {
        // emplace leaves an existing key untouched and reports false in second, which is how a
        // repeated track is noticed.
        if (!bests.emplace(TrackKey{best.location, best.mode, best.track}, best.value).second)
            throw std::invalid_argument(fmt::format(
                "[Leaderboards] two best results for location {}, mode {}, track {}",
                static_cast<std::int32_t>(best.location), static_cast<std::int32_t>(best.mode), best.track));
    }
    co_return bests;
}

Engine::Task<std::int32_t> Leaderboards::GetBest(DM::Location location, DM::Mode mode, std::int32_t track) {
    // Not a coroutine: the request's own task goes straight to the caller, with its result or
    // error unchanged.
    return HTTPv2::GET<std::int32_t>("api/leaderboards/best/?" + TrackQuery(location, mode, track));
}

}  // namespace Boltwick::Backend
