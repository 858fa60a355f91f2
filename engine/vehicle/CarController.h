#pragma once
// The drivable car of the vehicle package. So far only its presence is read: scene scripts look
// for the controller of the active player vehicle on what touches them. Main thread only.
#include "engine/core/Component.h"

namespace Engine {

class CarController : public Component {
public:
    CarController() = default;
    CarController(const CarController&) = default;
};

}  // namespace Engine
