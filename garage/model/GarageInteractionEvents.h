#pragma once
// The garage's walk-mode events: the mode switch, and the walking player coming near an
// interactable object (equipment or staff) and leaving it again.
#include <memory>

#include "framework/entities/IEntity.h"
#include "garage/model/GarageIds.h"

namespace Boltwick::Garage {

// Switch the garage to this mode; values other than Walk and Menu are ignored.
struct ChangeGarageModeEvent {
    ::Boltwick::Garage::GarageMode GarageMode = ::Boltwick::Garage::GarageMode::Walk;
};

// On the global bus Value is the interactable object's entity; on the object's own bus it is the
// entity that came near.
struct PreInteractEvent {
    std::shared_ptr<Halcyra::Entities::IEntity> Value;
};

// The same pair of values as PreInteractEvent, when the two part again.
struct PreInteractStopEvent {
    std::shared_ptr<Halcyra::Entities::IEntity> Value;
};

}  // namespace Boltwick::Garage
