#pragma once
// Going from the garage into the car showroom (the garage window's showroom button): the loading
// screen, the garage scene unloaded, the showroom scene (10) loaded additively after half a
// second, then CarShowroomLoadedEvent with its entity, the CarShowroom menu state and the loading
// screen hidden.
#include <memory>

#include "framework/entities/IEntity.h"

namespace Boltwick::Garage {

void EnterCarShowroom();

// Back from the showroom to the garage: the loading screen, the showroom scene unloaded, then
// ShowGarageEvent with the current garage and the Garage menu state.
void LeaveCarShowroom();

// The entity of the CarShowroomWrapper's object in the loaded showroom scene, or none.
std::shared_ptr<Halcyra::Entities::IEntity> CarShowroomEntity();

}  // namespace Boltwick::Garage
