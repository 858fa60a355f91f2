#pragma once
// Turns the showroom's orbit camera by the drag surface's steps.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/CarShowroomEvents.h"
#include "garage/model/GarageSceneData.h"
#include "shell/CameraDragEvents.h"

namespace Boltwick::Garage::Systems {

class CarShowroomCameraDragSystem : public Halcyra::Managers::SystemBase,
                                    public Halcyra::IAwake,
                                    public Halcyra::IListen<Game::DragCameraEvent>,
                                    public Halcyra::IListen<CarShowroomLoadedEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    // x onto the horizontal axis, y onto the vertical one (negated when the camera inverts it).
    void handleCallback(Game::DragCameraEvent arguments) override;
    // Holds the loaded showroom's data (which may be none); a load without an entity keeps the old.
    void handleCallback(CarShowroomLoadedEvent arguments) override;

private:
    // Weak: the showroom's data goes with its scene.
    std::weak_ptr<DataIsCarShowroom> _showroom;
};

}  // namespace Boltwick::Garage::Systems
