#include "shell/TestLeaderboard.h"

#include <exception>
#include <string>
#include <tuple>
#include <utility>

#include "backend/Api.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"

namespace {

using Boltwick::Backend::Api;
using Boltwick::Backend::Leaderboards;

constexpr std::int32_t kTrack = 1;

}  // namespace

void TestLeaderboard::Start() {
    Read().Forget();
}

Engine::Task<void> TestLeaderboard::Read() {
    Engine::Ref<Engine::Component> self(this);
    std::vector<Leaderboards::Entry> entries;
    try {
        // Made before the await: g++ 12 may destroy a co_await's temporaries twice.
        auto request = Api::GetLeaderboardEntriesAsync(Api::Location::City, Api::Mode::Sprint, true, kTrack);
        entries = co_await std::move(request);
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("[TestLeaderboard] the leaderboard read failed: ") + error.what());
        co_return;
    }
    // The object may have gone while the backend answered.
    if (!self) co_return;
    for (const auto& [name, score, car] : entries) records.push_back({name, score, car});
}
