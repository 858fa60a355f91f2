#pragma once
// Switches turning the preview camera by drag on while a finger is down on the drag surface.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageSceneData.h"
#include "shell/CameraDragEvents.h"

namespace Boltwick::Garage::Systems {

class PreviewCarCameraAllowDragSystem : public Halcyra::Managers::SystemBase,
                                        public Halcyra::IAwake,
                                        public Halcyra::IListen<Game::SetAllowCameraDragEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(Game::SetAllowCameraDragEvent arguments) override;

private:
    std::shared_ptr<DataCarPreview> _dataCarPreview;
};

}  // namespace Boltwick::Garage::Systems
