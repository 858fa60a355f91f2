#pragma once
// The legacy garage's owned cars. The first controller that wakes is the instance for the rest of
// its life; a second one in the scene does not replace it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "garage/legacy/GarageCars.h"

class GarageController : public Engine::Component {
public:
    // The live instance, or null.
    static GarageController* Instance();

    // The owned cars as ints, in order.
    std::vector<std::int32_t> GetCars() const;
    void SetCars(GarageCars cars) { Cars = std::move(cars); }
    // Kept for the buttons that call it; does nothing.
    void Load() {}

    GarageCars Cars;

protected:
    void Awake() override;
};
