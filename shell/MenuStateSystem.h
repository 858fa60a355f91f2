#pragma once
// Keeps the menu's current and previous state (DataMenuState) as SetMenuStateEvent asks. The
// menu screen controller hears the event before it, so while it opens the new screen the data
// still holds the old state.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/MenuState.h"

namespace Boltwick::Menu::Systems {

class MenuStateSystem : public Halcyra::Managers::SystemBase,
                        public Halcyra::IAwake,
                        public Halcyra::IListen<SetMenuStateEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Another state: PreviousState = State, then State = the value (its observers are told). The
    // current state again changes nothing.
    void handleCallback(SetMenuStateEvent arguments) override;

private:
    std::shared_ptr<DataMenuState> _dataMenuState;
};

}  // namespace Boltwick::Menu::Systems
