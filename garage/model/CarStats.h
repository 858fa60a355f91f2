#pragma once
// A car's stats as the showroom and the garage window draw them: the drive type, the raw engine
// power and mass, and three stats each with the maximum its slider is drawn against.
#include "garage/model/GarageIds.h"

namespace Boltwick::Garage {

struct CarStats {
    ::Boltwick::Garage::DriveType DriveType{};
    float EnginePower = 0;
    float Mass = 0;
    float Acceleration = 0;
    float AccelerationMaxValue = 0;
    float MaxSpeed = 0;
    float MaxSpeedMaxValue = 0;
    float Controlls = 0;
    float ControllsMaxValue = 0;
};

}  // namespace Boltwick::Garage
