#pragma once
// The first-person walking controller of the standard assets. Only its presence is read (a gate
// opens for what carries it); walking itself is not part of the headless engine. Main thread only.
#include "engine/core/Component.h"

namespace Engine {

class FirstPersonController : public Component {
public:
    FirstPersonController() = default;
    FirstPersonController(const FirstPersonController&) = default;
};

}  // namespace Engine
