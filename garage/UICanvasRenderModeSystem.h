#pragma once
// The UI canvas follows the garage mode: overlay while walking, through the camera otherwise, and
// two seconds later it is switched off and on again so that it is rebuilt in the new mode.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageInteractionEvents.h"

namespace Boltwick::UI {

class UICanvasRenderModeSystem : public Halcyra::Managers::SystemBase,
                                 public Halcyra::IStart,
                                 public Halcyra::IListen<Garage::ChangeGarageModeEvent> {
public:
    // Scaled seconds from the switch to the rebuild.
    static constexpr float kRefreshDelay = 2.0f;

    void OnStart() override {}
    void Activate() override;
    void Deactivate() override;
    // Nothing without a UI canvas.
    void handleCallback(Garage::ChangeGarageModeEvent event) override;
};

}  // namespace Boltwick::UI
