/*
 * Looks up two shared data objects on waking and keeps hold of them.
 */
#include "garage/GarageInitSystem.h"

#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

void GarageInitSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    _dataGarageEquipment = FetchFromCore<DataGarageEquipment>();
}

}  // namespace Boltwick::Garage::Systems
