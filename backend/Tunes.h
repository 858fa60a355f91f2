#pragma once
// Tunes: tells the backend that a part was mounted on or ejected from a car ("api/tune/"). Both
// start their request and end at once, so even a caller that awaits them does not wait for the
// backend; a failure of the request is only logged. Main thread.
#include <cstdint>

#include "engine/tasks/Task.h"

namespace Boltwick::Backend {

class Tunes {
public:
    // POST {"car": carInstanceId, "part": tuningInstanceId}.
    static Engine::Task<void> MountAsync(std::int32_t carInstanceId, std::int32_t tuningInstanceId);
    // DELETE with the same body.
    static Engine::Task<void> EjectAsync(std::int32_t carInstanceId, std::int32_t tuningInstanceId);
};

}  // namespace Boltwick::Backend
