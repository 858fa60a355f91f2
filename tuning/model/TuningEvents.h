#pragma once
// The tuning's global events that other subsystems hear: a timed job started, a timed item done.
#include <cstdint>
#include <memory>

#include "tuning/model/ITuning.h"

namespace Boltwick::Tuning {

// A timed tuning job started on the chosen car; Duration in seconds.
struct TuningStartedEvent {
    std::shared_ptr<ITuning> Tuning;
    float Duration = 0;
};

// A timed item process finished (a tuning job, a video stage).
struct ItemReadyEvent {
    std::int32_t CarInstanceId = 0;
    std::int32_t ItemInstanceId = 0;
    std::shared_ptr<IDelayItem> Item;
};

}  // namespace Boltwick::Tuning
