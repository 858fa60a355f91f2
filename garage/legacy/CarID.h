#pragma once
// Tags a car object of the legacy garage with its parameter entry.
#include <cstdint>

#include "engine/core/Component.h"

class CarID : public Engine::Component {
public:
    std::int32_t ID = 0;
};
