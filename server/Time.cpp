#include "server/Time.h"

#include "engine/base/Clock.h"

namespace Boltwick::Server {

std::int64_t NowSeconds() {
    const auto ticks = Engine::Clock::UtcNow().Ticks() - Engine::DateTime::UnixEpochTicks;
    return ticks / Engine::TimeSpan::TicksPerSecond;
}

std::int64_t WeekStart(std::int64_t unixSeconds) {
    std::int64_t days = unixSeconds / SecondsPerDay;
    if (unixSeconds % SecondsPerDay < 0) --days;
    // 1970-01-01 was a Thursday: Monday is three days later in the cycle.
    std::int64_t sinceMonday = (days + 3) % 7;
    if (sinceMonday < 0) sinceMonday += 7;
    return (days - sinceMonday) * SecondsPerDay;
}

}  // namespace Boltwick::Server
