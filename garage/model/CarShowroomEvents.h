#pragma once
// The car showroom's global events: the showroom scene loaded, stepping through the catalogue, and
// the car to put on show.
#include <memory>

#include "framework/entities/IEntity.h"
#include "garage/model/ICar.h"

namespace Boltwick::Garage {

// The showroom scene's entity (the one with DataIsCarShowroom), or none.
struct CarShowroomLoadedEvent {
    std::shared_ptr<Halcyra::Entities::IEntity> Value;
};

// Show the next catalogue car (the last wraps to the first).
struct CarShowroomNextCarEvent {};

// Show the previous catalogue car (the first wraps to the last).
struct CarShowroomPreviousCarEvent {};

// Put this catalogue car on show (none: nothing is spawned).
struct CarShowroomPreviewCarEvent {
    std::shared_ptr<ICar> Value;
};

}  // namespace Boltwick::Garage
