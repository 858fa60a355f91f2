#pragma once
// The driving controls the player chose: the enumeration, its data component and the event that
// changes it. The choice is kept in the key-value store under "ControllsType".
#include <cstdint>

#include "framework/entities/DataComponent.h"

namespace Boltwick::Game {

enum class ControllsType : std::int32_t {
    Touch = 0,
    Gyro = 1,
    SteeringWheel = 2,
};

class DataControllsType final : public Components::DataComponent<DataControllsType> {
public:
    ControllsType Value = ControllsType::Touch;
};

// Chooses the driving controls.
struct SetControllsTypeEvent {
    ControllsType Value = ControllsType::Touch;
};

}  // namespace Boltwick::Game
