#pragma once
// The race's global events that other subsystems hear: its start and end, a car's last lap; and
// whether a car takes body damage.
#include <cstdint>
#include <memory>
#include <vector>

#include "backend/datamodel/Ghost.h"
#include "framework/entities/IEntity.h"

namespace Boltwick::Game {

// A race starts: the countdown ended, or a start from the menu.
struct StartGameEvent {};

// A race ended.
struct GameOverEvent {
    // The player's finishing place, from 1.
    std::int32_t Position = 0;
    // False when the end did not come from a ranked finish (a scripted win, the developer tools).
    bool isValid = false;
    // The racers' ghost records in finishing order; empty when the end came from no race replay.
    std::vector<Backend::DataModel::Ghost> RacersSorted{};
};

// The last lap of this car ended.
struct LastLapEndedEvent {
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
};

// On a car entity's own bus: false makes the car ignore body damage (a car on show takes none).
struct SetAllowDamageEvent {
    bool Value = true;
};

}  // namespace Boltwick::Game
