#pragma once
// The chosen car's base stats in a scene's Core: top speed, acceleration and handling. The garage
// fills them from the car on show; tuning adds its bonuses beside them.
#include "framework/entities/DataComponent.h"

namespace Boltwick::Game {

class DataMaxSpeed final : public Components::DataComponent<DataMaxSpeed> {
public:
    float Value = 0;
};

class DataAcceleration final : public Components::DataComponent<DataAcceleration> {
public:
    float Value = 0;
};

// Handling: the brakes stat of the car.
class DataControlls final : public Components::DataComponent<DataControlls> {
public:
    float Value = 0;
};

}  // namespace Boltwick::Game
