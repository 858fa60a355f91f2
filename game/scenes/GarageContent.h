#pragma once
// The garage's content made by code, as the editor made it: the twins of the catalogue's cars,
// garages and equipment that the menu scene hands over until the backend's catalogue arrives, and
// the place counts the garage scenes are built with. A test checks them against the catalogue.
#include <memory>
#include <vector>

#include "garage/model/GarageIds.h"
#include "garage/model/ScriptableCar.h"
#include "garage/model/ScriptableGarage.h"

namespace Boltwick::Game {

// One garage as its scene is built.
struct GaragePlan {
    Garage::GarageId Id = Garage::GarageId::None;
    int SceneId = 0;
    int CarPlaces = 0;
    int EmployeePlaces = 0;
};

// The four garages, in catalogue order.
const std::vector<GaragePlan>& GaragePlans();
// The plan of a garage scene's build index, or null.
const GaragePlan* GaragePlanOfScene(int sceneId);

// New twins on every call, so each scene owns its own.
std::shared_ptr<Garage::ScriptableCarsGroup> MakeCarTwins();
std::vector<std::shared_ptr<Garage::ScriptableGarage>> MakeGarageTwins();
std::vector<std::shared_ptr<Garage::ScriptableGarageEquipment>> MakeEquipmentTwins();

}  // namespace Boltwick::Game
