#pragma once
// The drivable car of the vehicle package. So far its presence is read (scene scripts look for the
// controller of the active player vehicle on what touches them) and its engine can be switched
// off, as a car on show stands with a silent engine. Main thread only.
#include "engine/core/Component.h"

namespace Engine {

class CarController : public Component {
public:
    CarController() = default;
    // A copy keeps the engine's state.
    CarController(const CarController&) = default;

    // A car's engine runs from the start.
    bool EngineRunning() const { return engineRunning_; }
    void StartEngine() { engineRunning_ = true; }
    // Stopping a stopped engine does nothing.
    void StopEngine() { engineRunning_ = false; }

private:
    bool engineRunning_ = true;
};

}  // namespace Engine
