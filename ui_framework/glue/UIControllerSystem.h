#pragma once
// Builds the scene's screen manager when registered and turns the global window events into
// manager calls. It needs DataUISetup and DataUIManager registered before it, and never stops
// listening.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "ui_framework/glue/UIEvents.h"

namespace Boltwick::UI {

class UIControllerSystem : public Halcyra::Managers::SystemBase,
                           public Halcyra::IAwake,
                           public Halcyra::IListen<ShowWindowEvent>,
                           public Halcyra::IListen<HideWindowEvent>,
                           public Halcyra::IListen<HideAllWindowsEvent> {
public:
    // Without either data component, or when the set-up builds no manager, it logs an error and
    // the events find no manager.
    void OnAwake() override;
    void handleCallback(ShowWindowEvent arguments) override;
    void handleCallback(HideWindowEvent arguments) override;
    void handleCallback(HideAllWindowsEvent arguments) override;
};

}  // namespace Boltwick::UI
