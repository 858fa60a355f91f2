#pragma once
// The tuning's global events that other subsystems hear: a timed job started, a timed item done;
// and the looks a shown car is given (its rust, its paint, its wheels).
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "framework/entities/IEntity.h"
#include "tuning/model/ITuning.h"
#include "tuning/model/TuningIds.h"

namespace Boltwick::Tuning {

// A timed tuning job started on the chosen car; Duration in seconds.
struct TuningStartedEvent {
    std::shared_ptr<ITuning> Tuning;
    float Duration = 0;
};

// The running tuning processes of the chosen car changed.
struct CurrentTuningsListUpdatedEvent {};

// A timed item process finished (a tuning job, a video stage).
struct ItemReadyEvent {
    std::int32_t CarInstanceId = 0;
    std::int32_t ItemInstanceId = 0;
    std::shared_ptr<IDelayItem> Item;
};

// On a car entity's own bus: shows (true) or hides the rust look of its body.
struct SetRustActiveEvent {
    bool Value = false;
};

// Paints this car entity in this body colour.
struct PreviewCarColorEvent {
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
    Engine::Color Value;
};

// Puts the wheels of this tuning id on this car entity (Wheels0: the stock wheels).
struct SetWheelsEvent {
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
    TuningId Id = TuningId::Wheels0;
};

}  // namespace Boltwick::Tuning
