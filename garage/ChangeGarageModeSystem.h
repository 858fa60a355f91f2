#pragma once
// Switches the garage between walking (the walk-mode object on, no window open) and the menu (its
// camera on, the garage window open). The scene starts walking; the first garage to come up
// switches to walking again, later ones leave the mode as it is.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageInteractionEvents.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class ChangeGarageModeSystem : public Halcyra::Managers::SystemBase,
                               public Halcyra::IAwake,
                               public Halcyra::IListen<ChangeGarageModeEvent>,
                               public Halcyra::IListen<GarageSpawnedEvent> {
public:
    // Takes DataGarageMode, then walks.
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    void SetWalk();
    void SetMenu();
    void handleCallback(ChangeGarageModeEvent event) override;
    void handleCallback(GarageSpawnedEvent event) override;

private:
    std::shared_ptr<DataGarageMode> _data;
};

}  // namespace Boltwick::Garage::Systems
