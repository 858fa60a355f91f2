/*
 * Turns milliseconds into a time span, clamping at both ends of the tick range.
 */
#include "backend/datamodel/Extensions.h"

#include <limits>

namespace Boltwick::Backend {

// The limits are checked before multiplying because signed overflow is undefined. If perMs were
// 10000, maxMs would be 922337203685477, and one millisecond more would give the largest tick
// count. Division truncates toward zero, so both limits themselves still multiply without
// overflow.
Engine::TimeSpan Extensions::ToTimeSpanFromMsec(std::int64_t milliseconds) {
    constexpr std::int64_t perMs = Engine::TimeSpan::TicksPerMillisecond;
    constexpr std::int64_t maxMs = std::numeric_limits<std::int64_t>::max() / perMs;
    constexpr std::int64_t minMs = std::numeric_limits<std::int64_t>::min() / perMs;
    if (milliseconds > maxMs) return Engine::TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max());
    if (milliseconds < minMs) return Engine::TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min());
    return Engine::TimeSpan::FromTicks(milliseconds * perMs);
}

}  // namespace Boltwick::Backend
