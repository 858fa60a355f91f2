#pragma once
// Opens the main screen of each menu state: the current one when the menu scene starts, then the
// one every SetMenuStateEvent asks for. It hears the event before MenuStateSystem, so while it
// opens the new screen DataMenuState still holds the old state. It keeps no state of its own:
// everything it shows is read from the scene's data components when the state is applied, and
// applying the current state again reopens its screen.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/MenuState.h"

namespace Boltwick::Menu::Systems {

class UIMenuController : public Halcyra::Managers::SystemBase,
                         public Halcyra::IStart,
                         public Halcyra::IListen<SetMenuStateEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    // Applies DataMenuState.State (nothing without that data component).
    void OnStart() override;
    void handleCallback(SetMenuStateEvent arguments) override;

    // Hides all windows first unless the state opens over the current screen (Settings, Profile,
    // Notifications), then opens the state's window with settings read from the Core. States
    // whose screens other systems open only close the open windows.
    void OnStateChanged(MenuStates newState);

private:
    void OpenGarage();
};

}  // namespace Boltwick::Menu::Systems
