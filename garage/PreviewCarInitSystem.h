#pragma once
// Hands the loaded garage's orbit camera and static preview camera to the preview car.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class PreviewCarInitSystem : public Halcyra::Managers::SystemBase,
                             public Halcyra::IAwake,
                             public Halcyra::IListen<GarageSpawnedEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Without an entity, or one without DataGarageCameras, nothing changes. A free-look camera that
    // is not an orbit camera leaves none.
    void handleCallback(GarageSpawnedEvent arguments) override;

private:
    std::shared_ptr<DataCarPreview> _dataCarPreview;
};

}  // namespace Boltwick::Garage::Systems
