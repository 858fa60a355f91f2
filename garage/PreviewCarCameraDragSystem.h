#pragma once
// Turns the garage's orbit camera by the drag surface's steps while dragging is allowed.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageSceneData.h"
#include "shell/CameraDragEvents.h"

namespace Boltwick::Garage::Systems {

class PreviewCarCameraDragSystem : public Halcyra::Managers::SystemBase,
                                   public Halcyra::IAwake,
                                   public Halcyra::IListen<Game::DragCameraEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // x onto the horizontal axis, y onto the vertical one (negated when the camera inverts it).
    void handleCallback(Game::DragCameraEvent arguments) override;

private:
    std::shared_ptr<DataCarPreview> _dataCarPreview;
};

}  // namespace Boltwick::Garage::Systems
