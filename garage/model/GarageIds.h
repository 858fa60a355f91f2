#pragma once
// The garage's integer enumerations and the number that stands for a missing id. DriveType and
// GarageEquipmentType are the wire enumerations themselves, so records and game objects share them.
#include <cstdint>

#include "backend/datamodel/Enums.h"

namespace Boltwick::Garage {

using DriveType = Backend::DataModel::DriveType;
using GarageEquipmentType = Backend::DataModel::GarageEquipmentType;

// Passed where an optional catalogue id or car instance id has none; the lookups find nothing for
// it unless an entry really bears the number.
inline constexpr std::int32_t MissingId = 65000;

enum class CarId : std::int32_t {
    None = 0,
    RookR6 = 1,
    RookR8 = 2,
    RookR6_modified = 3,
    Stellan = 4,
    Busik = 5,
    RookR9 = 6,
    Sprinta = 7,
    RookR5 = 8,
    Voltbox = 9,
    Zenith = 10,
    Ridge = 11,
    Carrio = 12,
    Pavo = 13,
    Marlo = 14,
    RookR4 = 15,
};

enum class GarageId : std::int32_t {
    None = 0,
    Garage0 = 1,
    Garage1 = 2,
    Garage2 = 3,
    Garage3 = 4,
};

enum class GarageEquipmentId : std::int32_t {
    None = 0,
    Lifter1 = 1,
    Lifter2 = 2,
    Lifter3 = 3,
    Workbrench1 = 4,
    Workbrench2 = 5,
    Workbrench3 = 6,
    Computers1 = 7,
    Computers2 = 8,
    Computers3 = 9,
    Cameras1 = 10,
    Cameras2 = 11,
    Cameras3 = 12,
};

enum class GarageMode : std::int32_t {
    Walk = 0,  // the player walks the garage
    Menu = 1,  // menu camera and windows
};

}  // namespace Boltwick::Garage

namespace Boltwick::Garage::UI {

// The two pages of the equipment window's switch.
enum class EquipmentStaffState : std::int32_t {
    Staff = 0,
    Equipment = 1,
};

}  // namespace Boltwick::Garage::UI
