#pragma once
// Shows the staff-or-equipment switch panel (15) over the employees and equipment screens and
// hides it in every other menu state.
#include <memory>

#include "engine/reactive/Disposable.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/MenuState.h"

namespace Boltwick::Garage::Systems {

class UIEquipmentStaffSwitchPanelSystem : public Halcyra::Managers::SystemBase,
                                          public Halcyra::IAwake,
                                          public Halcyra::IStart,
                                          public Halcyra::IListen<Menu::SetMenuStateEvent> {
public:
    void OnAwake() override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    void Dispose() override;

    // Shows or hides the panel for this state.
    void Show(Menu::MenuStates state);
    void Hide();

    // The state itself is followed through DataMenuState.
    void handleCallback(Menu::SetMenuStateEvent arguments) override;

private:
    std::shared_ptr<Menu::DataMenuState> _menuState;
    Engine::Subscription _stateSubscription;
};

}  // namespace Boltwick::Garage::Systems
