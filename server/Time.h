#pragma once
// Server time in Unix seconds, read from the engine's injectable UTC clock (tests move it).
#include <cstdint>

namespace Boltwick::Server {

inline constexpr std::int64_t SecondsPerDay = 86'400;

// Seconds since 1970-01-01 00:00 UTC, now.
std::int64_t NowSeconds();
// The start of the UTC week (Monday 00:00) that holds the instant.
std::int64_t WeekStart(std::int64_t unixSeconds);

}  // namespace Boltwick::Server
