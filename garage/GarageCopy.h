#pragma once
// The current garage is a copy of its catalogue garage: its flags as they are at that moment, and
// each equipment level the highest the player owns of that kind (0 without equipment data).
#include <memory>

#include "garage/model/Garage.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/IGarage.h"

namespace Boltwick::Garage {

std::shared_ptr<Garage> MakeGarageCopy(const IGarage& source, const DataGarageEquipment* equipment);

}  // namespace Boltwick::Garage
