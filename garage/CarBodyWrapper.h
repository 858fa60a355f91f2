#pragma once
// The wrappers of a car template: the body's entity wrapper, and the one that hands the car's
// vehicle controller to its entity.
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/SceneEntity.h"
#include "racing/model/DataVehicle.h"

namespace Boltwick::Garage::Wrappers {

// A car's body. Its tuning data (seat places, visual parts) joins the entity here once tuning has it.
class CarBodyWrapper : public ::Components::EntityComponentWrapper {};

// The car's DataVehicle as set (its controller).
class DataVehicleWrapper : public Framework::Components::ComponentWrapper<Game::DataVehicle> {};

}  // namespace Boltwick::Garage::Wrappers
