#pragma once
// The enumerations that travel between the game and its backend, each as its 32-bit integer.
// They are declared once here; the game's features use these same types. Values are part of
// the wire format: an integer that no enumerator names is still a valid value and is kept.
#include <cstdint>

namespace Boltwick::Backend::DataModel {

enum class Location : std::int32_t {
    None = 0,
    City = 1,
    Coalbrook = 2,
    CrimsonRing = 3,
};

enum class Mode : std::int32_t {
    None = 0,
    Ring = 1,
    Sprint = 2,
    Drift = 3,
};

enum class DriveType : std::int32_t {
    None = 0,
    FrontWheel = 1,
    RearWheel = 2,
    FourWheel = 3,
};

enum class TuningType : std::int32_t {
    None = 0,
    Body = 1,
    Engine = 2,
    Transmission = 3,
    Suspension = 4,
    Brakes = 5,
    BodyVisual = 6,
    Wheels = 7,
};

enum class EmployerSpecialization : std::int32_t {
    None = 0,
    CarMechanic = 1,
    CarPainter = 2,
    CarElectrician = 3,
    Operator = 4,
    Director = 5,
};

// The spelling of Workbrencehs is the backend's and stays.
enum class GarageEquipmentType : std::int32_t {
    None = 0,
    Lifters = 1,
    Workbrencehs = 2,
    Computers = 3,
    Cameras = 4,
};

}  // namespace Boltwick::Backend::DataModel
